#include <QApplication>

#include "client/shell/MDIMain_Kaimo.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brelmar"));
    QApplication::setApplicationName(QStringLiteral("Kaimo"));
    MDIMain_Kaimo frame;
    frame.show();
    return QApplication::exec();
}
