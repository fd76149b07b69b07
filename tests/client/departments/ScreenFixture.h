#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Form.h"
#include "tests/client/context/ui/LocalDatabase.h"
#include "tests/client/departments/TreeFixture.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

// What the department screens need around them: the local settings database, a company file as the
// open company, and message boxes answered by script.
class DepartmentScreenFixture : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }

    static void show(forms::Form& form) {
        form.showForm();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QApplication::processEvents();
    }
    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Types the text key by key; characters without a key of their own arrive as typed text, as an
    // input method delivers them.
    static void typeText(QWidget* target, const QString& text) {
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80) {
                QTest::keyClick(target, ch.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
        }
    }
    // Replaces the text of a box by typing.
    static void type(lumeno::SuperTB* box, const QString& text) {
        box->Text1()->setFocus();
        box->Text1()->selectAll();
        QTest::keyClick(box->Text1(), Qt::Key_Delete);
        typeText(box->Text1(), text);
        QApplication::processEvents();
    }
    QStringList prompts() const {
        QStringList out;
        for (const QString& p : messages.prompts()) out << p;
        return out;
    }

    LocalDatabase local;
    TreeCompany company;
    forms::ScriptedServices messages;
};
