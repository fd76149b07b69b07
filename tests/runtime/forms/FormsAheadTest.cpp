// Forms made ahead: the next form of a kind is made while the program is idle after one is taken,
// handed to the next opening unloaded, and dropped where it would differ from one made then.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "runtime/forms/Form.h"
#include "runtime/forms/FormsAhead.h"
#include "runtime/forms/TextBox.h"
#include "support/widgets/TestApp.h"

namespace {

// A form that counts its loads and notes the value its load read.
class Sheet : public forms::Form {
public:
    Sheet() {
        ++made;
        box = new forms::TextBox(this);
    }
    static inline int made = 0;
    static inline QString source;
    int loads = 0;
    forms::TextBox* box = nullptr;

protected:
    void formLoad() override {
        ++loads;
        box->setText(source);
    }
};

const QString kKind = QStringLiteral("Sheet");

std::unique_ptr<forms::Form> makeSheet() { return std::make_unique<Sheet>(); }

// Runs the events past the delay of the making ahead.
void idle() { QTest::qWait(forms::kFormAheadDelayMs * 3); }

Sheet* take() { return static_cast<Sheet*>(forms::takeFormMadeAhead(kKind, makeSheet).release()); }

class FormsAhead : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        forms::dropFormsMadeAhead();
        Sheet::made = 0;
        Sheet::source = QStringLiteral("first");
    }
    void TearDown() override { forms::dropFormsMadeAhead(); }
};

TEST_F(FormsAhead, TheNextFormIsMadeWhileIdleAndTakenUnloadedByTheNextOpening) {
    std::unique_ptr<Sheet> first(take());
    EXPECT_EQ(Sheet::made, 1);
    EXPECT_FALSE(forms::hasFormMadeAhead(kKind)) << "nothing is made before the program is idle";
    idle();
    ASSERT_TRUE(forms::hasFormMadeAhead(kKind));
    EXPECT_EQ(Sheet::made, 2);

    // A change made after the making ahead is what the form's load reads at the opening.
    Sheet::source = QStringLiteral("changed after");
    std::unique_ptr<Sheet> second(take());
    EXPECT_EQ(Sheet::made, 2) << "the opening takes the form made ahead";
    EXPECT_FALSE(second->isLoaded());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(second->loads, 0);
    second->showForm();
    EXPECT_EQ(second->loads, 1);
    EXPECT_EQ(second->box->text(), QStringLiteral("changed after"));
    second->unload();
}

TEST_F(FormsAhead, OneFormIsKeptForAKindHoweverManyAreTaken) {
    std::vector<std::unique_ptr<Sheet>> taken;
    for (int i = 0; i < 3; ++i) taken.emplace_back(take());
    idle();
    EXPECT_EQ(Sheet::made, 4) << "three made at their openings, one ahead";
    for (int i = 0; i < 5; ++i) {
        taken.emplace_back(take());
        idle();
    }
    EXPECT_EQ(Sheet::made, 9) << "each opening took the form kept and one was made after it";
}

TEST_F(FormsAhead, AFormMadeUnderAnotherApplicationPaletteIsDroppedInsteadOfTaken) {
    std::unique_ptr<Sheet> first(take());
    idle();
    ASSERT_TRUE(forms::hasFormMadeAhead(kKind));
    QPointer<Sheet> kept;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* sheet = dynamic_cast<Sheet*>(w); sheet && sheet != first.get()) kept = sheet;
    ASSERT_TRUE(kept);
    const QPalette before = QApplication::palette();
    QPalette other = before;
    other.setColor(QPalette::Base, QColor(10, 200, 30));
    QApplication::setPalette(other);
    std::unique_ptr<Sheet> second(take());
    const QColor base = second->palette().color(QPalette::Base);
    QApplication::setPalette(before);
    EXPECT_EQ(Sheet::made, 3) << "made at the opening";
    EXPECT_TRUE(kept.isNull()) << "the form made under the old palette is gone";
    EXPECT_EQ(base, QColor(10, 200, 30));
}

TEST_F(FormsAhead, NothingIsMadeAheadOnceTheKeptFormsAreDropped) {
    std::unique_ptr<Sheet> first(take());
    forms::dropFormsMadeAhead();
    idle();
    EXPECT_FALSE(forms::hasFormMadeAhead(kKind));
    EXPECT_EQ(Sheet::made, 1);
}

}  // namespace
