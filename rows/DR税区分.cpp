/*
 * Builds the tax-category line from one table: each entry yields an input box, its limits, its
 * position and a property of the same name. Host values go straight into the box, and the box's
 * Change event reports them under that name. The ID stands apart, as a read-only box that reports
 * nothing.
 */
#include "rows/DR税区分.h"

#include "controls/supertb/SuperTB.h"
#include "rows/RowParts.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/Twips.h"

namespace {

struct Field {
    const char16_t* name;
    int32_t fieldType;
    int16_t alignment;
    bool limited;  // largest value 9998
    int left;
    int width;
    int32_t maxLength = 0;  // the characters a text column holds; 0 for a number
};

constexpr int kHeight = 285;
// The position in this table is also the index for SuperTB1 and the control index. Cells overlap
// by 15 twips (480 + 615 = 1095, next at 1080), and the last one ends at 6375, the row width set
// below.
const Field kFields[8] = {
    {u"コード", lumeno::数値, 2, true, 480, 615},
    {u"税区分名", lumeno::文字, 0, false, 1080, 1935, 50},
    {u"税率", lumeno::浮動小数点型, 2, true, 3000, 735},
    {u"課税区分", lumeno::数値, 2, true, 3720, 615},
    {u"貸借", lumeno::文字, 2, false, 4320, 495, 2},
    {u"属性", lumeno::数値, 2, true, 4800, 495},
    {u"削除", lumeno::数値, 2, true, 5280, 495},
    {u"グループ", lumeno::数値, 2, true, 5760, 615},
};

}  // namespace

DR税区分::DR税区分(QWidget* parent) : EditableRow(std::make_shared<CEvent税区分明細>(), 0, parent) {
    setAutoFillBackground(true);
    id_ = own(rowparts::readOnlyBox(this), QStringLiteral("Text1"), 0, {});
    id_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rowparts::place(id_, 0, 0, 495, kHeight);
    addBound(
        QStringLiteral("ID"), [this] { return id_->text(); }, [this](const QString& v) { id_->setText(v); });
    for (int i = 0; i < 8; ++i) {
        const Field& f = kFields[i];
        lumeno::SuperTB* box = own(rowparts::inputBox(this, f.fieldType, f.alignment),
                                   QStringLiteral("SuperTB1"), int16_t(i), QString::number(11 + i));
        if (f.limited) box->Max(QStringLiteral("9998"));
        // A length of 0 leaves the box's own limit untouched.
        if (f.maxLength > 0) box->MaxLength(f.maxLength);
        box->TrimZeroes(false);
        rowparts::place(box, f.left, 0, f.width, kHeight);
        boxes_[size_t(i)] = box;
        const QString name = QString::fromUtf16(f.name);
        // Box and name are captured by value because both locals end with each pass of the loop.
        addBound(
            name, [box] { return box->Text(); }, [box](const QString& v) { box->Text(v); });
        box->Change.connect([this, name] { propertyChanged(name); });
    }
    setFixedSize(forms::twipsToPixels(6375), forms::twipsToPixels(kHeight));
    rowparts::centreTextInk(this);
}
