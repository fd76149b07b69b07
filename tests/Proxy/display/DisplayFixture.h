/*
 * Builds a form whose controls are tied to datasets through their Tags, and hands it to a
 * CDisplay. A test passes its recordsets to show(), which sets header and detail and runs one
 * showing; the test then reads the controls. The form owns the controls, and the pointers kept
 * here only refer to them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ControlDoubles.h"
#include "Proxy/HeaderRecordsets.h"
#include "Proxy/display/CDisplay.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "tests/support/widgets/TestApp.h"

// A form with one control of every kind bound to the header dataset "H" and the lists bound to the
// detail dataset "D", plus controls that must be left alone.
class DisplayFixture : public ::testing::Test, public HeaderRecordsets {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made, so this comes before
        // the form.
        testApp();
        form = std::make_unique<forms::Form>();
        txt = add<forms::TextBox>("txt", "1;ONEH;FN名前;");
        txtAmount = add<forms::TextBox>("txtAmount", "2;ONEH;FN金額;FM#,##0;");
        lbl = add<forms::Label>("lbl", ";ONEH;FN名前;");
        // Bound twice: ALLD fills the entries from the detail, and ONEH selects one of them from
        // the header's 科目ID.
        cbo = add<forms::ComboBox>("cbo", ";ALLD;HF氏名;IDID;ONEH;FN科目ID;");
        stb = add<SuperTBDouble>("stb", ";ONEH;FN数;");
        opt = add<OptionDouble>("opt", ";ONEH;FN区分;");
        hiz = add<HizukeDouble>("hiz", ";ONEH;FN日付;");
        chk = add<CheckDouble>("chk", ";ONEH;FN確認;");
        del = add<SakujyoDouble>("del", ";ONEH;FN削除;");
        lst = add<forms::ListBox>("lst", ";ALLD;HF氏名;");
        grd = add<forms::FlexGrid>("grd", ";ALLD;");
        grd->setCols(2);
        // The captions in row 0 name the fields the columns take, so they must be set before a
        // showing.
        grd->setTextMatrix(0, 0, QStringLiteral("氏名"));
        grd->setTextMatrix(0, 1, QStringLiteral("ID"));
        other = add<forms::TextBox>("other", ";ONEX;FN名前;");
        digits = add<forms::TextBox>("digits", "11");
        other->setText(QStringLiteral("keep"));
        digits->setText(QStringLiteral("keep"));
        // Hidden at first, so that a test finding it visible knows the showing did it.
        del->setVisible(false);
        ASSERT_EQ(display.sfSetForm(formReference(form.get())), QString());
    }

public:
    template <class T>
    T* add(const char* name, const char* tag) {
        // The form is the parent and deletes the control.
        auto* control = new T(form.get());
        control->setName(QString::fromUtf8(name));
        control->setTag(QString::fromUtf8(tag));
        return control;
    }

protected:
    // A null pointer is passed on as Null, which means nothing to show for that side. Both sides
    // are set on each call, so no recordset of an earlier showing is left in place.
    QString show(const QString& dataset, const std::shared_ptr<ado::Recordset>& head,
                 const std::shared_ptr<ado::Recordset>& sub) {
        EXPECT_EQ(display.sfSetrstHeader(head ? vb::Variant(head) : vb::Variant::null()), QString());
        EXPECT_EQ(display.sfSetrstSub(sub ? vb::Variant(sub) : vb::Variant::null()), QString());
        return display.sfDatasetShow(dataset);
    }

    // Declared before the display, and so destroyed after it: the display does not outlive the
    // form it refers to.
    std::unique_ptr<forms::Form> form;
    CDisplay display;
    forms::TextBox* txt;
    forms::TextBox* txtAmount;
    forms::Label* lbl;
    forms::ComboBox* cbo;
    SuperTBDouble* stb;
    OptionDouble* opt;
    HizukeDouble* hiz;
    CheckDouble* chk;
    SakujyoDouble* del;
    forms::ListBox* lst;
    forms::FlexGrid* grd;
    forms::TextBox* other;
    forms::TextBox* digits;
};
