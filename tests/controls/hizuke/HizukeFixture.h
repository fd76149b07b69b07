#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTest>
#include <memory>
#include <vector>

#include "controls/hizuke/ControlHizuke.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Convert.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

using Stored = std::vector<forms::PropertyBag::Entry>;

// A date control on a form beside another field, loaded from stored values as the screens create it,
// with its events and change notices recorded; message boxes are scripted.
class HizukeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        form = std::make_unique<forms::Form>();
        form->resize(700, 300);
        other = new QLineEdit(form.get());
        other->setGeometry(0, 250, 100, 20);
    }

    void TearDown() override {
        form.reset();
        vb::Clock::reset();
    }

    // Loaded without a caption and with no date unless the stored values say otherwise.
    sorvik::ControlHizuke* load(const Stored& stored = {}) {
        delete ctl;
        ctl = new sorvik::ControlHizuke(form.get());
        ctl->setName(QStringLiteral("txt日付"));
        forms::PropertyBag bag;
        for (const auto& entry : stored) bag.write(entry.key, entry.value);
        if (!bag.contains(QStringLiteral("Caption"))) bag.write(QStringLiteral("Caption"), QString());
        if (!bag.contains(QStringLiteral("MyDate")))
            bag.write(QStringLiteral("MyDate"), vb::Variant::date(0));
        ctl->PropertyChanged.connect([this](const QString& name) { notices.push_back(name); });
        ctl->Change.connect([this] { ++changes; });
        ctl->Out.connect([this](int16_t& keyCode, int16_t&) { outs.push_back(keyCode); });
        ctl->エラー.connect([this](int16_t& no) { errors.push_back(no); });
        ctl->ReadProperties(bag);
        ctl->setGeometry(10, 10, forms::twipsToPixels(4935), forms::twipsToPixels(1080));
        sizeOnce();
        if (form->isVisible()) ctl->show();
        clearRecords();
        return ctl;
    }

    // The container sizes the control, as it does once after loading a form.
    void sizeOnce() {
        QResizeEvent event(ctl->size(), ctl->size());
        QApplication::sendEvent(ctl, &event);
    }

    void clearRecords() {
        notices.clear();
        changes = 0;
        outs.clear();
        errors.clear();
    }

    void showForm() {
        if (form->isVisible()) return;
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void setBoxes(const QString& year, const QString& month, const QString& day) {
        ctl->年()->Text(year);
        ctl->月()->Text(month);
        ctl->日()->Text(day);
    }

    std::vector<QString> boxes() const { return {ctl->年()->Text(), ctl->月()->Text(), ctl->日()->Text()}; }

    // Puts the focus into a box from outside without the entry moving it (as a press in the month
    // box would), then to the box.
    void focusInto(lumeno::SuperTB* box) {
        showForm();
        other->setFocus(Qt::OtherFocusReason);
        ctl->月()->Text1()->setFocus(Qt::MouseFocusReason);
        box->Text1()->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box->Text1());
    }

    static void key(lumeno::SuperTB* box, Qt::Key k) { QTest::keyClick(box->Text1(), k); }

    QWidget* focused() const { return QApplication::focusWidget(); }
    QString era() const { return ctl->cmb元号()->currentText(); }

    forms::ScriptedServices services;
    std::unique_ptr<forms::Form> form;
    QLineEdit* other = nullptr;
    sorvik::ControlHizuke* ctl = nullptr;
    std::vector<QString> notices;
    int changes = 0;
    std::vector<int16_t> outs;
    std::vector<int16_t> errors;
};
