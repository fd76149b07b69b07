// The supplier screen's pickers behind the Space key and the lookups of its code fields.

#include "client/context/C検索データタイプ.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_コード検索.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/frm検索.h"
#include "client/payables/frm取引先.h"
#include "client/payables/frm郵便番号検索.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// The name the codes database gives a bank or branch code (`looked`: the look-up ran); a code it does
// not hold is said so in the name's place (the code may still be saved).
QString nameOfCode(const QString& code, bool looked, const QStringList& fields) {
    // A blank code, or a look-up that did not run, empties the label, so no "not registered" text
    // stands beside a field with nothing in it.
    if (!looked || code.trimmed().isEmpty()) return QString();
    // value(0) is empty for an empty list as well, so a look-up that ran but found nothing falls
    // through to the message; code 0999 then shows 「0999」は登録されていません.
    if (!fields.value(0).isEmpty()) return fields.value(0);
    return QStringLiteral("「") + code + QStringLiteral("」は登録されていません");
}

constexpr int16_t kSpace = 32;

// The kind text of the picker of each account field, from 17 to 31.
const char16_t* const kAccountKinds[15] = {u"支払科目部門",     u"支払科目主科目",     u"支払科目副科目",
                                           u"費用科目借方部門", u"費用科目借方主科目", u"費用科目借方副科目",
                                           u"費用科目貸方部門", u"費用科目貸方主科目", u"費用科目貸方副科目",
                                           u"収益科目借方部門", u"収益科目借方主科目", u"収益科目借方副科目",
                                           u"収益科目貸方部門", u"収益科目貸方主科目", u"収益科目貸方副科目"};

// 0 department, 1 main account, 2 sub-account.
int accountPart(int index) { return (index - 17) % 3; }

// The account field of a kind text; -1 for none.
int accountFieldOf(const QString& kind) {
    // The position in the table gives the field, so the order of the texts must follow the field
    // numbers: 費用科目借方主科目 is entry 4 and gives field 21.
    for (int k = 0; k < 15; ++k)
        if (kind == QString::fromUtf16(kAccountKinds[k])) return 17 + k;
    return -1;
}

vb::Variant searchRow(const QString& no, const QString& name, int32_t id) {
    return vb::Variant(std::make_shared<C検索データタイプ>(no, name, id));
}

// Rows of a master list: the number column, the name column and the ID column of each array.
vb::CollectionPtr listOf(const vb::CollectionPtr& source, int no, int name, int id,
                         const std::function<bool(const vb::Variant&)>& wanted) {
    // A missing master list gives an empty collection, not a null pointer. SuperTB1_KeyDown stops
    // only on null, so the picker still opens, with no rows.
    auto rows = std::make_shared<vb::Collection>();
    if (!source) return rows;
    for (const vb::Variant& row : *source) {
        if (!wanted(row)) continue;
        rows->add(searchRow(dfNullToStr(row(no)), dfNullToStr(row(name)), vb::CLng(dfNullToZero(row(id)))));
    }
    return rows;
}

bool any(const vb::Variant&) { return true; }

}  // namespace

QString frm取引先::sfSet部門検索Col(vb::CollectionPtr& list) {
    return vb::trap(QStringLiteral("sfSet部門検索Col "), [&]() -> QString {
        // SuperTB1_KeyDown compares this exact text to leave without a message, so the two must
        // change together. The list is not touched.
        if (g会社.部門設定 != 1) return QStringLiteral("部門設定エラー");
        // Column 0 serves as both the number shown and the ID, column 2 as the name.
        list = listOf(gCol部門, 0, 2, 0, any);
        return {};
    });
}

QString frm取引先::sfSet主科目検索Col(vb::CollectionPtr& list) {
    return vb::trap(QStringLiteral("sfSet主科目検索Col "), [&]() -> QString {
        list = listOf(gCol主科目, 1, 2, 1, any);
        return {};
    });
}

QString frm取引先::sfSet副科目検索Col(vb::CollectionPtr& list, int16_t mainAccount) {
    return vb::trap(QStringLiteral("sfSet副科目検索Col "), [&]() -> QString {
        // Without a main account the list stays unset and the result is still success. A field
        // text of 0.5 passes the caller's test but is cut to 0 in the cast and ends here.
        if (mainAccount <= 0) return {};
        // Column 2 of a sub-account row holds its main account, and only rows matching it are
        // kept; column 4 is both number and ID.
        list = listOf(gCol副科目, 4, 1, 4,
                      [&](const vb::Variant& row) { return vb::CLng(dfNullToZero(row(2))) == mainAccount; });
        return {};
    });
}

QString frm取引先::sfSet銀行名検索Col(vb::CollectionPtr& list) {
    return vb::trap(QStringLiteral("sfSet銀行名検索Col "), [&]() -> QString {
        auto rows = std::make_shared<vb::Collection>();
        if (gCol銀行名) {
            for (const vb::Variant& row : *gCol銀行名) {
                // Val drops leading zeros, so "0005" is listed as 5. The same number is the row's
                // ID, and frmKensaku_frm検索終了 puts the zeros back.
                const int32_t code = int32_t(vb::Val(dfNullToStr(row(2))));
                rows->add(searchRow(QString::number(code), dfNullToStr(row(0)), code));
            }
        }
        // The caller's list is replaced only once all rows are built, so an error on the way
        // leaves it as it was.
        list = rows;
        return {};
    });
}

// The bank code reaches the query as a quoted value, never as SQL text.
QString frm取引先::sfSet銀行支店名検索Col(vb::CollectionPtr& list, const QString& bankCode) {
    const QString name = QStringLiteral("sfSet銀行支店名検索Col ");
    return vb::trap(name, [&]() -> QString {
        if (bankCode.isEmpty()) return {};
        auto branches = std::make_shared<ado::Recordset>();
        // The inner join returns branches only for a bank that is itself in T_銀行コード; they come in
        // order of their reading, not of their code.
        const QString sql =
            QStringLiteral(
                "SELECT  T_支店コード.* FROM T_銀行コード INNER JOIN T_支店コード ON T_銀行コード.コード = "
                "T_支店コード.銀行コード WHERE T_銀行コード.コード=") +
            dfSQLValue(vb::Variant(bankCode)) + QStringLiteral(" ORDER BY T_支店コード.フリガナ;");
        // The failure text of the open call comes first and this method's own entry is appended,
        // so the message shows the chain of calls from the inside out.
        if (const QString failed = sfOpenRecordsetBySQL(gCodeConnection, vb::Variant(branches), 1, 0, sql);
            !failed.isEmpty())
            return failed + QStringLiteral(" | ") +
                   dfSemCreate(name, -1, QStringLiteral("sfOpenRecordsetBySQL の呼び出しでエラー"),
                               QString());
        auto rows = std::make_shared<vb::Collection>();
        for (; !branches->eof(); branches->moveNext()) {
            const int32_t code = int32_t(vb::Val(dfNullToStr(branches->value(QStringLiteral("支店コード")))));
            rows->add(searchRow(QString::number(code), dfNullToStr(branches->value(QStringLiteral("支店名"))),
                                code));
        }
        branches->close();
        list = rows;
        return {};
    });
}

void frm取引先::SuperTB1_KeyDown(int index, int16_t& keyCode, int16_t&) {
    // Space is the key of a picker in the code fields only; names and addresses take it as typed.
    const bool pickerField = index == 5 || index == 9 || index == 10 || (index >= 17 && index <= 31);
    if (keyCode != kSpace || !pickerField) return;
    // The key code is cleared before the tests below, so the Space is taken from a code field even
    // when no picker opens, for example when the bank code is empty.
    keyCode = 0;
    vb::CollectionPtr list;
    QString failed;
    QString builder;
    QString kind;
    if (index == 5) {
        // The postcode has its own window and needs no list; frmYubin_frm検索終了 takes its result and
        // clears postalOpen_.
        postal_->showForm();
        postalOpen_ = true;
        return;
    }
    if (index == 9) {
        builder = QStringLiteral("sfSet銀行名検索Col");
        kind = QStringLiteral("銀行名");
        failed = sfSet銀行名検索Col(list);
    } else if (index == 10) {
        if (fields_[9]->Text().isEmpty()) return;
        builder = QStringLiteral("sfSet銀行支店名検索Col");
        kind = QStringLiteral("銀行支店名");
        failed = sfSet銀行支店名検索Col(list, fields_[9]->Text());
    } else if (index >= 17 && index <= 31) {
        // Fields 17 to 31 are five groups of department, main account and sub-account. Field 22 is
        // table entry 5 and part 2, the sub-account of 費用科目借方.
        kind = QString::fromUtf16(kAccountKinds[index - 17]);
        switch (accountPart(index)) {
            case 0:
                builder = QStringLiteral("sfSet部門検索Col");
                failed = sfSet部門検索Col(list);
                if (failed == u"部門設定エラー") return;
                break;
            case 1:
                builder = QStringLiteral("sfSet主科目検索Col");
                failed = sfSet主科目検索Col(list);
                break;
            default: {
                const double main = vb::Val(fields_[index - 1]->Text());
                // The main account is the field just before the sub-account, so 22 reads 21. The
                // upper bound keeps the cast to int16_t in range; 40000 would not fit.
                if (main <= 0 || main > 32767) return;
                builder = QStringLiteral("sfSet副科目検索Col");
                failed = sfSet副科目検索Col(list, int16_t(main));
                break;
            }
        }
    }
    if (!failed.isEmpty()) {
        forms::msgBox(failed + QStringLiteral(" | SuperTB1_KeyDown ") + builder,
                      forms::mb::OKOnly | forms::mb::Exclamation);
        return;
    }
    if (!list) return;
    search_->setNameIME(4);
    search_->setFocusSet(2);
    openPicker(list, kind);
}

void frm取引先::openPicker(const vb::CollectionPtr& list, const QString& kind) {
    // List and kind are set before the window is shown. The kind must be one of the texts
    // frmKensaku_frm検索終了 compares, or the chosen row changes nothing.
    search_->setColList(list);
    search_->set検索対象(kind);
    search_->showForm();
    searching_ = true;
}

void frm取引先::frmKensaku_frm検索終了(int32_t id, const QString& kind) {
    forms::setMousePointer(forms::pointer::Hourglass);
    // With -1 no field changes, but the flag and the mouse pointer are still reset below.
    if (id != -1) {
        if (kind == u"取引先") {
            display(QStringLiteral("GoToZero"), id, 3);
            updateButtons();
        } else if (kind == u"銀行名") {
            // The stored form is padded to four digits here and to three for a branch: 5 becomes
            // 0005, branch 7 becomes 007. Account numbers get no padding.
            fields_[9]->Text(vb::Format(id, QStringLiteral("0000")));
        } else if (kind == u"銀行支店名") {
            fields_[10]->Text(vb::Format(id, QStringLiteral("000")));
        } else if (const int field = accountFieldOf(kind); field >= 0) {
            fields_[field]->Text(QString::number(id));
        }
    }
    searching_ = false;
    forms::setMousePointer(forms::pointer::Default);
}

void frm取引先::frmYubin_frm検索終了(int32_t result, const QString& postcode) {
    if (result != -1) {
        fields_[5]->Text(postcode);
        fieldChanged(5);
    }
    postalOpen_ = false;
}

// The postcode fills the address fields still empty; the bank and branch codes show their names,
// also while a record is displayed.
void frm取引先::fieldChanged(int index) {
    vb::trapValue(false, [&] {
        // displayed_ is false while a record is being displayed, so loading a partner does not
        // alter its stored address through the postcode.
        if (index == 5 && displayed_) {
            QStringList place;
            if (!sf郵便番号検索(fields_[5]->Text(), place)) {
                fields_[6]->Text(QString());
                fields_[7]->Text(QString());
                return true;
            }
            // The first three parts are joined into field 6 and the fourth goes to field 7. Each
            // field is tested by itself, so text in one survives while the other is filled.
            if (fields_[6]->Text().isEmpty())
                fields_[6]->Text(place.value(0) + place.value(1) + place.value(2));
            if (fields_[7]->Text().isEmpty()) fields_[7]->Text(place.value(3));
        } else if (index == 9) {
            QStringList bank;
            const bool found = sf銀行名検索(fields_[9]->Text(), bank);
            bankName_->setText(nameOfCode(fields_[9]->Text(), found, bank));
        } else if (index == 10) {
            QStringList branch;
            // The bank code goes along with the branch code, since a branch code identifies a
            // branch only within its bank.
            const bool found = sf支店名検索(fields_[9]->Text(), fields_[10]->Text(), branch);
            branchName_->setText(nameOfCode(fields_[10]->Text(), found, branch));
        }
        return true;
    });
}
