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
        static QApplication app(argc, argv);
    }
};

const auto* const kQtApp = ::testing::AddGlobalTestEnvironment(new QtApp);

}  // namespace
