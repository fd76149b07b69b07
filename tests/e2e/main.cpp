#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "E2E.h"
#include "support/display/TestDisplay.h"

// The suite's own start: each case runs the program's start-up once, in a process of its own (ctest
// runs one case a process), on the display that ORVANTA_E2E_DISPLAY names, with its settings store
// and program folder in a scratch folder of the run.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // A next start run by a case shares the case's scratch folder.
    const QString given = qEnvironmentVariable("ORVANTA_E2E_SCRATCH");
    QTemporaryDir made(QDir::temp().filePath(QStringLiteral("orvanta-e2e-XXXXXX")));
    const QString scratch = given.isEmpty() ? made.path() : given;
    if (given.isEmpty()) qputenv("ORVANTA_E2E_SCRATCH", scratch.toLocal8Bit());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        const QString path = QDir(scratch).filePath(QString::fromLatin1(name).toLower());
        QDir().mkpath(path);
        qputenv(name, path.toLocal8Bit());
    }
    QString failure;
    const std::unique_ptr<TestDisplay> display = TestDisplay::open(scratch, failure);
    if (!display) {
        std::fprintf(stderr, "e2e: %s\n", qPrintable(failure));
        return 1;
    }
    QApplication app(argc, argv);
    e2e::setRun(scratch, display->kind());
    return RUN_ALL_TESTS();
}
