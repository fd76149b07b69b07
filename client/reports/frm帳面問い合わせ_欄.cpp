// The inquiry's code fields: each code resolved against the master lists as it is typed, its name
// shown, its list entry selected, the codes that depend on it cleared and the lists refilled; the
// counter ranges of the detailed conditions kept in order.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "client/context/C検索データタイプ.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ui/frm検索.h"
#include "client/reports/C科目コード欄.h"
#include "client/reports/C部門コード欄.h"
#include "client/reports/frm帳面問い合わせ.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "common/ui/frmキャンセル.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

namespace {

// The number of a code text: its leading numeric value, 0 for an empty text. Codes beyond the range
// of the master keys simply find nothing.
double number(const QString& text) { return vb::Val(text); }
QString key(double n) { return QString::number(n, 'f', 0); }
QString code4(const QString& text) { return vb::Format(number(text), u"0000"_qs); }

bool lookup(const vb::CollectionPtr& list, const QString& k, vb::Variant& item) {
    return list && dfGetCollectionItem(list, k, item);
}

}  // namespace

void frm帳面問い合わせ::fieldChanged(int index) {
    const QString text = fields_[size_t(index)]->Text();
    vb::Variant item;
    switch (index) {
        case 0:
            account_->clear();
            account_->主科目ListDataSet();
            return;
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            return counterChanged(index);
        case 12: {
            // Each resolved code replaces the text the previous keystroke added.
            QString description = fields_[13]->Text();
            if (!摘要追加_.isEmpty() && description.endsWith(摘要追加_)) description.chop(摘要追加_.size());
            摘要追加_.clear();
            if (!text.isEmpty() && lookup(gCol摘要, text, item)) 摘要追加_ = vb::CStr(item(1));
            fields_[13]->Text(description + 摘要追加_);
            return;
        }
        default:
            return;
    }
}

void frm帳面問い合わせ::counterChanged(int index) {
    const bool from = index < 9;
    const int level = (from ? index : index - 3) - 6;  // 0 department, 1 main, 2 sub
    const int partner = from ? index + 3 : index - 3;
    const int side = from ? 0 : 1;
    forms::TextBox* name = names_[size_t(level * 2 + side)];
    const QString text = fields_[size_t(index)]->Text();
    const QString department = fields_[size_t(from ? 6 : 9)]->Text();
    const bool per = g会社.部門設定 == 1 && !department.isEmpty() && options_[10]->Value() == 2;
    name->setText(QString());
    vb::Variant item;
    bool found = false;
    if (level == 0 && g会社.部門設定 == 1) {
        found = lookup(gCol部門, text, item);
        if (found) name->setText(vb::CStr(item(2)));
    } else if (level == 1) {
        found = per ? lookup(gCol主科目残高, key(number(department) * 10000 + number(text)), item)
                    : lookup(gCol主科目, text, item);
        if (found) name->setText(vb::CStr(item(2)));
    } else if (level == 2) {
        const QString code = code4(fields_[size_t(from ? 7 : 10)]->Text()) + code4(text);
        found = !text.isEmpty() && (per ? lookup(gCol副科目残高, key(number(department + code)), item)
                                        : lookup(gCol副科目, code, item));
        if (found) name->setText(vb::CStr(item(1)));
    }
    const bool ordered = level != 2 || fields_[7]->Text() == fields_[10]->Text();
    if (found && ordered) {
        lumeno::SuperTB* other = fields_[size_t(partner)];
        const bool follow = other->Text().isEmpty() || (from ? number(other->Text()) < number(text)
                                                             : number(other->Text()) > number(text));
        if (follow) other->Text(text);
    }
    // The codes below a counter department or main account belong to the old one.
    for (int below = level + 1; below < 3; ++below) {
        fields_[size_t(6 + below + (from ? 0 : 3))]->Text(QString());
        names_[size_t(below * 2 + side)]->setText(QString());
    }
}

// A counter code that matches nothing keeps the focus until it is put right or emptied; a picker
// opened on it (Space) takes the focus all the same.
void frm帳面問い合わせ::counterLeft(int index) {
    const bool from = index < 9;
    const int level = (from ? index : index - 3) - 6;
    lumeno::SuperTB* field = fields_[size_t(index)];
    if (field->Text().isEmpty() || !names_[size_t(level * 2 + (from ? 0 : 1))]->text().isEmpty()) return;
    QTimer::singleShot(0, this, [this, field] {
        QWidget* now = QApplication::focusWidget();
        if (!now || !isAncestorOf(now) || field->isAncestorOf(now)) return;
        for (const forms::ComboBox* picker : combos_)
            if (picker && (picker == now || picker->isAncestorOf(now))) return;
        sfFocus(field);
    });
}

// The detail fields' own jumps: past the counter department when the run is not per department,
// back up from the counter main accounts, and on to the description from an empty main account;
// every other key moves by the Tag order.
void frm帳面問い合わせ::fieldOut(int index, int16_t& keyCode) {
    const bool perDepartment = options_[10]->Value() == 2;
    const bool empty = fields_[size_t(index)]->Text().isEmpty();
    const bool forward = keyCode == 39 || keyCode == 13;
    int target = -1;
    if (index == 4 && keyCode == 40) target = perDepartment ? 6 : 7;
    if (index == 5 && keyCode == 40) target = perDepartment ? 9 : 10;
    if (index == 9 && forward) target = 7;
    if (index == 7 && keyCode == 38) target = perDepartment ? 6 : 4;
    if ((index == 7 || index == 10) && keyCode == 40 && empty) target = 12;
    if (index == 10 && keyCode == 38) target = perDepartment ? 9 : 5;
    if (index == 10 && forward) target = 8;
    if (index == 11 && forward) target = 12;
    if (target < 0) {
        CursorIdou(*this, fields_[size_t(index)], keyCode);
        return;
    }
    sfFocus(fields_[size_t(target)]);
    keyCode = 0;
}

// ---- Pickers and the search dialog ---------------------------------------------------------------------

void frm帳面問い合わせ::fieldKeyDown(int index, int16_t& keyCode) {
    if (keyCode != 32) return;
    keyCode = 0;
    if (index == 1 || index == 2) return openSearch(index);
    if ((index >= 6 && index <= 12)) openPicker(index);
}

// Lays the list of the field's kind over the counter or description field, preselects the typed
// code (a counter main account of a department by department × 10000 + account) and drops it down.
void frm帳面問い合わせ::openPicker(int index) {
    const bool from = index < 9;
    const int level = index == 12 ? 3 : (from ? index : index - 3) - 6;
    forms::ComboBox* list = combos_[size_t(level == 0 ? 6 : level == 1 ? 7 : level == 2 ? 4 : 8)];
    list->clearItems();
    const QString department = fields_[size_t(from ? 6 : 9)]->Text();
    const bool per = g会社.部門設定 == 1 && options_[10]->Value() == 2 && !department.isEmpty();
    const QString main = fields_[size_t(from ? 7 : 10)]->Text();
    const auto add = [list](const QString& text, double data) {
        list->setItemData(list->addListItem(text), int32_t(data));
    };
    if (level == 0 && gCol部門) {
        for (const vb::Variant& e : *gCol部門) add(vb::CStr(e(3)), number(vb::CStr(e(0))));
    } else if (level == 1) {
        const vb::CollectionPtr& source = per ? gCol主科目残高 : gCol主科目;
        if (source)
            for (const vb::Variant& e : *source)
                if (!per || number(vb::CStr(e(15))) == number(department))
                    add(vb::CStr(e(3)), number(vb::CStr(per ? e(17) : e(1))));
    } else if (level == 2) {
        const vb::CollectionPtr& source = per ? gCol副科目残高 : gCol副科目;
        if (source)
            for (const vb::Variant& e : *source)
                if (number(vb::CStr(e(2))) == number(main) &&
                    (!per || number(vb::CStr(e(18))) == number(department)))
                    add(vb::CStr(e(5)), number(vb::CStr(e(6))));
    } else if (gCol摘要) {
        for (const vb::Variant& e : *gCol摘要) add(vb::CStr(e(1)), number(vb::CStr(e(0))));
    }
    if (list->listCount() == 0) return;
    const QString text = fields_[size_t(index)]->Text();
    double wanted = number(text);
    if (level == 1 && per) wanted += number(department) * 10000;
    if (level == 2) wanted = number(code4(main) + code4(text));
    list->setListIndex(0);
    if (number(text) > 0) sfSelectListFromData(list, wanted);
    list->move(fields_[size_t(index)]->pos());
    list->show();
    list->raise();
    選択先_ = index;
    sfFocus(list);
    if (level < 3) list->showPopup();
}

void frm帳面問い合わせ::pickerLeft(int combo) {
    // The list's own drop-down takes the focus for a moment: that is no leaving.
    if (QApplication::activePopupWidget()) return;
    forms::ComboBox* list = combos_[size_t(combo)];
    if (!list->isVisible()) return;
    list->hide();
    lumeno::SuperTB* target = fields_[size_t(選択先_)];
    if (list->listIndex() >= 0) {
        const int32_t data = list->itemData(list->listIndex());
        QString code;
        if (combo == 6 || combo == 8) code = QString::number(data);
        if (combo == 7) code = QString::number(data % 10000);
        if (combo == 4) code = QString::number(data % 10000);
        target->Text(code);
    }
    sfFocus(target);
}

// The search dialog for the basic main account or sub-account: the department's accounts in the 部門
// scope, every account otherwise.
void frm帳面問い合わせ::openSearch(int index) {
    const double department = options_[10]->Value() == 2 ? number(fields_[0]->Text()) : 0;
    const bool per = department > 0 && g会社.部門設定 == 1;
    auto rows = std::make_shared<vb::Collection>();
    const auto add = [&rows](const vb::Variant& no, const vb::Variant& name, const vb::Variant& id) {
        rows->add(
            vb::Variant(std::make_shared<C検索データタイプ>(vb::CStr(no), vb::CStr(name), vb::CLng(id))));
    };
    if (index == 1) {
        const vb::CollectionPtr& source = per ? gCol主科目残高 : gCol主科目;
        if (source)
            for (const vb::Variant& e : *source)
                if (!per || number(vb::CStr(e(15))) == department) add(e(1), e(2), e(0));
    } else {
        const double main = number(fields_[1]->Text());
        const vb::CollectionPtr& source = per ? gCol副科目残高 : gCol副科目;
        if (source)
            for (const vb::Variant& e : *source)
                if (number(vb::CStr(e(2))) == main && (!per || number(vb::CStr(e(18))) == department))
                    add(e(4), e(1), e(0));
    }
    if (search_) search_->unload();
    search_ = new frm検索;
    search_->setDestroyOnUnload(true);
    search_->setNameIME(4);
    search_->setFocusSet(2);
    search_->setColList(rows);
    search_->set検索対象(index == 1 ? QStringLiteral("主科目の順番借方")
                                    : QStringLiteral("副科目のコード借方"));
    search_->frm検索終了.connect([this](int32_t& id, QString& target) { searchDone(id, target); });
    search_->showForm();
}

frm検索* frm帳面問い合わせ::searchDialog() const { return search_; }

void frm帳面問い合わせ::searchDone(int32_t id, const QString& target) {
    if (id < 0) return;
    const bool main = target == u"主科目の順番借方";
    const vb::CollectionPtr& source = main ? gCol主科目 : gCol副科目;
    if (!source) return;
    for (const vb::Variant& e : *source) {
        if (vb::CLng(e(0)) != id) continue;
        fields_[main ? 1 : 2]->Text(vb::CStr(main ? e(1) : e(4)));
        sfFocus(fields_[main ? 1 : 2]);
        return;
    }
}
