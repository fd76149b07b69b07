// A screen that held many rows gives their memory back to the system once it is gone: the heap
// would keep it otherwise, for the program's whole run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/forms/Form.h"
#include "support/widgets/TestApp.h"

namespace {

double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// 96 MB of rows of 2 KB each, written to so that they are resident.
class ScreenWithRows : public forms::Form {
public:
    ScreenWithRows() {
        for (int i = 0; i < 96 * 512; ++i) {
            rows_.push_back(std::make_unique<char[]>(2048));
            std::memset(rows_.back().get(), i, 2048);
        }
    }

private:
    std::vector<std::unique_ptr<char[]>> rows_;
};

TEST(FreedMemory, AClosedScreenGivesTheMemoryOfItsRowsBack) {
    testApp();
    QPointer<ScreenWithRows> screen = new ScreenWithRows;
    screen->setDestroyOnUnload(true);
    // Something the program keeps, made after the rows: the heap cannot shrink past it.
    const auto kept = std::make_unique<char[]>(2048);
    std::memset(kept.get(), 1, 2048);
    screen->showForm();
    QApplication::processEvents();
    const double held = residentMb();
    screen->unload();
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(screen.isNull());
    EXPECT_LT(residentMb(), held - 64) << "held " << held << " MB";
}

}  // namespace
