/*
 * Builds the payment-method screen and connects it to CB支払方法, whose calls load, save and delete
 * the records. One index runs through everything: a row of kFields describes a field, makeField
 * creates it into fields_, sfSetTag names its column, and the focus handlers choose their
 * behaviour by it. On load the tags are set first, then the form is handed to the business object
 * and the first record is shown. CRecordForm reaches the records through the small Records adapter
 * and the overridden hooks. A change of 支払区分, by hand or by a shown record, switches the layout in
 * kindChosen.
 */
#include "client/payables/frm支払方法.h"

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/payables/BankKanaInput.h"
#include "common/BankKana.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int kWidth = 9450;
constexpr int kHeight = 6930;
// Compared with the results of methods_ calls, where it marks an empty table rather than a
// failure; the spelling has to match exactly.
const QString kEmpty = QStringLiteral("Recordset is Empty");

// Tag, caption and kind of each SuperTB1 field; an empty caption has none.
struct FieldDesign {
    const char16_t* column;
    const char16_t* caption;
    int32_t type;  // -1: an amount, typed by the company's decimals
    const char* order;
    int32_t length = 0;  // a text column's size: the field takes no more, typed or pasted
};

// The position in this array is the field's index, and that number is written out in the helpers,
// in build and in the handlers: 3, 6 and 7 are bank kana, 10 mirrors 11, 31 is the fee's 主科目 and
// 33 the fixed fee. A row inserted in the middle would shift every later one.
const FieldDesign kFields[34] = {
    {u"順番", u"番号", lumeno::数値, "11"},
    {u"銀行名", u"銀行名", lumeno::文字, "21", 255},
    {u"銀行コード", u"銀行コード", lumeno::文字, "21", 4},
    {u"銀行名カナ", u"銀行名カナ", lumeno::銀行フリガナ, "21", 15},
    {u"支店名", u"支店名", lumeno::文字, "21", 255},
    {u"支店コード", u"支店コード", lumeno::文字, "21", 3},
    {u"支店名カナ", u"支店名カナ", lumeno::銀行フリガナ, "21", 15},
    {u"口座名義", u"名義カナ", lumeno::銀行フリガナ, "21", 40},
    {u"口座番号", u"口座番号", lumeno::文字, "21", 7},
    {u"銀行採番コード", u"銀行採番コード", lumeno::文字, "21", 10},
    {u"以上1", u"", -1, ""},
    {u"以上1", u"", -1, "21"},
    {u"以上2", u"", -1, "21"},
    {u"系列銀行コード", u"", lumeno::文字, "21", 255},
    {u"同一支店", u"", -1, "21"},
    {u"同一支店以上1", u"", -1, "21"},
    {u"同一支店以上2", u"", -1, "21"},
    {u"他店", u"", -1, "21"},
    {u"他店以上1", u"", -1, "21"},
    {u"他店以上2", u"", -1, "21"},
    {u"他行", u"", -1, "21"},
    {u"他行以上1", u"", -1, "21"},
    {u"他行以上2", u"", -1, "21"},
    {u"系列他行", u"", -1, "21"},
    {u"系列他行以上1", u"", -1, "21"},
    {u"系列他行以上2", u"", -1, "21"},
    {u"部門順番", u"部門", lumeno::数値, "11"},
    {u"主科目順番", u"主科目", lumeno::数値, "11"},
    {u"副科目コード", u"副科目", lumeno::数値, "11"},
    {u"名称", u"名称", lumeno::文字, "11", 255},
    {u"手数料部門", u"部門", lumeno::数値, "21"},
    {u"手数料主科目", u"主科目", lumeno::数値, "21"},
    {u"手数料副科目", u"副科目", lumeno::数値, "21"},
    {u"手数料金額", u"手数料", -1, "21"},
};

// The same three indexes have the type 銀行フリガナ in kFields and are listed again in checkBeforeSave;
// the three places must agree.
bool isBankKanaField(int index) { return index == 3 || index == 6 || index == 7; }
bool rightAligned(int index) {
    return (index >= 10 && index <= 12) || (index >= 14 && index <= 28) || index >= 30;
}
// Feeds ZeroToNull: the lowest band (12, 16, 19, 22), the whole 系列銀行 column (23 to 25), the
// accounts (26 to 28) and the fee fields from 30 on.
bool zeroAsEmpty(int index) {
    return index == 12 || index == 16 || index == 19 || (index >= 22 && index <= 28) || index >= 30;
}

forms::Label* label(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new forms::Label(parent);
    l->setText(text);
    placeTwips(l, left, top, width, 255);
    return l;
}

}  // namespace

// The payment methods as the record-form pattern reaches them.
class frm支払方法::Records : public IRecordBusiness {
public:
    // Keeps only a reference, so methods_ must live longer: the form declares it before records_,
    // which builds it first and destroys it after.
    explicit Records(CB支払方法& methods) : m(methods) {}
    QString show(const QString& word, const vb::Variant& number) override {
        return m.sfOneMainTable表示(word, number);
    }
    QString blank(vb::Variant& next) override { return m.sfSet白紙(next); }
    QString save(const QString& mode) override { return m.sfDatasetSave(mode); }
    QString undo() override { return m.sfDatasetUndo(); }
    QString refreshNumbers() override { return m.sfSet番号Rst(); }
    int32_t recordCount() const override { return m.データ件数(); }
    QString exists(const vb::Variant& id, bool& stored) override { return m.sfExists(id, stored); }

private:
    CB支払方法& m;
};

frm支払方法::frm支払方法(QWidget* parent)
    : CRecordForm({QStringLiteral("0000001100010"), QStringLiteral("新規ボタンを押してください"),
                   QStringLiteral("社員登録"),
                   QStringLiteral("この会社銀行情報は他で削除された可能性があります。このまま保存しますか。"),
                   QStringLiteral("T_支払方法"), QStringLiteral("ID")},
                  parent),
      methods_(std::make_unique<CB支払方法>(std::make_unique<CDisplay>())),
      records_(std::make_unique<Records>(*methods_)) {
    setName(QStringLiteral("frm支払方法"));
    setCaption(QStringLiteral("支払方法"));
    build();
}

// Defined here, where Records is a complete type, because unique_ptr<Records> needs that to delete
// it.
frm支払方法::~frm支払方法() = default;

IRecordBusiness& frm支払方法::business() { return *records_; }

// Read back from the read-only box; an empty box gives 0, so deleteRecord tests the text first.
vb::Variant frm支払方法::currentID() { return vb::Val(id_->text()); }

void frm支払方法::build() {
    // Read once, so a changed setting reaches only screens built afterwards. With it on, amount
    // fields get the type カンマ付浮動小数点型, otherwise カンマ付数値.
    const bool decimals = gドル表示;
    auto makeField = [&](QWidget* parent, int index, int left, int top, int width, int captionWidth) {
        const FieldDesign& d = kFields[index];
        const int32_t type =
            d.type >= 0 ? d.type : (decimals ? lumeno::カンマ付浮動小数点型 : lumeno::カンマ付数値);
        lumeno::SuperTB* f = lumeno::SuperTB::fromDesign(
            parent, {{QStringLiteral("FieldType"), type},
                     {QStringLiteral("Caption"), QString::fromUtf16(d.caption)},
                     {QStringLiteral("UpDownOrRightLeft"), int16_t(1)},
                     {QStringLiteral("CaptionWidth"), int16_t(captionWidth)},
                     {QStringLiteral("Alignment"), int16_t(rightAligned(index) ? 1 : 0)},
                     {QStringLiteral("ZeroToNull"), zeroAsEmpty(index)}});
        if (d.length > 0) f->MaxLength(d.length);
        f->setName(QStringLiteral("SuperTB1"));
        f->setIndex(int16_t(index));
        f->Text(QString());
        placeTwips(f, left, top, width, 300);
        f->Change.connect([this, index] {
            // Fields 10 and 11 both stand for 以上1: 30000 entered in 11 also appears beside 未満 in
            // the first band. The fee loop creates 10 before 11, so the target exists when this
            // runs.
            if (index == 11) fields_[10]->Text(fields_[11]->Text());
        });
        f->GotFocus.connect([this, index] { fieldGotFocus(index); });
        f->LostFocus.connect([this, index] { fieldLostFocus(index); });
        if (isBankKanaField(index)) {
            BankKanaInput::install(f);
        }
        fields_[index] = f;
    };
    auto makeCombo = [&](QWidget* parent, int index, const QString& caption, int left, int top,
                         std::initializer_list<std::pair<const char16_t*, int>> entries) {
        label(parent, caption, left, top + 30, 900);
        auto* c = new forms::ComboBox(parent, 2);
        c->setName(QStringLiteral("Combo1"));
        c->setIndex(int16_t(index));
        // Each entry carries its code as item data, so the code does not depend on the position in
        // the list.
        for (const auto& [text, data] : entries)
            c->setItemData(c->addListItem(QString::fromUtf16(text)), data);
        c->setListIndex(-1);  // nothing chosen until a record is shown
        placeTwips(c, left + 960, top, 1500, 330);
        combos_[index] = c;
    };

    id_ = new forms::TextBox(this);
    id_->setName(QStringLiteral("Text1"));
    id_->setReadOnly(true);
    label(this, QStringLiteral("ID"), 7800, 570, 300);
    placeTwips(id_, 8100, 540, 1000, 300);
    makeField(this, 0, 120, 540, 1500, 500);
    makeField(this, 29, 1740, 540, 3300, 500);
    // Filled before its signal is connected: kindChosen uses bankFrame_, feeFrame_ and
    // fields_[33], which are created only further down.
    makeCombo(this, 2, QStringLiteral("支払区分"), 5160, 525,
              {{u"現金払い", 1}, {u"小切手払い", 2}, {u"振込送金", 3}, {u"支払手形振出", 4}});
    // Also when the display selects the stored code, so that every record shown gets its layout.
    QObject::connect(combos_[2], &QComboBox::currentIndexChanged, combos_[2], [this] { kindChosen(); });

    auto* accounts = new forms::Frame(this);
    accounts->setTitle(QStringLiteral("経理データ"));
    placeTwips(accounts, 120, 960, 4000, 700);
    makeField(accounts, 26, 120, 300, 1000, 500);
    makeField(accounts, 27, 1200, 300, 1300, 600);
    makeField(accounts, 28, 2580, 300, 1300, 600);
    // The fixed fee takes a grouped amount with decimals whole.
    auto* fees = new forms::Frame(this);
    fees->setTitle(QStringLiteral("手数料データ"));
    placeTwips(fees, 4200, 960, 5130, 700);
    makeField(fees, 30, 60, 300, 900, 400);
    makeField(fees, 31, 980, 300, 1150, 600);
    makeField(fees, 32, 2150, 300, 1150, 600);
    makeField(fees, 33, 3320, 300, 1700, 600);

    bankFrame_ = new forms::Frame(this);
    bankFrame_->setTitle(QStringLiteral("会社銀行データ"));
    placeTwips(bankFrame_, 120, 1720, 9210, 1860);
    const int bankOrder[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Three to a row: i = 4 places field 5 in the second column (left 3150) of the second row (top
    // 660).
    for (int i = 0; i < 9; ++i)
        makeField(bankFrame_, bankOrder[i], 120 + 3030 * (i % 3), 300 + 360 * (i / 3), 2900, 1300);
    makeCombo(bankFrame_, 0, QStringLiteral("預金区分"), 120, 1380, {{u"普通預金", 1}, {u"当座預金", 2}});
    makeCombo(bankFrame_, 1, QStringLiteral("振込TYPE"), 3150, 1380, {{u"給与振込", 1}, {u"総合振込", 2}});

    feeFrame_ = new forms::Frame(this);
    feeFrame_->setTitle(QStringLiteral("振込手数料"));
    placeTwips(feeFrame_, 120, 3640, 9210, 2100);
    check_ = new fennick::ControlSPCheck(feeFrame_);
    check_->setName(QStringLiteral("ControlSPCheck1"));
    check_->InitProperties();
    check_->Caption(QStringLiteral("全銀コードを作成する"));
    check_->CaptionWidth(2300);
    placeTwips(check_, 120, 270, 2600, 300);
    const char16_t* heads[4] = {u"同一支店", u"他店", u"他行", u"系列銀行"};
    for (int c = 0; c < 4; ++c) label(feeFrame_, QString::fromUtf16(heads[c]), 2520 + 1560 * c, 640, 1400);
    makeField(feeFrame_, 13, 2520 + 1560 * 3, 240, 1500, 0);
    const char16_t* bands[3] = {u"未満", u"以上", u"以上"};
    // Each r is one amount band: below 以上1, from 以上1, from 以上2. The fees are numbered down the
    // columns, hence 14 + 3 * c + r: c = 2 and r = 1 give field 21, 他行以上1, at left 5640 and top
    // 1320.
    for (int r = 0; r < 3; ++r) {
        makeField(feeFrame_, 10 + r, 120, 960 + 360 * r, 1500, 0);
        label(feeFrame_, QString::fromUtf16(bands[r]), 1680, 990 + 360 * r, 600);
        for (int c = 0; c < 4; ++c)
            makeField(feeFrame_, 14 + 3 * c + r, 2520 + 1560 * c, 960 + 360 * r, 1500, 0);
    }
    // It only mirrors field 11, so the user cannot type here.
    fields_[10]->Enabled(false);
    buildPattern(fields_[0]);
    placeTwips(sbStatus(), 120, kHeight - 900, 6000, 255);
    setWidth(kWidth);
    setHeight(kHeight);
}

QString frm支払方法::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        id_->setTag(QStringLiteral(";ONET_支払方法;FNID;"));
        // Field 29, for example, gets the tag 11;ONET_支払方法;FN名称; from its row. Fields 10 and 11
        // name the same column and differ in the order part, which is empty for 10.
        for (int i = 0; i < 34; ++i) {
            fields_[i]->setTag(QString::fromUtf8(kFields[i].order) + QStringLiteral(";ONET_支払方法;FN") +
                               QString::fromUtf16(kFields[i].column) + u';');
        }
        combos_[0]->setTag(QStringLiteral("21;ONET_支払方法;FN預金区分;"));
        combos_[1]->setTag(QStringLiteral("21;ONET_支払方法;FN振込TYPE;"));
        combos_[2]->setTag(QStringLiteral("21;ONET_支払方法;FN支払区分;"));
        check_->setTag(QStringLiteral("21;ONET_支払方法;FN全銀コード作成;"));
        return QString();
    });
}

// The first failure ends the load and names its call. An empty table is accepted in the last two
// steps; formLoad recognises it by the record count.
QString frm支払方法::loadRecords() {
    if (const QString r = methods_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, g取引先MDBPath); !r.isEmpty())
        return r + QStringLiteral(" | Form_Load Business.sfSetDBPath");
    if (const QString r = methods_->sfSetTargetForm(formReference(this)); !r.isEmpty())
        return r + QStringLiteral(" | Form_Load Business.sfSetTargetForm");
    if (const QString r = methods_->sfSet番号Rst(); !r.isEmpty() && r != kEmpty)
        return r + QStringLiteral(" | Form_Load Business.sfSet番号Rst");
    if (const QString r = methods_->sfOneMainTable表示(QStringLiteral("先頭"), vb::Variant());
        !r.isEmpty() && r != kEmpty)
        return r + QStringLiteral(" | Form_Load Business.sfOneMainTable表示");
    return {};
}

void frm支払方法::formLoad() {
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        forms::msgBox(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    // A failure here is reported but the load goes on. The tags come before loadRecords, which
    // hands over the form and shows the first record.
    if (const QString r = sfSetTag(); !r.isEmpty())
        forms::msgBox(r + QStringLiteral(" | Form_Load sfSetTag"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    if (const QString failed = loadRecords(); !failed.isEmpty()) {
        forms::msgBox(failed, forms::mb::OKOnly | forms::mb::Exclamation);
        setForm状態(0);
        return;
    }
    // State 1 when there are records, 6 when the table is empty; 0 above marks a failed load.
    setForm状態(methods_->データ件数() != 0 ? 1 : 6);
}

void frm支払方法::formUnload(int16_t& cancel) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
}

void frm支払方法::kindChosen() {
    int32_t code = 0;
    // When no code can be read, or it lies outside 1 to 4, the current layout stays. The parts are
    // hidden, not cleared, so their fields keep their values.
    if (!sfGetListItemData(combos_[2], code).isEmpty() || code < 1 || code > 4) return;
    const bool transfer = code == 3;
    bankFrame_->setVisible(transfer);
    feeFrame_->setVisible(transfer);
    fields_[33]->setVisible(!transfer);
}

// 支払区分 gets no preset here, so this does not switch the layout.
void frm支払方法::setDefaults() {
    int16_t first = 0, second = 1;
    sfSelectListItem(combos_[0], first);
    sfSelectListItem(combos_[1], second);
}

// The bank-kana fields hold the characters of a transfer record: the input method's kana are
// converted, and a character that stays outside refuses the save, named.
QString frm支払方法::checkBeforeSave() {
    // Only checks, as the conversion belongs to fieldLostFocus. The first refused character ends
    // the loop, and the message names the field by its caption; a null QChar means the text
    // passes.
    for (int index : {3, 6, 7}) {
        const QChar refused = dfFirstNonBankKana(fields_[index]->Text());
        if (!refused.isNull())
            return fields_[index]->Caption() + QStringLiteral("に使えない文字があります（") + refused +
                   QStringLiteral("）");
    }
    // A warning only: the save goes on after it. It concerns transfers, whose fee table is
    // visible, and an empty field counts as 0 and warns too.
    if (feeFrame_->isVisible() && vb::Val(fields_[31]->Text()) <= 0)
        forms::msgBox(QStringLiteral("手数料主科目の設定がありません"), forms::mb::OKOnly);
    return {};
}

void frm支払方法::deleteRecord() {
    if (id_->text().isEmpty()) return;
    // Taken before the delete, because the next record is searched from this number.
    const vb::Variant number = vb::Val(fields_[0]->Text());
    if (const QString failed = methods_->sfDatasetDelete(currentID()); !failed.isEmpty()) {
        forms::msgBox(failed, forms::mb::OKOnly | forms::mb::Exclamation);
        return;
    }
    // With numbers 1, 2 and 3, deleting 2 shows 3; deleting 3 finds nothing after it, so 最後 shows
    // 2. An empty result from both is no failure, and the record count below decides the state.
    QString shown = methods_->sfOneMainTable表示(QStringLiteral("次"), number);
    if (shown == kEmpty) shown = methods_->sfOneMainTable表示(QStringLiteral("最後"), vb::Variant::null());
    if (!shown.isEmpty() && shown != kEmpty) {
        forms::msgBox(shown + QStringLiteral(" | cmdButton Business.sfOneMainTable表示"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
        return;
    }
    if (methods_->データ件数() == 0) {
        setForm状態(6);
        vb::Variant next;
        methods_->sfSet白紙(next);
    } else {
        setForm状態(1);
    }
    if (const QString r = methods_->sfSet番号Rst(); !r.isEmpty() && r != kEmpty) {
        forms::msgBox(r, forms::mb::OKOnly | forms::mb::Exclamation);
        return;
    }
    updateButtons(true);
}

void frm支払方法::fieldGotFocus(int index) {
    if (Form状態() != 2 && Form状態() != 3) return;
    // Names and bank kana start in hiragana, and the kana fields are converted when left. The
    // other fields switch the input method off.
    const bool japanese = index == 1 || index == 3 || index == 4 || index == 6 || index == 7 || index == 29;
    fields_[index]->IMEMode(japanese ? lumeno::全角ひらがな : lumeno::オフ);
}

void frm支払方法::fieldLostFocus(int index) {
    if (isBankKanaField(index)) {
        const QString converted = dfToBankKana(fields_[index]->Text());
        if (converted != fields_[index]->Text()) fields_[index]->Text(converted);
    }
    if ((Form状態() == 2 || Form状態() == 3) && index == 0 && !fields_[0]->Text().isEmpty()) {
        const std::shared_ptr<ado::Recordset> numbers = methods_->Proxy番号().rstSub(0);
        if (numbers && numbers->recordCount() > 0) {
            // The walk needs a position of its own; moving numbers itself would change the current
            // record of a shared recordset.
            const std::shared_ptr<ado::Recordset> walk = numbers->clone();
            const int32_t typed = int32_t(vb::Val(fields_[0]->Text()));
            for (walk->moveFirst(); !walk->eof(); walk->moveNext()) {
                if (vb::CLng(dfNullToZero(walk->value(QStringLiteral("順番")))) != typed) continue;
                // The record's own row is no duplicate: if ID 5 holds number 3, typing 3 there
                // passes, while a 4 held by ID 9 brings the message. An empty ID box counts as 0,
                // so a stored row with another ID is a duplicate for it. The message does not
                // reject the number, which stays in the field.
                if (vb::CLng(dfNullToZero(walk->value(QStringLiteral("ID")))) !=
                    int32_t(vb::Val(id_->text()))) {
                    forms::msgBox(QStringLiteral("この番号は、すでに使用されています"), forms::mb::OKOnly);
                    return;
                }
                break;
            }
        }
    }
    fields_[index]->IMEMode(lumeno::オフ);
}
