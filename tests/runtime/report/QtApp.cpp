// Every test of this executable draws text or widgets, so one application object lives for the run.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

class QtApp : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_report";
        static char* argv[] = {name, nullptr};
        // Left to the end of the process: tearing it down among the other statics of the test
        // library (the pointing device of the simulated clicks) crashes.
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
    }
};

const auto* const kQtApp = ::testing::AddGlobalTestEnvironment(new QtApp);

}  // namespace
