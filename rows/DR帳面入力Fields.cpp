// The ledger-entry line's code fields, lists, tax and calculator.
#include <QAbstractItemView>
#include <map>
#include <vector>

#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "controls/supertb/SuperTB.h"
#include "rows/AccountKeys.h"
#include "rows/CalculatorField.h"
#include "rows/DR帳面入力.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "rows/tax/M消費税計算.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

using namespace Qt::StringLiterals;
using accountkeys::entryText;
using accountkeys::format0000;

namespace {

// Holders and cells of the account and tax fields.
namespace lbl {
enum Holder { 部門ID = 1, 主科目ID = 2, 副科目ID = 3, 税区分ID = 4, 税処理 = 5, 端数計算 = 6, 事業区分 = 14 };
}
namespace txt {
enum Cell {
    部門名 = 3,
    主科目名 = 4,
    副科目名 = 5,
    税区分名 = 6,
    税率 = 7,
    税処理名 = 8,
    端数計算名 = 9,
    事業 = 19
};
}

const char16_t* const kBoxNames[11] = {u"借方部門の順番",
                                       u"借方主科目の順番",
                                       u"借方副科目のコード",
                                       u"借方入力金額",
                                       u"借方税金額",
                                       u"",
                                       u"",
                                       u"",
                                       u"貸方入力金額",
                                       u"貸方税金額",
                                       u""};

QString numberText(double value) { return QString::number(qint64(value)); }

// The first element of the tax category (ID, name, rate) an account entry gives the counter
// account on its side: the credit side's while the amount stands in the ledger's debit column (the
// counter account is credited), else the debit side's. Sub-account entries hold two more columns
// before them.
int categoryElement(bool sub, bool credited) { return (credited ? 8 : 5) + (sub ? 2 : 0); }

}  // namespace

const std::vector<DR帳面入力::ListedAccount>& DR帳面入力::AccountsByDepartment::of(double department) {
    if (made_ != gDRCol主科目 || count_ != gDRCol主科目->count()) make();
    static const std::vector<ListedAccount> none;
    const auto found = departments_.find(department);
    return found == departments_.end() ? none : found->second;
}

void DR帳面入力::AccountsByDepartment::make() {
    departments_.clear();
    made_ = gDRCol主科目;
    count_ = made_->count();
    for (const vb::Variant& entry : *made_)
        departments_[vb::Val(entry(15))].push_back({entryText(entry, 3), vb::Val(entry(1))});
}

// ---- Change of a box ------------------------------------------------------------------------

void DR帳面入力::setCode(int box, const QString& value) {
    setFlags_[size_t(box)] = true;
    boxes_[size_t(box)]->Text(value);
}

void DR帳面入力::boxChanged(int index) {
    try {
        if (index == 0)
            departmentChanged();
        else if (index == 1)
            mainAccountChanged();
        else if (index == 2)
            subAccountChanged();
        else if (index != 10)
            amountChanged(index);
    } catch (const vb::Error& e) {
        forms::msgBox(dfSemCreate(u"SuperTB1_Change in DR "_qs, e.number(), e.description(), QString()),
                      forms::mb::OKOnly);
    }
    typingIndex_ = -1;
}

// Empties the account and tax fields from the main-account code (0), name (1) or sub-account ID (2)
// on, in the order of the change rules; emptying a code runs its own rule.
void DR帳面入力::emptyAccountFrom(int first) {
    if (first <= 0) boxes_[1]->Text(QString());
    if (first <= 1) {
        cells_[txt::主科目名]->setText(QString());
        setHolder(lbl::主科目ID, QString());
    }
    setHolder(lbl::副科目ID, QString());
    boxes_[2]->Text(QString());
    cells_[txt::副科目名]->setText(QString());
    setHolder(lbl::税区分ID, QString());
    cells_[txt::税区分名]->setText(QString());
    cells_[txt::税率]->setText(QString());
    setHolder(lbl::税処理, QString());
    cells_[txt::税処理名]->setText(QString());
    setHolder(lbl::端数計算, QString());
    cells_[txt::端数計算名]->setText(QString());
    setHolder(lbl::事業区分, QString());
    cells_[txt::事業]->setText(QString());
    categoryByHand_ = false;
}

void DR帳面入力::departmentChanged() {
    if (!gDR部門設定) return;
    if (setFlags_[0]) {
        setFlags_[0] = false;
        return;
    }
    cells_[txt::部門名]->setText(QString());
    setHolder(lbl::部門ID, QString());
    vb::Variant entry;
    if (dfGetCollectionItem(gDRCol部門, boxes_[0]->Text(), entry)) {
        setHolder(lbl::部門ID, entryText(entry, 1));
        cells_[txt::部門名]->setText(entryText(entry, 2));
    }
    propertyChanged(QString::fromUtf16(kBoxNames[0]));
    if (!setFlags_[1]) emptyAccountFrom(0);
}

QString DR帳面入力::mainKey() const {
    const QString code = boxes_[1]->Text();
    return gDR部門設定 && !holders_[lbl::部門ID]->text().isEmpty()
               ? numberText(vb::Val(boxes_[0]->Text()) * 10000 + vb::Val(code))
               : code;
}

QString DR帳面入力::subKey() const {
    const QString codes = format0000(boxes_[1]->Text()) + format0000(boxes_[2]->Text());
    const bool byDepartment =
        gDR部門設定 && !holders_[lbl::部門ID]->text().isEmpty() && !holders_[lbl::主科目ID]->text().isEmpty();
    return byDepartment ? numberText(vb::Val(boxes_[0]->Text() + codes)) : codes;
}

bool DR帳面入力::counterCredited() const { return dfAmountOf(boxes_[3]->Text()) != vb::Currency(0); }

// The tax defaults of an account entry (a sub-account's when `sub`): the tax category of the side
// the counter account stands on, 税処理 and 端数計算 with their names, the business kind (per
// department or not). A Null element (a tax category deleted since) is written empty.
void DR帳面入力::writeTaxDefaults(const vb::Variant& entry, bool sub) {
    categoryByHand_ = false;
    writeCategory(entry, categoryElement(sub, counterCredited()));
    const int treatment = sub ? 13 : 11;
    setHolder(lbl::税処理, entryText(entry, treatment));
    cells_[txt::税処理名]->setText(entryText(entry, treatment + 1));
    setHolder(lbl::端数計算, entryText(entry, treatment + 2));
    cells_[txt::端数計算名]->setText(entryText(entry, treatment + 3));
    setHolder(lbl::事業区分, entryText(entry, gDR部門設定 ? (sub ? 20 : 18) : (sub ? 17 : 16)));
}

void DR帳面入力::writeCategory(const vb::Variant& entry, int element) {
    setHolder(lbl::税区分ID, entryText(entry, element));
    cells_[txt::税区分名]->setText(entryText(entry, element + 1));
    cells_[txt::税率]->setText(rateOnDate(entry(element + 2), entry(element + 1)));
}

// A typed amount puts the counter account on the debit or credit side: the line takes the tax
// category of that side from the account, unless it was chosen by hand or is not the account's
// category of the other side (a category the shown record brought).
void DR帳面入力::followCounterSide(bool credited) {
    if (categoryByHand_ || holders_[lbl::主科目ID]->text().isEmpty()) return;
    const bool sub = !holders_[lbl::副科目ID]->text().isEmpty();
    vb::Variant entry;
    if (!(sub ? dfGetCollectionItem(gDRCol副科目, subKey(), entry)
              : dfGetCollectionItem(gDRCol主科目, mainKey(), entry)))
        return;
    const QString shown = holders_[lbl::税区分ID]->text();
    if (shown == entryText(entry, categoryElement(sub, credited))) return;
    if (shown != entryText(entry, categoryElement(sub, !credited))) return;
    writeCategory(entry, categoryElement(sub, credited));
}

void DR帳面入力::mainAccountChanged() {
    if (setFlags_[1]) {
        setFlags_[1] = false;
        return;
    }
    emptyAccountFrom(1);
    vb::Variant entry;
    if (dfGetCollectionItem(gDRCol主科目, mainKey(), entry)) {
        cells_[txt::主科目名]->setText(entryText(entry, 2));
        setHolder(lbl::主科目ID, entryText(entry, 0));
        writeTaxDefaults(entry, false);
        setHolder(lbl::副科目ID, QString());
        boxes_[2]->Text(QString());
        cells_[txt::副科目名]->setText(QString());
        refreshTax();
    }
    propertyChanged(QString::fromUtf16(kBoxNames[1]));
}

void DR帳面入力::subAccountChanged() {
    if (setFlags_[2]) {
        setFlags_[2] = false;
        return;
    }
    cells_[txt::副科目名]->setText(QString());
    setHolder(lbl::副科目ID, QString());
    vb::Variant entry;
    if (dfGetCollectionItem(gDRCol副科目, subKey(), entry)) {
        cells_[txt::副科目名]->setText(entryText(entry, 1));
        setHolder(lbl::副科目ID, entryText(entry, 0));
        writeTaxDefaults(entry, true);
    }
    propertyChanged(QString::fromUtf16(kBoxNames[2]));
    refreshTax();
}

// A typed amount is taxed and zeroes the other side with its tax; a written one (the binding, a
// code's rule) only changes the text.
void DR帳面入力::amountChanged(int index) {
    const QString name = QString::fromUtf16(kBoxNames[index]);
    if ((index == 3 || index == 8) && typingIndex_ == index) {
        const int other = index == 3 ? 8 : 3;
        propertyChanged(name);
        followCounterSide(index == 3);
        lineTax(index == 3);
        boxes_[size_t(other)]->Text(u"0"_qs);
        boxes_[size_t(other) + 1]->Text(u"0"_qs);
        propertyChanged(QString::fromUtf16(kBoxNames[other]));
        propertyChanged(QString::fromUtf16(kBoxNames[other + 1]));
    } else if (index == 4 || index == 9) {
        propertyChanged(name);
    }
}

// ---- Tax --------------------------------------------------------------------------------------

QString DR帳面入力::rateOnDate(const vb::Variant& rate, const vb::Variant& name) const {
    return df税率InForce(rate, name.isNull() || name.isEmpty() ? QString() : vb::CStr(name), 日付(),
                         gDRCol税区分, gDRCol税率);
}

void DR帳面入力::refreshTax() {
    if (dfAmountOf(boxes_[3]->Text()) == vb::Currency(0)) {
        if (dfAmountOf(boxes_[8]->Text()) == vb::Currency(0)) return;
        taxIndex_ = 8;
        lineTax(false);
    } else {
        taxIndex_ = 3;
        lineTax(true);
    }
}

// The tax of the debit (box 3 into 4) or credit amount (8 into 9) while its edit is pending, by the
// line's tax category, rate, 税処理 and 端数計算. True when a new tax text was written.
bool DR帳面入力::lineTax(bool debit) {
    const bool pending = debit ? taxIndex_ >= 1 && taxIndex_ <= 3 : taxIndex_ == 8;
    if (!pending) return false;
    taxIndex_ = -1;
    lumeno::SuperTB* taxBox = boxes_[debit ? 4 : 9];
    try {
        const auto tax = df行の税額(boxes_[debit ? 3 : 8]->Text(), cells_[txt::税率]->text(),
                                    vb::CInt(vb::Variant(vb::Val(holders_[lbl::税処理]->text()))),
                                    vb::CInt(vb::Variant(vb::Val(holders_[lbl::端数計算]->text()))),
                                    cells_[txt::税区分名]->text());
        if (!tax) return false;
        taxBox->Text(*tax);
        return !tax->isEmpty();
    } catch (const vb::Error& e) {
        forms::msgBox(dfSemCreate(debit ? u"借方消費税計算"_qs : u"貸方消費税計算"_qs, e.number(),
                                  e.description(), QString()),
                      forms::mb::OKOnly);
        return false;
    }
}

// ---- Lists ------------------------------------------------------------------------------------

QString DR帳面入力::sfInitCombo() {
    return vb::trap(u"sfInitCombo "_qs, [this]() -> QString {
        auto fromCollection = [this](int index, const vb::CollectionPtr& col, int text, int data) {
            forms::ComboBox* list = lists_[size_t(index)];
            list->clearItems();
            if (!col) throw vb::Error(91);
            for (const vb::Variant& entry : *col)
                list->setItemData(list->addListItem(entryText(entry, text)), vb::CLng(entry(data)));
            if (list->listCount() > 0) list->setListIndex(0);
        };
        auto fixed = [this](int index, std::initializer_list<const char16_t*> texts) {
            forms::ComboBox* list = lists_[size_t(index)];
            list->clearItems();
            int data = 0;
            for (const char16_t* text : texts)
                list->setItemData(list->addListItem(QString::fromUtf16(text)), ++data);
        };
        if (gDR部門設定) fromCollection(0, gDRCol部門, 3, 0);
        // The departments' account lists are made with the line's other lists, not at its first focus.
        if (gDR部門設定 && gDRCol主科目) accountsByDepartment_.of(0);
        fromCollection(3, gDRCol税区分, 2, 0);
        fixed(4, {u"税別入力", u"税別自動", u"税込自動"});
        fixed(5, {u"切捨", u"四捨五入", u"切上"});
        fixed(12, {u"未確定", u"卸売業", u"小売業", u"製造業等", u"その他", u"サービス業等"});
        return {};
    });
}

// The main accounts of the line's department (all accounts while it has none). A list made from the
// same accounts for the same department is kept as it is, with its first entry selected as a new
// one would have it.
void DR帳面入力::fillMainList() {
    forms::ComboBox* list = lists_[1];
    const bool all = !gDR部門設定 || holders_[lbl::部門ID]->text().isEmpty();
    const MainListKey key{gDRCol主科目, gDRCol主科目 ? gDRCol主科目->count() : 0,
                          all ? std::nullopt : std::optional(vb::Val(boxes_[0]->Text()))};
    if (key == mainListKey_ && list->listCount() == mainListLength_) {
        if (list->listCount() > 0) list->setListIndex(0);
        return;
    }
    list->clearItems();
    mainListKey_ = key;
    mainListLength_ = 0;
    if (!gDRCol主科目 || gDRCol主科目->count() == 0) return;
    QList<std::pair<QString, int32_t>> entries;
    if (all) {
        entries.reserve(gDRCol主科目->count());
        for (const vb::Variant& entry : *gDRCol主科目)
            entries.append({entryText(entry, 3), vb::CLng(vb::Variant(vb::Val(entry(1))))});
    } else {
        const double department = *key.department;
        const std::vector<ListedAccount>& accounts = accountsByDepartment_.of(department);
        entries.reserve(qsizetype(accounts.size()));
        for (const ListedAccount& account : accounts)
            entries.append({account.name, vb::CLng(vb::Variant(department * 10000 + account.order))});
    }
    list->addListItems(entries);
    mainListLength_ = list->listCount();
}

// The sub-accounts of the line's main account (and department); none while it has no main account.
void DR帳面入力::fillSubList() {
    forms::ComboBox* list = lists_[2];
    list->clearItems();
    if (!gDRCol副科目 || gDRCol副科目->count() == 0 || holders_[lbl::主科目ID]->text().isEmpty()) return;
    const bool byDepartment = gDR部門設定 && !holders_[lbl::部門ID]->text().isEmpty();
    const double department = vb::Val(boxes_[0]->Text());
    const double main = vb::Val(boxes_[1]->Text());
    for (const vb::Variant& entry : *gDRCol副科目) {
        if (byDepartment && vb::Val(entry(18)) != department) continue;
        if (vb::Val(entry(2)) != main) continue;
        list->setItemData(list->addListItem(entryText(entry, 5)), vb::CLng(vb::Variant(vb::Val(entry(6)))));
    }
}

// Opens the list of a code field over it with the line's entry selected.
void DR帳面入力::openBoxList(int box) {
    forms::ComboBox* list = lists_[size_t(box)];
    places_[list].move(places_[boxes_[size_t(box)]].left(), places_[boxes_[size_t(box)]].top(),
                       places_[list].width(), places_[list].height());
    list->show();
    list->raise();
    const double department = vb::Val(boxes_[0]->Text());
    const double main = vb::Val(boxes_[1]->Text());
    const double code = vb::Val(boxes_[size_t(box)]->Text());
    if (box == 0) {
        sfSelectListFromData(list, vb::Variant(code));
    } else if (code <= 0) {
        int16_t first = 0;
        sfSelectListItem(list, first);
    } else if (box == 1) {
        sfSelectListFromData(list,
                             vb::Variant(boxes_[0]->Text().isEmpty() ? main : department * 10000 + main));
    } else {
        sfSelectListFromData(
            list, vb::Variant(vb::Val(format0000(boxes_[1]->Text()) + format0000(boxes_[2]->Text()))));
    }
    sfFocus(list);
}

// Opens the list of a name box (tax category, 税処理, 端数計算) over it with the line's code selected.
void DR帳面入力::openCellList(int cell) {
    const int index = cell == txt::税区分名 ? 3 : cell == txt::税処理名 ? 4 : 5;
    const int holder = cell == txt::税区分名   ? lbl::税区分ID
                       : cell == txt::税処理名 ? lbl::税処理
                                               : lbl::端数計算;
    forms::ComboBox* list = lists_[size_t(index)];
    places_[list].move(places_[cells_[size_t(cell)]].left(), places_[cells_[size_t(cell)]].top(),
                       places_[list].width(), places_[list].height());
    list->show();
    list->raise();
    sfSelectListFromData(list, vb::Variant(vb::Val(holders_[size_t(holder)]->text())));
    sfFocus(list);
}

void DR帳面入力::listGotFocus(int index) {
    repaint();
    lists_[size_t(index)]->showPopup();
}

void DR帳面入力::listKeyDown(int index, int16_t& keyCode, int16_t shift) {
    forms::ComboBox* list = lists_[size_t(index)];
    if (shift == forms::kAltMask || isDroppedDown(list)) return;
    const int16_t key = keyCode;
    keyCode = 0;
    const bool enter = key == forms::keys::Return || key == forms::keys::Right;
    const bool down = key == forms::keys::Down;
    forms::Control* target = nullptr;
    if (index == 1 && key == forms::keys::Right)
        target = boxes_[1];
    else if (index == 2 && enter)
        target = boxes_[2];
    else if ((index == 3 || index == 4 || index == 5) && (enter || down))
        target = boxes_[3];
    else if ((index == 4 || index == 5) && key == forms::keys::Left)
        target = boxes_[1];
    if (target)
        sfFocus(target);
    else
        cursor(list, key);  // a list never moves the line
}

void DR帳面入力::listKeyPress(int index, int16_t& keyAscii) {
    if (lists_[size_t(index)]->locked() || keyAscii != forms::keys::Space || index > 2) return;
    search(index);
}

// The search the host opens for a department, main-account or sub-account list; IDs go as they are.
void DR帳面入力::search(int index) {
    const auto id = [this](int holder) {
        return vb::trapValue(
            int32_t(0), [&] { return vb::CLng(vb::Variant(vb::Val(holders_[size_t(holder)]->text()))); });
    };
    if (index == 0)
        relay_->Event部門検索実行(u"借方"_qs);
    else if (index == 1)
        relay_->Event主科目検索実行(u"借方"_qs, id(lbl::部門ID));
    else
        relay_->Event副科目検索実行(u"借方"_qs, id(lbl::部門ID), id(lbl::主科目ID));
}

void DR帳面入力::listLostFocus(int index) {
    forms::ComboBox* list = lists_[size_t(index)];
    if (isDroppedDown(list)) return;  // the list's own drop-down part took the focus
    lowerSetFlags();
    if (list->locked()) return;
    list->hide();
    try {
        if (list->listIndex() >= 0) chooseFromList(index);
        if (index >= 3) refreshTax();
    } catch (const vb::Error& e) {
        forms::msgBox(dfSemCreate(QString(), e.number(), e.description(), QString()), forms::mb::OKOnly);
    }
    repaint();
}

void DR帳面入力::chooseFromList(int index) {
    forms::ComboBox* list = lists_[size_t(index)];
    const int32_t data = list->itemData(list->listIndex());
    int16_t right = forms::keys::Right, noShift = 0;
    vb::Variant entry;
    switch (index) {
        case 0:
            boxes_[0]->Text(QString());
            if (dfGetCollectionItem(gDRCol部門, data, entry)) boxes_[0]->Text(entryText(entry, 0));
            break;
        case 1:
            if (!dfGetCollectionItem(gDRCol主科目, data, entry))
                boxes_[1]->Text(QString());
            else if (entryText(entry, 1) != boxes_[1]->Text())
                boxes_[1]->Text(entryText(entry, 1));
            sfFocus(boxes_[1]);
            boxOut(1, right, noShift);
            break;
        case 2: {
            const QString code = vb::Format(vb::Variant(data), u"00000000"_qs);
            const QString key = boxes_[0]->Text() + code;
            boxes_[2]->Text(dfGetCollectionItem(gDRCol副科目, key, entry) ? entryText(entry, 4) : QString());
            sfFocus(boxes_[2]);
            boxOut(2, right, noShift);
            break;
        }
        case 3:
            if (dfGetCollectionItem(gDRCol税区分, data, entry)) {
                cells_[txt::税区分名]->setText(list->itemText(list->listIndex()));
                setHolder(lbl::税区分ID, entryText(entry, 0));
                cells_[txt::税率]->setText(rateOnDate(entry(3), entry(2)));
                categoryByHand_ = true;
            } else {
                cells_[txt::税区分名]->setText(QString());
                setHolder(lbl::税区分ID, QString());
                cells_[txt::税率]->setText(QString());
            }
            break;
        case 4:
        case 5:
            cells_[index == 4 ? txt::税処理名 : txt::端数計算名]->setText(list->itemText(list->listIndex()));
            setHolder(index == 4 ? lbl::税処理 : lbl::端数計算, QString::number(data));
            break;
        default:
            break;
    }
}

// ---- Calculator -------------------------------------------------------------------------------

// The answer counts as typed in its box: an amount is taxed and zeroes the other side, and every
// answer reaches the line's record.
void DR帳面入力::openCalculator(int index) {
    calculatorIndex_ = int16_t(index);
    calculatorfield::open(this, boxes_[size_t(index)]->Text(), [this](const QString& result) {
        typingIndex_ = calculatorIndex_;
        taxIndex_ = calculatorIndex_;
        if (!calculatorfield::writeAnswer(boxes_[size_t(calculatorIndex_)], result)) typingIndex_ = -1;
    });
}
