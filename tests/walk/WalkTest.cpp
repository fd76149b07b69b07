#include <QStringList>
#include <random>

#include "RandomWalk.h"

namespace walk {

namespace {

// The run's seed: ORVANTA_WALK_SEED, or one of its own (printed, so that it can be given again).
uint32_t seedOfRun() {
    bool given = false;
    const uint32_t seed = qEnvironmentVariable("ORVANTA_WALK_SEED").toUInt(&given);
    return given ? seed : std::random_device{}();
}

int eventsOfRun() {
    bool given = false;
    const int events = qEnvironmentVariable("ORVANTA_WALK_EVENTS").toInt(&given);
    return given && events > 0 ? events : 1000;
}

// Whether a finding is reported without failing the run: ORVANTA_WALK_LENIENT names its kind
// ("alt-key"), or its kind and a part of its text ("english:Multiple-step"), comma-separated.
bool isLenient(const Finding& finding) {
    for (const QString& entry :
         qEnvironmentVariable("ORVANTA_WALK_LENIENT").split(u',', Qt::SkipEmptyParts)) {
        const QString kind = entry.section(u':', 0, 0);
        const QString part = entry.section(u':', 1);
        if (kind == finding.kind && (part.isEmpty() || finding.text.contains(part))) return true;
    }
    return false;
}

}  // namespace

class Walk : public RandomWalk {};

TEST_F(Walk, RandomKeysAndClicksThroughEveryMenuWindow) {
    prepareCompany();
    if (HasFatalFailure()) return;
    const uint32_t seed = seedOfRun();
    walk(seed, eventsOfRun());
    EXPECT_TRUE(running()) << "the program still runs";
    for (const Finding& f : findings()) {
        const std::string text = QStringLiteral("seed %1, step %2, %3: %4 %5")
                                     .arg(seed)
                                     .arg(f.step)
                                     .arg(f.window, f.kind, f.text)
                                     .toStdString();
        if (isLenient(f))
            std::printf("random walk, known (not failing this run): %s\n", text.c_str());
        else
            ADD_FAILURE() << text;
    }
}

}  // namespace walk
