// lock_racer <data file> <value> <SELECT>...: prints "ready", waits for a line on its input, then
// runs the edit lock once per SELECT with the value and prints each answer on a line of its own.
#include <iostream>
#include <string>

#include "Server/CServer.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    CServer server;
    server.sfSetDBPath(0, QString::fromLocal8Bit(argv[1]));
    const auto value = int16_t(std::stoi(argv[2]));
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    for (int i = 3; i < argc; ++i) {
        QString answer = server.sf編集処理(QString::fromUtf8(argv[i]), value);
        answer.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::cout << answer.toStdString() << '\n';
    }
    std::cout.flush();
    return 0;
}
