// The slip search's conditions: the record they fill, the reset, the code fields and the pick lists.
#include <QAbstractItemView>
#include <QApplication>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/engine/検索条件DataType.h"
#include "client/journal/frm伝票検索.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// Moves the conditions between the controls and the shared record, and keeps the code fields
// consistent while codes are typed or picked. fieldChanged looks up a code's name, carries the
// code to the other end of its pair and clears the fields that depend on it; as it writes through
// the same fields, one change can run on through several. fieldGotFocus fills the account lists,
// fieldKeyDown shows a list over its field and notes which field opened it, and pickListLostFocus
// writes the choice back there. From and To share one list, so that note must be right when the
// list is left.
constexpr int16_t kSpace = 32;
constexpr int16_t kEnter = 13;
constexpr int16_t kRight = 39;
constexpr int16_t kDown = 40;

bool departmentMode() { return g会社.部門設定 == 1; }

// Gives 0 when nothing is selected, the same as for an entry whose data is 0; a caller that must
// tell them apart has to test listIndex itself, as pickListLostFocus does.
int32_t selectedData(forms::ComboBox* list) {
    const int i = list->listIndex();
    return i < 0 ? 0 : list->itemData(i);
}

// Pads a code to four digits so that codes can be joined into a key: "12" gives "0012", and an
// empty text gives "0000".
QString code4(const QString& text) { return vb::Format(vb::Val(text), u"0000"_qs); }

bool lookup(const vb::CollectionPtr& collection, const vb::Variant& key, vb::Variant& item) {
    return dfGetCollectionItem(collection, key, item);
}

}  // namespace

// ---- The record -----------------------------------------------------------------------------------------

bool frm伝票検索::sf条件データ設定() {
    // The record is shared with other screens: what this screen does not set must not carry their
    // last values (a ledger's 個別表示, a counter-account filter, a department list).
    udt伝票検索条件 = {};
    検索条件DataType& r = udt伝票検索条件;
    try {
        fill条件(r);
    } catch (const vb::Error&) {
        // A field that cannot be read (an empty date) ends the collection: the command runs on the
        // record as filled so far.
        return true;
    }
    return true;
}

// The fields by index: 0 and 1 departments, 2 and 3 main accounts, 4 and 5 sub-accounts, 6
// description code, 7 and 8 amounts, 9 and 10 slip numbers, 11 description text. The order of the
// steps matters, because an error ends the filling: the list choices come before the dates, so
// they are kept even when a date cannot be read.
void frm伝票検索::fill条件(検索条件DataType& r) {
    const auto text = [this](int i) { return fields_[i]->Text(); };
    const auto filled = [&](int i) { return !text(i).isEmpty(); };
    r.伝票選択 = int16_t(selectedData(combos_[0]));
    r.仕訳タイプ = int16_t(selectedData(combos_[1]));
    r.税区分選択 = int16_t(selectedData(combos_[2]));
    r.付箋 = int16_t(selectedData(combos_[3]));
    r.事業区分選択 = int16_t(selectedData(combos_[4]));
    r.日付From = vb::CDate(dates_[0]->MyDate());
    r.日付To = vb::CDate(dates_[1]->MyDate());
    r.税抜税込 = options_[1]->Value();
    r.摘要条件 = options_[3]->Value();
    r.貸借選択 = options_[4]->Value();
    r.確定選択 = options_[5]->Value();
    r.削除伝票選択 = options_[6]->Value();
    if (filled(9)) r.伝票番号From = vb::Val(text(9));
    if (filled(10)) r.伝票番号To = vb::Val(text(10));
    // One slip number alone stands for both ends: only To 120 gives 120 to 120. With neither
    // filled both stay null, and the comparison below is skipped.
    if (r.伝票番号From.isNull()) r.伝票番号From = r.伝票番号To;
    if (r.伝票番号To.isNull()) r.伝票番号To = r.伝票番号From;
    if (!r.伝票番号From.isNull() && vb::CDbl(r.伝票番号To) < vb::CDbl(r.伝票番号From))
        std::swap(r.伝票番号From, r.伝票番号To);
    // A pair of code texts: one end alone stands for both; a To below the From is exchanged.
    const auto pair = [&](int from, int to, vb::Variant& low, vb::Variant& high) {
        if (filled(from)) {
            low = text(from);
            high = filled(to) ? text(to) : text(from);
        } else if (filled(to)) {
            low = text(to);
            high = text(to);
        }
        // The codes are compared as numbers, not as texts: as texts "90" would come after "100"
        // and the pair would be exchanged wrongly. The result tells the caller whether an exchange
        // took place.
        if (!low.isNull() && vb::Val(vb::CStr(high)) < vb::Val(vb::CStr(low))) {
            std::swap(low, high);
            return true;
        }
        return false;
    };
    // Department fields count only when the company works with departments; otherwise the record
    // keeps its empty values.
    if (departmentMode()) pair(0, 1, r.部門From, r.部門To);
    if (filled(2)) {
        r.主科目名From = names_[2]->text();
        r.主科目名To = filled(3) ? names_[3]->text() : r.主科目名From;
    } else if (filled(3)) {
        r.主科目名From = r.主科目名To = names_[3]->text();
    }
    // The names were stored in field order above, so they must follow an exchange of the codes.
    // With From 200 and To 100 the record gets 100 to 200, and the name of 100 moves to the From
    // side too.
    if (pair(2, 3, r.主科目From, r.主科目To)) std::swap(r.主科目名From, r.主科目名To);
    pair(4, 5, r.副科目From, r.副科目To);
    r.摘要文 = text(11);
    if (filled(7) || filled(8)) {
        // An amount of 0 or less, or a text that does not read as a number, sets no limit on its
        // side.
        if (vb::Val(text(7)) > 0) r.金額From = vb::Val(text(7));
        if (vb::Val(text(8)) > 0) r.金額To = vb::Val(text(8));
    }
}

void frm伝票検索::sf条件初期化() {
    try {
        int16_t first = 0;
        sfSelectListItem(combos_[0], first);
        options_[0]->Value(g会社.日付の書式 == 1 ? 1 : 2);
        applyDateFormat();
        options_[0]->BorderStyleDisappear();
        dates_[0]->MyDate(vb::CStr(g会社.会計期間開始日));
        dates_[1]->MyDate(vb::CStr(g会社.会計期間終了日));
        for (int i : {1, 2, 3, 4}) {
            // The list at index 2 can be hidden on this screen; then its selection is left alone.
            if (i == 2 && !combos_[2]->isVisible()) continue;
            first = 0;
            sfSelectListItem(combos_[i], first);
        }
        // Emptying a field can set off fieldChanged, which clears dependent fields itself; the
        // later passes then find them empty already.
        for (int i : {9, 10, 0, 1, 2, 3, 4, 5, 6, 11, 7, 8}) fields_[i]->Text(QString());
        if (options_[1]->isVisible()) options_[1]->Value(1);
        for (int i : {2, 4, 5, 6}) {
            options_[i]->Value(1);
            options_[i]->BorderStyleDisappear();
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description() + QStringLiteral("  in  FormControlInit"), forms::mb::OKOnly);
    }
}

// ---- Code fields --------------------------------------------------------------------------------------

void frm伝票検索::fieldChanged(int index) {
    const auto text = [this](int i) { return fields_[i]->Text(); };
    const auto setText = [this](int i, const QString& value) { fields_[i]->Text(value); };
    // Writing an empty text through the field may call fieldChanged again for that field; the
    // chain ends because each step only goes from department to account to sub-account.
    const auto clear = [&](std::initializer_list<int> members, std::initializer_list<int> names) {
        for (int i : members) setText(i, QString());
        for (int i : names) names_[i]->setText(QString());
    };
    vb::Variant item;
    switch (index) {
        case 0:
        case 1: {
            const int other = 1 - index;
            names_[index]->clear();
            if (departmentMode() && lookup(gCol部門, text(index), item)) {
                names_[index]->setText(vb::CStr(item(2)));
                // The other end follows when it is empty or the pair is out of order: with To 5,
                // entering 10 as From makes To 10. The change this causes in the other field stops
                // there, since the two ends are then equal.
                if (text(other).isEmpty() || vb::Val(text(1)) < vb::Val(text(0))) setText(other, text(index));
            }
            if (index == 0)
                clear({2, 4}, {2, 4});
            else
                clear({3, 5}, {3, 5});
            return;
        }
        case 2:
        case 3: {
            // 5 - index swaps 2 and 3, and index - 2 gives the department on the same side: From
            // goes with From, To with To.
            const int other = 5 - index;
            const int department = index - 2;
            names_[index]->clear();
            const bool found =
                departmentMode() && !text(department).isEmpty()
                    ? lookup(gCol主科目残高, vb::Val(text(department)) * 10000 + vb::Val(text(index)), item)
                    : lookup(gCol主科目, text(index), item);
            if (found) {
                names_[index]->setText(vb::CStr(item(2)));
                if (text(other).isEmpty() || vb::Val(text(3)) < vb::Val(text(2))) setText(other, text(index));
            }
            // A sub-account belongs to its main account, so a changed main account empties the
            // sub-account on its side even when the new code is not found.
            clear({index + 2}, {index + 2});
            updateSubAccountTabStops();
            return;
        }
        case 4:
        case 5: {
            const int other = 9 - index;
            const int department = index - 4;
            const int main = index - 2;
            names_[index]->clear();
            // Account and sub-account are joined as four digits each: 100 and 5 give "01000005".
            // With a department 12 in front, the text is read as the number 1201000005.
            const QString code = code4(text(main)) + code4(text(index));
            const bool found = departmentMode() && !text(department).isEmpty()
                                   ? lookup(gCol副科目残高, vb::Val(text(department) + code), item)
                                   : lookup(gCol副科目, code, item);
            if (!found) return;
            names_[index]->setText(vb::CStr(item(1)));
            // The sub-account is carried to the other end only if both ends name the same main
            // account; under another account the same number would mean something else.
            if (text(2) == text(3) && (text(other).isEmpty() || vb::Val(text(5)) < vb::Val(text(4))))
                setText(other, text(index));
            return;
        }
        case 6:
            // The found description is added to the text already in field 11, not put in its
            // place, so several codes can build up one text.
            if (lookup(gCol摘要, text(6), item)) setText(11, text(11) + vb::CStr(item(1)));
            return;
        default:
            return;
    }
}

void frm伝票検索::fieldGotFocus(int index) {
    // Fields from 6 on hold no department or account code and need neither the input mode switched
    // off nor a list filled.
    if (index > 5) return;
    fields_[index]->IMEMode(lumeno::オフ);
    if (index == 2 || index == 3) return fillMainAccountList(index);
    if (index == 4 || index == 5) fillSubAccountList(index);
}

void frm伝票検索::fillMainAccountList(int index) {
    forms::ComboBox* list = combos_[6];
    // The department on the same side decides the list, so the From and To accounts can offer
    // different entries. It is refilled on each entry into the field, because the department may
    // have changed since.
    const QString department = fields_[index - 2]->Text();
    list->clearItems();
    const auto add = [list](const vb::Variant& e, int data) {
        list->setItemData(list->addListItem(vb::CStr(e(3))), vb::CLng(e(data)));
    };
    if (departmentMode() && !department.isEmpty()) {
        for (const vb::Variant& e : *gCol主科目残高)
            if (vb::Val(vb::CStr(e(15))) == vb::Val(department)) add(e, 17);
    } else {
        for (const vb::Variant& e : *gCol主科目) add(e, 1);
    }
    int16_t first = 0;
    sfSelectListItem(list, first);
}

void frm伝票検索::updateSubAccountTabStops() {
    // The test looks at the main account two fields before: 2 for sub-account 4, 3 for 5.
    // ClickFocus takes the field out of the Tab order, StrongFocus puts it back.
    for (int sub : {4, 5})
        fields_[sub]->Text1()->setFocusPolicy(fields_[sub - 2]->Text().isEmpty() ? Qt::ClickFocus
                                                                                 : Qt::StrongFocus);
}

bool frm伝票検索::fillSubAccountList(int index) {
    const int main = index - 2;
    // Sub-accounts can be listed only under a main account, so without one the focus goes back to
    // that field and the list keeps its old entries.
    if (fields_[main]->Text().isEmpty()) {
        sfFocus(fields_[main]);
        return false;
    }
    forms::ComboBox* list = combos_[7];
    const QString department = fields_[index - 4]->Text();
    const double account = vb::Val(fields_[main]->Text());
    list->clearItems();
    const auto add = [list](const vb::Variant& e) {
        // The data is the joined account and sub-account key read as a number, which drops leading
        // zeros: "01000005" becomes 1000005. pickListLostFocus pads it to eight digits again.
        list->setItemData(list->addListItem(vb::CStr(e(5))), int32_t(vb::Val(vb::CStr(e(6)))));
    };
    const bool perDepartment = departmentMode() && !department.isEmpty();
    for (const vb::Variant& e : perDepartment ? *gCol副科目残高 : *gCol副科目) {
        // The account is compared as a number, so "0100" and "100" match. In the per-department
        // collection the same account appears under several departments, hence the second test.
        if (vb::Val(vb::CStr(e(2))) != account) continue;
        if (perDepartment && vb::Val(vb::CStr(e(18))) != vb::Val(department)) continue;
        add(e);
    }
    int16_t first = 0;
    sfSelectListItem(list, first);
    return true;
}

void frm伝票検索::fieldKeyDown(int index, int16_t& keyCode) {
    // Space opens the pick list of a code field; the amounts refuse it, the description text takes it.
    if (keyCode != kSpace || index > 6) return;
    // Clearing the key keeps the space itself out of the code field.
    keyCode = 0;
    forms::ComboBox* list = combos_[index <= 1 ? 5 : index <= 3 ? 6 : index <= 5 ? 7 : 8];
    QWidget* frame = index == 6 ? static_cast<QWidget*>(frame3_) : frame2_;
    // geometry is relative to the parent widget, so the field's corner and its frame's corner are
    // added to get the place in the form. Field 6 lies in the other frame.
    const QPoint at = fields_[index]->geometry().topLeft() + frame->geometry().topLeft();
    list->move(at);
    list->show();
    list->raise();
    const QString text = fields_[index]->Text();
    const double value = vb::Val(text);
    if (value > 0) {
        double search = value;
        if (index == 2 || index == 3) {
            const QString department = fields_[index - 2]->Text();
            // The search value must have the form of the entries' data: department 12 and account
            // 100 look for 120100.
            if (!department.isEmpty()) search = vb::Val(department) * 10000 + value;
        } else if (index == 4 || index == 5) {
            // Account 100 and sub-account 5 look for 1000005. The department is left out, as the
            // list was already filtered by it and its data does not contain it.
            search = vb::Val(code4(fields_[index - 2]->Text()) + code4(text));
        }
        sfSelectListFromData(list, search);
    } else {
        int16_t first = 0;
        sfSelectListItem(list, first);
    }
    sfFocus(list);
    // The department, account and sub-account lists drop down at once; the description list not.
    if (index <= 5) list->showPopup();
    // Both ends of a pair open the same list, so the index is kept to tell pickListLostFocus which
    // field gets the choice.
    if (index <= 1)
        部門リスト呼出元 = index;
    else if (index <= 3)
        主科目リスト呼出元 = index;
    else if (index <= 5)
        副科目リスト呼出元 = index;
}

void frm伝票検索::fieldOut(int index, int16_t& keyCode) {
    const auto jump = [&](int to) {
        sfFocus(fields_[to]);
        // A zero key code marks the key as used up, so that it does not move the focus a second
        // time.
        keyCode = 0;
    };
    const bool onward = keyCode == kRight || keyCode == kEnter;
    const bool empty = fields_[index]->Text().isEmpty();
    if (index == 1 && onward) return jump(2);
    // Down on an empty account field skips the sub-accounts, which cannot be chosen without an
    // account, and goes to the description code.
    if ((index == 2 || index == 3) && empty && keyCode == kDown) return jump(6);
    if (index == 3 && onward) return jump(4);
    if (index == 5 && onward) return jump(6);
    CursorIdou(*this, fields_[index], keyCode);
}

// ---- Lists --------------------------------------------------------------------------------------------

void frm伝票検索::comboKeyDown(int index, int16_t& keyCode, int16_t shift) {
    forms::ComboBox* list = combos_[index];
    // With Alt held (shift 4) or the drop-down open, the keys belong to the list itself, for
    // instance Alt+Down to open it or the arrows to move in it.
    if (shift == 4 || list->view()->isVisible()) return;
    // Enter on a pick list takes its entry back to the field that opened it.
    if (index >= 5 && keyCode == kEnter) {
        keyCode = 0;
        // This hides the list, which makes it lose the focus and calls the same method again; the
        // visibility test there ends that second call.
        pickListLostFocus(index);
        return;
    }
    CursorIdou(*this, list, keyCode);
    // Cleared even if CursorIdou did not move, so that an arrow key does not also change the
    // selected entry.
    keyCode = 0;
}

void frm伝票検索::pickListLostFocus(int index) {
    // The list's own drop-down takes the focus for a moment: that is no leaving.
    if (QApplication::activePopupWidget()) return;
    forms::ComboBox* list = combos_[index];
    // Hiding the list moves the focus off it again: the list was left once already.
    if (!list->isVisible()) return;
    list->hide();
    // With no entry selected the field keeps its text, and the focus is not sent back to it.
    if (list->listIndex() < 0) return;
    const int32_t data = selectedData(list);
    vb::Variant item;
    int target = 6;
    switch (index) {
        case 5:
            target = 部門リスト呼出元;
            // The field is emptied before the lookup, so a code that is not found leaves it blank
            // and does not keep the old one.
            fields_[target]->Text(QString());
            if (lookup(gCol部門, data, item)) fields_[target]->Text(vb::CStr(item(0)));
            break;
        case 6: {
            target = 主科目リスト呼出元;
            fields_[target]->Text(QString());
            // The account's department is read from the field that opened the list, by the same
            // test as in fillMainAccountList; the data of a per-department entry finds nothing
            // useful in the plain collection.
            const bool perDepartment = departmentMode() && !fields_[target - 2]->Text().isEmpty();
            if (lookup(perDepartment ? gCol主科目残高 : gCol主科目, data, item))
                fields_[target]->Text(vb::CStr(item(1)));
            break;
        }
        case 7: {
            target = 副科目リスト呼出元;
            const QString department = fields_[target - 4]->Text();
            // Puts back the leading zeros lost when the key became a number: 1000005 gives
            // "01000005", the form fieldChanged builds.
            const QString key = vb::Format(data, u"00000000"_qs);
            const bool found = !departmentMode() || department.isEmpty()
                                   ? lookup(gCol副科目, key, item)
                                   : lookup(gCol副科目残高, department + key, item);
            fields_[target]->Text(found ? vb::CStr(item(4)) : QString());
            break;
        }
        default:
            // Emptied first, so that choosing the same description again adds it again.
            if (lookup(gCol摘要, QString::number(data), item)) {
                fields_[6]->Text(QString());
                fields_[6]->Text(vb::CStr(item(0)));
            }
            break;
    }
    sfFocus(fields_[target]);
    fields_[target]->SelStart(int32_t(fields_[target]->Text().size()));
    int16_t key = kRight;
    int16_t shift = 0;
    // Raising Out with the Right key, the cursor at the end of the text, moves on as if the user
    // had left the field: fieldOut sends 1 to 2, 3 to 4 and 5 to 6, and leaves the others to
    // CursorIdou.
    fields_[target]->Out.raise(key, shift);
}
