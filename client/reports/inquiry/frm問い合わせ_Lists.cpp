// The account lists of the inquiry screen, from the open company's master lists: the main accounts
// (of the one chosen department when the scope is 部門), those with sub-accounts, and the sub-accounts
// of the main account chosen there. The consumption-tax suspense accounts are never offered.
#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/reports/inquiry/frm問い合わせ.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/ListBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

void add(forms::ListBox* list, const QString& text, int32_t data) {
    list->setItemData(list->addListItem(text), data);
}

}  // namespace

// The 順番 of the last selected department in list order, when the scope is one department.
std::optional<int32_t> frm問い合わせ::chosenDepartment() const {
    std::optional<int32_t> chosen;
    for (int i = 0; i < lists_[2]->count(); ++i)
        if (lists_[2]->item(i)->isSelected()) chosen = lists_[2]->itemData(i);
    return chosen;
}

void frm問い合わせ::fillMainAccounts(forms::ListBox* list, bool withSubAccounts) {
    list->clearItems();
    const bool oneDepartment = options_[10]->Value() == 2 && !グループ選択中_ && g会社.部門設定 == 1;
    const std::optional<int32_t> department = oneDepartment ? chosenDepartment() : std::nullopt;
    const vb::CollectionPtr& source = department ? gCol主科目残高 : gCol主科目;
    if (!source) return;
    for (const vb::Variant& item : *source) {
        if (ISシステム科目2(item(0))) continue;
        if (withSubAccounts && vb::CLng(item(4)) != 1) continue;
        if (department && vb::CLng(item(15)) != *department) continue;
        add(list, vb::CStr(item(3)), vb::CLng(item(department ? 17 : 1)));
    }
}

QString frm問い合わせ::主科目副科目なしListDataSet() {
    return vb::trap(QStringLiteral("主科目副科目なしListDataSet "), [&] {
        fillMainAccounts(lists_[0], false);
        return QString();
    });
}

QString frm問い合わせ::主科目副科目ありListDataSet() {
    return vb::trap(QStringLiteral("主科目副科目ありListDataSet "), [&] {
        fillMainAccounts(lists_[4], true);
        return QString();
    });
}

QString frm問い合わせ::副科目ListDataSet() {
    return vb::trap(QStringLiteral("副科目ListDataSet "), [&] {
        forms::ListBox* list = lists_[5];
        list->clearItems();
        int32_t account = 0;
        for (int i = 0; i < lists_[4]->count(); ++i)
            if (lists_[4]->item(i)->isSelected()) {
                account = lists_[4]->itemData(i);
                break;
            }
        const bool departments = options_[10]->Value() == 2 && g会社.部門設定 == 1;
        const std::optional<int32_t> department = departments ? chosenDepartment() : std::nullopt;
        if (departments) account %= 10000;
        const vb::CollectionPtr& source = department ? gCol副科目残高 : gCol副科目;
        if (source) {
            for (const vb::Variant& item : *source) {
                if (vb::CLng(item(2)) != account) continue;
                if (department && vb::CLng(item(18)) != *department) continue;
                add(list, vb::CStr(item(5)), vb::CLng(item(6)));
            }
        }
        // A main account with a single sub-account offers none.
        if (list->count() <= 1) list->clearItems();
        return QString();
    });
}

void frm問い合わせ::refillLists() {
    主科目副科目なしListDataSet();
    主科目副科目ありListDataSet();
    副科目ListDataSet();
}
