#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <vector>

#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Error.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

// Stored values of a box's design, in the order given.
using Stored = std::vector<forms::PropertyBag::Entry>;

// Boxes on a shown form, loaded from stored designs as the screens create them; message boxes and the
// clipboard are scripted.
class BoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        form = std::make_unique<forms::Form>();
        form->resize(600, 300);
    }

    void TearDown() override { form.reset(); }

    // A box loaded from the stored values (an empty text unless given), sized in twips.
    lumeno::SuperTB* makeBox(const Stored& stored, int widthTwips = 2415, int heightTwips = 375) {
        auto* box = new lumeno::SuperTB(form.get());
        forms::PropertyBag bag;
        for (const auto& entry : stored) bag.write(entry.key, entry.value);
        if (!bag.contains(QStringLiteral("Text"))) bag.write(QStringLiteral("Text"), vb::Variant(QString()));
        box->ReadProperties(bag);
        box->setGeometry(0, nextTop_, forms::twipsToPixels(widthTwips), forms::twipsToPixels(heightTwips));
        nextTop_ += forms::twipsToPixels(heightTwips) + 4;
        if (form->isVisible()) box->show();
        return box;
    }

    void showForm() {
        if (form->isVisible()) return;
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Gives the box the focus as the toolkit's navigation does.
    void enter(lumeno::SuperTB* box) {
        showForm();
        box->Text1()->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box->Text1());
    }

    // Moves the focus to another box, so that this one is left; a refocus after a refused value is
    // carried out before returning.
    void leaveTo(lumeno::SuperTB* other) {
        other->Text1()->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }

    static void key(lumeno::SuperTB* box, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(box->Text1(), k, modifiers);
    }

    // Types the characters one by one (a character the test keyboard does not know arrives as text).
    static void type(lumeno::SuperTB* box, const QString& text) {
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80) {
                QTest::keyClicks(box->Text1(), QString(ch));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(box->Text1(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(box->Text1(), &release);
        }
    }

    static int caret(lumeno::SuperTB* box) { return box->SelStart(); }
    static QString shown(lumeno::SuperTB* box) { return box->Text1()->text(); }

    forms::ScriptedServices services;
    std::unique_ptr<forms::Form> form;

private:
    int nextTop_ = 0;
};
