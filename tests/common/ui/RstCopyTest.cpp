/*
 * Checks CRstCopy, which appends the rows of one recordset to another while a progress window
 * shows a percentage and offers to cancel. The copy yields to the event loop as it runs, so
 * zero-interval timers started beforehand act as the user: they read the window, press its button
 * or close a form in the middle of the copy. Cancelling still returns an empty text, and Cancel()
 * tells it from a full copy. Closing of windows may be held back, so the tests call
 * settlePending() before checking that one is gone.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "common/ui/CRstCopy.h"
#include "common/ui/frmキャンセル.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/Yield.h"
#include "runtime/vb/Array.h"
#include "tests/support/MemoryRecordset.h"
#include "tests/support/widgets/TestApp.h"

namespace {

const std::vector<std::vector<vb::Variant>> kSource = {
    {QStringLiteral("1"), QStringLiteral("現金"), QStringLiteral("a")},
    {QStringLiteral("2"), QStringLiteral("預金"), QStringLiteral("b")},
    {QStringLiteral("3"), QStringLiteral("売掛金"), QStringLiteral("c")},
};

frmキャンセル* progressWindow() {
    for (forms::Form* form : forms::loadedForms())
        if (auto* window = dynamic_cast<frmキャンセル*>(form)) return window;
    return nullptr;
}

std::vector<QString> column(ado::Recordset& rst, const QString& name) {
    std::vector<QString> values;
    // The clone has a current row of its own, so reading a column does not move rst, whose
    // position the tests check too.
    auto clone = rst.clone();
    for (clone->moveFirst(); !clone->eof(); clone->moveNext()) {
        const vb::Variant v = clone->value(name);
        values.push_back(v.isNull() ? QStringLiteral("<null>") : v.asString());
    }
    return values;
}

// Watches the progress window at every yield of the copy: records the percentages it shows and
// presses キャンセル once it shows `cancelAt`.
class ProgressWatcher {
public:
    explicit ProgressWatcher(QString cancelAt = {}) : cancelAt_(std::move(cancelAt)) {
        // A timer of interval 0 fires as soon as the event loop runs, which during a copy means at
        // its yields.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }
    std::vector<QString> shown;
    bool sawWindow = false;

private:
    void look() {
        frmキャンセル* window = progressWindow();
        if (!window) return;
        sawWindow = true;
        const QString text = window->Label経過->text();
        // A percentage is recorded when it changes, so several looks at the same value leave one
        // entry.
        if (shown.empty() || shown.back() != text) shown.push_back(text);
        if (!cancelAt_.isEmpty() && text == cancelAt_) {
            // Cleared before the click, so a later look at the same percentage does not press the
            // button again.
            cancelAt_.clear();
            window->Command1->click();
        }
    }
    QString cancelAt_;
    // Declared last and so destroyed first: the timer stops before the members that look() uses
    // are gone.
    QTimer timer_;
};

TEST(CRstCopy, AppendsEveryRowAndShowsThePercentages) {
    testApp();
    auto from = textRecordset({"No", "科目", "摘要"}, kSource);
    // The fields stand in another order here, so values have to be matched by name. 備考 has no
    // source field and stays Null; 摘要 has no target and is dropped.
    auto to = textRecordset({"科目", "No", "備考"}, {{QStringLiteral("既存1"), QStringLiteral("0")},
                                                     {QStringLiteral("既存2"), QStringLiteral("0")}});
    CRstCopy copy;
    ProgressWatcher watcher;
    EXPECT_EQ(copy.sfCopyRstDataWithCancel(from, to, vb::Variant::null()), QString());
    EXPECT_FALSE(copy.Cancel());
    EXPECT_EQ(to->recordCount(), 5);
    EXPECT_EQ(column(*to, "科目"), (std::vector<QString>{"既存1", "既存2", "現金", "預金", "売掛金"}));
    EXPECT_EQ(column(*to, "備考")[4], QStringLiteral("<null>"));
    EXPECT_EQ(to->value("科目").asString(), QStringLiteral("既存1"));  // on the first row afterwards
    EXPECT_TRUE(from->eof());
    // One step per row of three: 1/3 gives 33% and 2/3, rounded, 67%.
    EXPECT_EQ(watcher.shown, (std::vector<QString>{"0%", "33%", "67%", "100%"}));
    EXPECT_EQ(copy.frmCancel(), nullptr);
    forms::settlePending();
    EXPECT_EQ(progressWindow(), nullptr);
}

TEST(CRstCopy, CancelDuringRowKKeepsRowsOneToK) {
    testApp();
    auto from = textRecordset({"No", "科目"}, kSource);
    auto to = textRecordset({"No", "科目"}, {});
    CRstCopy copy;
    // 67% belongs to the second of three rows. That row is still completed, so rows 1 and 2
    // remain.
    ProgressWatcher watcher(QStringLiteral("67%"));
    EXPECT_EQ(copy.sfCopyRstDataWithCancel(from, to, vb::Variant::null()), QString());
    EXPECT_TRUE(copy.Cancel());
    EXPECT_EQ(column(*to, "No"), (std::vector<QString>{"1", "2"}));
}

TEST(CRstCopy, TheCloseBoxCancelsLikeTheButton) {
    testApp();
    auto from = textRecordset({"No"}, kSource);
    auto to = textRecordset({"No"}, {});
    CRstCopy copy;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [] {
        // The window is closed at the first yield that finds it, while row 1 is being copied, so
        // one row remains.
        if (frmキャンセル* window = progressWindow()) window->close();
    });
    closer.start();
    EXPECT_EQ(copy.sfCopyRstDataWithCancel(from, to, vb::Variant::null()), QString());
    EXPECT_TRUE(copy.Cancel());
    EXPECT_EQ(to->recordCount(), 1);
}

TEST(CRstCopy, HiddenCopyShowsNoWindowAndExcludedFieldsKeepTheirDefault) {
    testApp();
    auto from = textRecordset({"No", "科目"}, kSource);
    auto to = textRecordset({"No", "科目"}, {});
    CRstCopy copy;
    copy.set非表示(true);
    ProgressWatcher watcher;
    // The excluded field is named in the second element. The empty first element excludes nothing:
    // No is still copied.
    const vb::Array excluded = vb::Array::of({vb::Variant(), QStringLiteral("科目")});
    EXPECT_EQ(copy.sfCopyRstDataWithCancel(from, to, excluded), QString());
    EXPECT_FALSE(watcher.sawWindow);
    EXPECT_EQ(column(*to, "No"), (std::vector<QString>{"1", "2", "3"}));
    EXPECT_EQ(column(*to, "科目"), (std::vector<QString>{"<null>", "<null>", "<null>"}));
}

TEST(CRstCopy, MissingAndEmptySources) {
    testApp();
    CRstCopy copy;
    auto to = textRecordset({"No"}, {{QStringLiteral("9")}});
    EXPECT_EQ(copy.sfCopyRstDataWithCancel(vb::Variant::nothing(), to, vb::Variant::null()),
              QStringLiteral("FromRst Is Nothing"));
    EXPECT_EQ(copy.sfCopyRstDataWithCancel(to, vb::Variant::null(), vb::Variant::null()),
              QStringLiteral("ToRst Is Nothing"));
    // An empty source comes back as an error line, unlike the plain texts for a missing recordset.
    // The target keeps its one row, and the window has to go away after the failure too.
    const QString failure = copy.sfCopyRstDataWithCancel(textRecordset({"No"}, {}), to, vb::Variant::null());
    EXPECT_TRUE(failure.startsWith(QStringLiteral("sfCopyRecordsetData\t3021\t"))) << failure.toStdString();
    EXPECT_EQ(to->recordCount(), 1);
    forms::settlePending();
    EXPECT_EQ(progressWindow(), nullptr);
}

// The screen that started a copy is closed while the copy yields: it stays until the copy is done.
TEST(CRstCopy, OwnerScreenClosedDuringTheCopyOutlivesIt) {
    testApp();
    auto* owner = new forms::Form;
    owner->setDestroyOnUnload(true);
    owner->showForm();
    // QPointer turns null when the form is destroyed, so the test can ask whether the owner
    // survived without touching a deleted object.
    QPointer<forms::Form> watch(owner);
    // The close waits for the event loop and so arrives inside the copy, at a yield.
    QTimer::singleShot(0, owner, [owner] { owner->close(); });
    CRstCopy copy;
    auto to = textRecordset({"No"}, {});
    EXPECT_EQ(copy.sfCopyRstDataWithCancel(textRecordset({"No"}, kSource), to, vb::Variant::null()),
              QString());
    ASSERT_TRUE(watch);
    EXPECT_TRUE(watch->isLoaded());
    EXPECT_EQ(to->recordCount(), 3);
    // The unload held back during the copy runs here.
    forms::settlePending();
    EXPECT_FALSE(watch->isLoaded());
}

}  // namespace
