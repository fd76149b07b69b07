// Every test of this executable draws text or widgets, so one application object lives for the run.
#include <gtest/gtest.h>

#include "tests/support/widgets/TestApp.h"

namespace {

class QtApp : public ::testing::Environment {
public:
    void SetUp() override { testApp(); }
};

const auto* const kQtApp = ::testing::AddGlobalTestEnvironment(new QtApp);

}  // namespace
