/*
 * Loads, edits and saves one main account together with its sub-accounts, and serves the account
 * list, the index of numbers and the tax categories beside it. Four proxies hold one data set
 * each, created on first use and reloaded on later calls. sf勘定科目表示 loads an account, numbers its
 * rows and keeps the header's tax settings as defaults for new rows; the row methods then work on
 * the same recordset. sfDatasetSave first compares the file with the snapshot taken at loading,
 * then checks and writes. sfSetDBPath has to come before all of these. Failures come back as text.
 */
#include "client/accounts/CB勘定科目の登録.h"

#include <QSet>
#include <algorithm>

#include "Proxy/CProxy.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// The proxy reports a load without records by this text. It has to match exactly, since the
// loaders below compare it to tell an empty result from an error.
const QString kEmpty = QStringLiteral("Recordset is Empty");
const QString kTable = QStringLiteral("T_主科目");

// The password is taken once, when the proxy is built, so gDBPassword has to be set before an
// object of this class is made.
std::shared_ptr<IProxy> newProxy() {
    auto proxy = std::make_shared<CProxy>();
    proxy->setBrelmarPassword(gDBPassword);
    return proxy;
}

// The proxy takes detail statements and key names as arrays. This class has one detail set, the
// sub-accounts at index 0, so one entry is enough.
vb::Variant oneText(const QString& text) { return vb::Array::of({vb::Variant(text)}); }

// A number as SQL: a whole number, so that nothing but digits reaches the statement.
QString numberLiteral(const vb::Variant& number) {
    // A blank number becomes NULL. A comparison with NULL is true for no row, so the statement
    // stays valid and finds nothing.
    if (number.isNull() || number.isEmpty() || vb::CStr(number).trimmed().isEmpty())
        return QStringLiteral("NULL");
    return QString::number(vb::CLng(number));
}

// Highest 小科目分類 that may be shown, depending on the company's 業種区分. listSQL spells out the 38
// itself, so a change here has to be made there too.
int32_t limit() { return g会社.業種区分 == 1 ? 43 : 38; }

const QString kHeaderFields = QStringLiteral(
    "T_主科目.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.小科目分類, "
    "T_科目分類.小科目分類名, "
    "T_科目分類.部, T_主科目.借方税区分, T_主科目.貸方税区分, T_主科目.税処理, T_主科目.端数計算, "
    "T_主科目.副科目設定, T_主科目.期首残高, T_主科目.期末残高, T_主科目.会計事務所コード, "
    "T_主科目.副科目集計, "
    "T_主科目.副科目表示, T_主科目.借方欄名, T_主科目.貸方欄名, T_主科目.貸借区分, T_主科目.事業区分 ");
// The LEFT JOIN alone would keep accounts without a matching category, but headerSQL tests
// T_科目分類.小科目分類 against the limit, and a null there fails the test. Such accounts are not found.
const QString kHeaderFrom =
    QStringLiteral("FROM T_主科目 LEFT JOIN T_科目分類 ON T_主科目.小科目分類 = T_科目分類.小科目分類 ");

// Builds the statement for one account. With the numbers 100, 121 and 301 and the current number
// 121, 次 takes the first larger one, 301, while 前 sorts downwards and takes 100. TOP 1 without the
// matching order would give an arbitrary neighbour. A mode other than the four named ones looks
// for exactly the given number.
QString headerSQL(const QString& mode, const vb::Variant& number) {
    const QString L = QString::number(limit());
    const QString top = QStringLiteral("SELECT TOP 1 ") + kHeaderFields + kHeaderFrom;
    if (mode == QStringLiteral("先頭"))
        return top + QStringLiteral("Where (((T_科目分類.小科目分類) <= ") + L +
               QStringLiteral(")) ORDER BY T_主科目.主科目の順番;");
    if (mode == QStringLiteral("最後"))
        return top + QStringLiteral("Where (((T_科目分類.小科目分類) <= ") + L +
               QStringLiteral(")) ORDER BY T_主科目.主科目の順番 DESC;");
    const QString N = numberLiteral(number);
    if (mode == QStringLiteral("次"))
        return top + QStringLiteral("Where (((T_主科目.主科目の順番) > ") + N +
               QStringLiteral(") And ((T_科目分類.小科目分類) <= ") + L +
               QStringLiteral(")) ORDER BY T_主科目.主科目の順番;");
    if (mode == QStringLiteral("前"))
        return top + QStringLiteral("Where (((T_主科目.主科目の順番) < ") + N +
               QStringLiteral(") And ((T_科目分類.小科目分類) <= ") + L +
               QStringLiteral(")) ORDER BY T_主科目.主科目の順番 DESC;");
    return QStringLiteral("SELECT ") + kHeaderFields + kHeaderFrom +
           QStringLiteral("WHERE (((T_主科目.主科目の順番)=") + N +
           QStringLiteral(") AND ((T_科目分類.小科目分類)<=") + L + QStringLiteral("));");
}

// The key goes into the text as it stands: a number, or the placeholder @1 for the proxy. The tax
// categories are joined twice because the debit and the credit side each need a name, and the
// outer joins keep sub-accounts without a category. The column order matters: other methods read
// 順番 as column 0 and コード as column 1.
QString detailSQL(const QString& key) {
    return QStringLiteral(
               "SELECT T_副科目.順番, T_副科目.コード, T_副科目.主副コード, T_副科目.副科目名, "
               "T_副科目.借方税区分, "
               "T_副科目.貸方税区分, T_副科目.税処理, T_副科目.端数計算, T_副科目.事業区分, "
               "T_副科目.主科目ID, "
               "T_副科目.副科目ID, T_税区分.税区分名 AS 借方税区分名, T_税区分_1.税区分名 AS 貸方税区分名 "
               "FROM (T_税区分 RIGHT JOIN T_副科目 ON T_税区分.ID = T_副科目.借方税区分) LEFT JOIN T_税区分 "
               "AS "
               "T_税区分_1 ON T_副科目.貸方税区分 = T_税区分_1.ID Where (((T_副科目.主科目ID) = ") +
           key + QStringLiteral(")) ORDER BY T_副科目.コード;");
}

// sf科目一覧表示 cuts this text at ORDER BY and removes the WHERE part by its exact wording, so a change
// of spelling or spacing here has to be repeated there.
QString listSQL() {
    const QString head = QStringLiteral(
        "SELECT T_主科目.主科目の順番, T_主科目.主科目名, [主科目の順番] & \" \" & [主科目名] AS 主科目表示, "
        "T_科目分類.小科目分類名 as 分類 FROM T_科目分類 RIGHT JOIN T_主科目 ON T_科目分類.小科目分類 = "
        "T_主科目.小科目分類 ");
    if (g会社.業種区分 == 1) return head + QStringLiteral("ORDER BY T_主科目.主科目の順番;");
    return head + QStringLiteral("WHERE T_主科目.小科目分類<= 38 ORDER BY T_主科目.主科目の順番;");
}

// df番号使用中 reads these columns by position, the ID first and the number second. There is no
// category limit, so the number of an account that the list leaves out still counts as taken.
const QString kNumberSQL =
    QStringLiteral("SELECT T_主科目.主科目ID as ID, T_主科目.主科目の順番 as 順番 FROM T_主科目;");

// Characters a sub-account name may not hold: blanks, quotation marks and commas, half and full
// width.
bool hasInvalidChars(const QString& text) {
    static const QString refused = QStringLiteral(" \"',　，\u2019\u201D");
    for (QChar c : text)
        if (refused.contains(c)) return true;
    return false;
}

bool isBlank(const vb::Variant& v) { return v.isNull() || v.isEmpty() || vb::CStr(v).isEmpty(); }

// A blank code reads as 0, which sfInspect_保存 takes to mean that no code has been given yet.
int32_t codeOf(const vb::Variant& v) { return isBlank(v) ? 0 : vb::CLng(v); }

}  // namespace

CB勘定科目の登録::CB勘定科目の登録()
    : Proxy勘定科目(newProxy()), Proxy科目一覧(newProxy()), Proxy番号(newProxy()), ProxyAll(newProxy()) {}

CB勘定科目の登録::~CB勘定科目の登録() = default;

std::shared_ptr<ado::Recordset> CB勘定科目の登録::header() const { return Proxy勘定科目->rstHeader(); }
std::shared_ptr<ado::Recordset> CB勘定科目の登録::rows() const { return Proxy勘定科目->rstSub(0); }

// The path is kept because storedAccount opens the file by itself, apart from the proxies. The
// loop stops at the first proxy that fails and names it in the error; those before it already have
// the new path.
QString CB勘定科目の登録::sfSetDBPath(int16_t mdbOrSql, const QString& path) {
    mPath = path;
    const std::pair<IProxy*, const char16_t*> proxies[] = {{Proxy勘定科目.get(), u"Proxy勘定科目"},
                                                           {Proxy科目一覧.get(), u"Proxy科目一覧"},
                                                           {Proxy番号.get(), u"Proxy番号"},
                                                           {ProxyAll.get(), u"ProxyAll"}};
    for (const auto& [proxy, name] : proxies) {
        if (!proxy->sfSetDBPath(mdbOrSql, path).isEmpty())
            return dfSemCreate(QStringLiteral("sfSetDBPath "), -1,
                               QString::fromUtf16(name) + QStringLiteral(".sfSetDBPath Err"), QString());
    }
    return {};
}

// Gives the rows the numbers 1, 2, 3 and so on in loaded order, then sorts by them and goes to the
// first row. Sub-accounts with the codes 5, 10 and 20 get 順番 1, 2 and 3, whatever 順番 was stored.
void CB勘定科目の登録::renumber() {
    // A clone shows the rows in the order they were loaded (by コード), whatever sort an earlier show
    // left on the rows themselves.
    const auto loaded = rows()->clone();
    for (int32_t i = 0; i < loaded->recordCount(); ++i) {
        // Positions in a recordset count from 1. A clone shares its data with the original, so the
        // numbers written here show up in the rows themselves.
        loaded->setAbsolutePosition(i + 1);
        loaded->setValue(QStringLiteral("順番"), i + 1);
        loaded->update();
    }
    Proxy勘定科目->sf明細Sort(0, QStringLiteral("順番 ASC"));
    const auto sub = rows();
    if (sub->recordCount() > 0) sub->moveFirst();
}

// Shows the account that the mode and number select. When none is found it returns kEmpty and sets
// the count to 0, but the snapshot and the row defaults keep the values of the account shown
// before.
QString CB勘定科目の登録::sf勘定科目表示(const QString& mode, const vb::Variant& number) {
    const QString name = QStringLiteral("sf勘定科目表示 ");
    return vb::trap(name, [&]() -> QString {
        const QString headSQL = headerSQL(mode, number);
        // Runs until it has succeeded once. The flag is set only after both calls, so a failure
        // halfway is tried again at the next display.
        if (!m勘定科目Created) {
            Proxy勘定科目->sfSetType(enumHS);
            int16_t no = 0;
            QString r =
                Proxy勘定科目->sfDataSetCriate(headSQL, oneText(detailSQL(u"0"_qs)), no, vb::Array::of({}));
            if (!r.isEmpty())
                return chainError(r, name, -1,
                                  QStringLiteral("Proxy勘定科目.sfDataSetCriateの呼び出しでエラー"));
            r = Proxy勘定科目->sfSetIDName(oneText(u"主科目ID"_qs), oneText(u"主科目ID"_qs),
                                           oneText(u"副科目ID"_qs), 0);
            if (!r.isEmpty())
                return chainError(r, name, -2, QStringLiteral("Proxy勘定科目.sfSetIDNameの呼び出しでエラー"));
            m勘定科目Created = true;
        }
        vb::Variant subs = oneText(detailSQL(u"@1"_qs));
        QString r = Proxy勘定科目->sfDataSetLoad(headSQL, subs, vb::Variant::missing(), 0);
        if (r == kEmpty) {
            mデータ件数 = 0;
            return kEmpty;
        }
        if (!r.isEmpty())
            return chainError(r, name, -3, QStringLiteral("Proxy勘定科目.sfDataSetLoadの呼び出しでエラー"));
        mデータ件数 = 1;
        // Taken from the file and not from the recordset: renumber changes 順番 in the rows, which
        // would later look like a change by another program.
        mLoaded = storedAccount();
        if (mHost) {
            r = mHost->sfDatasetShow(header(), kTable);
            if (!r.isEmpty())
                return chainError(r, name, -7, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
        }
        renumber();
        const auto head = header();
        // A null setting becomes 0. writeDefaults and sfInspect明細Combo hand these values to the
        // sub-account rows.
        frm借方税区分 = dfNullToLong(head->value(u"借方税区分"_qs));
        frm貸方税区分 = dfNullToLong(head->value(u"貸方税区分"_qs));
        frm税処理 = static_cast<int16_t>(dfNullToLong(head->value(u"税処理"_qs)));
        frm端数計算 = static_cast<int16_t>(dfNullToLong(head->value(u"端数計算"_qs)));
        frm事業区分 = static_cast<int16_t>(dfNullToLong(head->value(u"事業区分"_qs)));
        if (mHost) mHost->refreshRows();
        return QString();
    });
}

QString CB勘定科目の登録::sf科目一覧表示() {
    const QString name = QStringLiteral("sf科目一覧表示 ");
    return vb::trap(name, [&]() -> QString {
        if (!m一覧Created) {
            Proxy科目一覧->sfSetType(enumAll);
            int16_t no = 0;
            QString structure = listSQL();
            // Turns the list statement into one that only describes the columns. "WHERE
            // T_主科目.小科目分類<= 38 ORDER BY ..." loses both parts and gets the condition 主科目ID = 0
            // instead. If the old filter stayed, the statement would have two WHERE clauses and
            // fail.
            structure = structure.left(structure.indexOf(QStringLiteral("ORDER BY")))
                            .replace(QStringLiteral("WHERE T_主科目.小科目分類<= 38 "), QString()) +
                        QStringLiteral("Where (((T_主科目.主科目ID) = 0)) ORDER BY T_主科目.主科目の順番;");
            const QString r =
                Proxy科目一覧->sfDataSetCriate(vb::Variant::null(), structure, no, vb::Array::of({}));
            if (!r.isEmpty())
                return chainError(r, name, -1,
                                  QStringLiteral("Proxy科目一覧.sfDataSetCriateの呼び出しでエラー"));
            m一覧Created = true;
        }
        vb::Variant sql = listSQL();
        QString r = Proxy科目一覧->sfDataSetLoad(vb::Variant::null(), sql, vb::Variant::missing(), 0);
        // An empty list goes back to the caller before showList, so the host is not asked to show
        // anything.
        if (r == kEmpty) return r;
        if (!r.isEmpty())
            return chainError(r, name, -3, QStringLiteral("Proxy科目一覧.sfDataSetLoadの呼び出しでエラー"));
        if (mHost) {
            r = mHost->showList(Proxy科目一覧->rstSub(0));
            if (!r.isEmpty())
                return chainError(r, name, -7, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
        }
        return QString();
    });
}

// Loads the numbers that df番号使用中 searches. Saving or deleting an account does not reload them, so
// this has to be called again before numbers are checked after such a change.
QString CB勘定科目の登録::sfSet番号Rst() {
    const QString name = QStringLiteral("sfSet番号Rst ");
    return vb::trap(name, [&]() -> QString {
        if (!m番号Created) {
            Proxy番号->sfSetType(enumAll);
            int16_t no = 0;
            const QString r =
                Proxy番号->sfDataSetCriate(vb::Variant::null(), kNumberSQL, no, vb::Array::of({}));
            if (!r.isEmpty())
                return chainError(r, name, -1, QStringLiteral("Proxy番号.sfDataSetCriateの呼び出しでエラー"));
            m番号Created = true;
        }
        vb::Variant sql = kNumberSQL;
        const QString r = Proxy番号->sfDataSetLoad(vb::Variant::null(), sql, vb::Variant::missing(), 0);
        if (r == kEmpty || r.isEmpty()) return r;
        return chainError(r, name, -3, QStringLiteral("Proxy番号.sfDataSetLoadの呼び出しでエラー"));
    });
}

// Tells whether another account has the number. With account 5 holding number 121, asking for 121
// gives false for ID 5 and true for ID 7. A blank ID, as for a new account, counts as 0. Until
// sfSet番号Rst has created the index the answer is false.
bool CB勘定科目の登録::df番号使用中(int32_t number, const vb::Variant& id) const {
    if (!m番号Created) return false;
    const auto index = Proxy番号->rstSub(0);
    const int32_t own = isBlank(id) ? 0 : vb::CLng(id);
    for (int32_t i = 0; i < index->recordCount(); ++i) {
        if (codeOf(index->valueAt(i, 1)) == number && codeOf(index->valueAt(i, 0)) != own) return true;
    }
    return false;
}

// Writes to the row the recordset stands on, so the caller has to move to the right row first.
void CB勘定科目の登録::writeDefaults(const std::shared_ptr<ado::Recordset>& row) const {
    row->setValue(u"借方税区分"_qs, frm借方税区分);
    row->setValue(u"借方税区分名"_qs, frm借方税区分名);
    row->setValue(u"貸方税区分"_qs, frm貸方税区分);
    row->setValue(u"貸方税区分名"_qs, frm貸方税区分名);
    row->setValue(u"税処理"_qs, frm税処理);
    row->setValue(u"端数計算"_qs, frm端数計算);
    row->setValue(u"事業区分"_qs, frm事業区分);
    row->update();
}

// Clears the rows and the host for a new account. The row that remains gets the current defaults,
// which sf勘定科目表示 took from the account shown last unless they were set since; they are not reset
// here.
QString CB勘定科目の登録::sfSet白紙() {
    const QString name = QStringLiteral("sfSet白紙 ");
    return vb::trap(name, [&]() -> QString {
        QString r = Proxy勘定科目->sfAllRstDelete(vb::Variant(rows()), true);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy勘定科目.sfAllRstDeleteの呼び出しでエラー"));
        if (mHost) {
            r = mHost->sfSet白紙();
            if (!r.isEmpty())
                return chainError(r, name, -2, QStringLiteral("Display.sfSet白紙の呼び出しでエラー"));
        }
        const auto sub = rows();
        if (sub->recordCount() > 0) {
            sub->moveFirst();
            writeDefaults(sub);
        }
        return QString();
    });
}

// Prepares the rows for saving as well as checking them: it fills in missing codes and builds
// 主副コード. A finding is put into check, with code 1 for a bad name and 3 for a duplicate code, while
// the returned text is used only for an error that was trapped. With 副科目設定 2 there are no
// sub-accounts to look at.
QString CB勘定科目の登録::sfInspect_保存(int16_t 副科目設定, int32_t number, SaveCheck& check) {
    return vb::trap(QStringLiteral("sfInspect_保存 "), [&]() -> QString {
        check = SaveCheck{};
        if (副科目設定 == 2) return QString();
        const auto sub = rows();
        const int32_t count = sub->recordCount();
        int32_t largest = 0;
        // The largest code is sought over all rows before any is given out, so a new code cannot
        // meet one further down. The codes 3, blank, 7, blank become 3, 8, 7, 9.
        for (int32_t i = 0; i < count; ++i) largest = std::max(largest, codeOf(sub->valueAt(i, 1)));
        for (int32_t i = 0; i < count; ++i) {
            sub->setAbsolutePosition(i + 1);
            const QString text =
                isBlank(sub->value(u"副科目名"_qs)) ? QString() : vb::CStr(sub->value(u"副科目名"_qs));
            if (text.isEmpty() || hasInvalidChars(text)) {
                check.code = 1;
                check.name = text;
                break;
            }
            if (codeOf(sub->value(u"コード"_qs)) == 0) sub->setValue(u"コード"_qs, ++largest);
            // Two numbers padded to four digits: account 121 with sub-account 5 gives 01210005. It
            // follows the account number, so it is built anew at each save.
            sub->setValue(u"主副コード"_qs, vb::Format(number, u"0000"_qs) +
                                                vb::Format(codeOf(sub->value(u"コード"_qs)), u"0000"_qs));
            sub->update();
        }
        // A duplicate code wins over a bad name: the codes are compared in every case.
        QSet<int32_t> seen;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t code = codeOf(sub->valueAt(i, 1));
            if (seen.contains(code)) {
                check.code = 3;
                check.duplicate = code;
                break;
            }
            seen.insert(code);
        }
        if (count > 0) sub->moveFirst();
        return QString();
    });
}

// Each step depends on the one before: the comparison with the file, the host's input into the
// header, the checks of number and sub-accounts, and the write last. What the user can put right
// comes back as a plain sentence, other failures through chainError with the name of the call.
// 副科目設定 2 means an account without sub-accounts.
QString CB勘定科目の登録::sfDatasetSave(const QString& 新規編集, int16_t 副科目設定) {
    const QString name = QStringLiteral("sfDatasetSave ");
    return vb::trap(name, [&]() -> QString {
        // Saved over a change another program made since the account was shown, the older copy would
        // undo that change without a word.
        if (新規編集 == u"編集" && !storedAsLoaded())
            return QStringLiteral("他で変更されています。表示し直してから編集して下さい");
        const auto head = header();
        // A new account may have no header record yet, and the host needs one to write its fields
        // into.
        if (head->recordCount() == 0) head->addNew();
        head->moveFirst();
        QString r;
        if (mHost) {
            r = mHost->sfSetDataToFieldFromControl(*Proxy勘定科目, kTable);
            if (!r.isEmpty())
                return chainError(r, name, -2,
                                  QStringLiteral("Proxy.sfSetDataToFieldFromControlの呼び出しでエラー"));
        }
        const vb::Variant typed = head->value(u"主科目の順番"_qs);
        // A blank number counts as 0 and falls to the lower limit. The limits are tested before
        // the cast, so the value fits the integer by then, and the last comparison refuses
        // fractions: 12.5 differs from 12.
        const double number = isBlank(typed) ? 0 : vb::Val(vb::CStr(typed));
        if (number < k最小番号 || number > k最大番号 || number != static_cast<int32_t>(number))
            return QStringLiteral("科目番号は 1 から 9999 までの数字で入力してください");
        SaveCheck check;
        if (!sfInspect_保存(副科目設定, static_cast<int32_t>(number), check).isEmpty())
            return QStringLiteral("保存できません");
        if (check.code == 3)
            return QStringLiteral("コード") + QString::number(check.duplicate) + u" が重複しています"_qs;
        if (副科目設定 == 1 && check.code == 1)
            return check.name + QStringLiteral("  副科目名が不正または空です");
        if (副科目設定 == 2) {
            r = Proxy勘定科目->sfAllRstDelete(vb::Variant(rows()), true);
            if (!r.isEmpty())
                return chainError(r, name, -1,
                                  QStringLiteral("Proxy勘定科目.sfAllRstDeleteの呼び出しでエラー"));
        }
        // Names the keys for the save: the ID of the main account, the field that links the rows
        // to it, and the ID of the sub-account.
        r = Proxy勘定科目->sfSetIDName(oneText(u"主科目ID"_qs), oneText(u"主科目ID"_qs),
                                       oneText(u"副科目ID"_qs), 0);
        if (!r.isEmpty())
            return chainError(r, name, -2, QStringLiteral("Proxy.sfSetIDNameの呼び出しでエラー"));
        Proxy勘定科目->setAutoNumberIsMyAutoNumber(true);
        r = Proxy勘定科目->sfSetAutoFieldName(oneText(u"主科目ID"_qs), oneText(u"副科目ID"_qs), 0);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfSetAutoFieldNameの呼び出しでエラー"));
        QString mode = 新規編集;
        // Without sub-accounts only the header is written: the stored sub-accounts, to which journal
        // lines may refer, stay as they are.
        r = Proxy勘定科目->sfDataSetSave(kTable, vb::Array::of({u"T_副科目"_qs}), vb::Array::of({0}), mode,
                                         u""_qs, vb::Array::of({副科目設定 == 2}));
        if (!r.isEmpty()) {
            // The proxy returns errors as text, so the number is looked for inside it. A failure
            // that carries it is reported as an account number already in use.
            if (r.contains(QStringLiteral("-2147467259"))) return QStringLiteral("番号が重複しています");
            return chainError(r, name, -3, QStringLiteral("Proxy.sfDatasetSaveの呼び出しでエラー"));
        }
        g科目変更フラグ = true;
        // The snapshot is renewed after the write. Otherwise the next save of the same account
        // would take this one for a change by another program.
        mLoaded = storedAccount();
        return showSaved(u"sfDatasetSave"_qs);
    });
}

// Reads the account from the file over a connection of its own: first the main account's row, then
// its sub-accounts. They are ordered by ID because storedAsLoaded compares row by row. For a
// header without an ID the result is empty.
std::vector<std::vector<vb::Variant>> CB勘定科目の登録::storedAccount() const {
    std::vector<std::vector<vb::Variant>> rows;
    const QString id = numberLiteral(header()->value(u"主科目ID"_qs));
    jet::Database company = jet::Database::open(mPath, gDBPassword);
    for (const QString& sql :
         {u"SELECT * FROM T_主科目 WHERE 主科目ID = "_qs + id,
          u"SELECT * FROM T_副科目 WHERE 主科目ID = "_qs + id + u" ORDER BY 副科目ID"_qs}) {
        jet::Query q = company.query(sql);
        while (q.next()) {
            std::vector<vb::Variant>& row = rows.emplace_back();
            // The 編集中 mark is left out, since it changes when editing begins and ends without the
            // account itself having changed.
            for (int c = 0; c < q.columnCount(); ++c)
                if (q.columnName(c) != u"編集中") row.push_back(q.value(c));
        }
    }
    return rows;
}

// Both ends are passed to the comparison, so a different number of rows is a difference too: a
// main account loaded with two sub-accounts is three rows, and a third sub-account added elsewhere
// makes four. An account deleted meanwhile differs in the same way.
bool CB勘定科目の登録::storedAsLoaded() const {
    const std::vector<std::vector<vb::Variant>> stored = storedAccount();
    return std::equal(stored.begin(), stored.end(), mLoaded.begin(), mLoaded.end(),
                      [](const std::vector<vb::Variant>& a, const std::vector<vb::Variant>& b) {
                          return std::equal(
                              a.begin(), a.end(), b.begin(), b.end(),
                              [](const vb::Variant& x, const vb::Variant& y) { return x.identical(y); });
                      });
}

// Unlike a fresh display this does not call renumber, so the rows keep the order they were saved
// in.
QString CB勘定科目の登録::showSaved(const QString& name) {
    if (mHost) {
        const QString r = mHost->sfDatasetShow(header(), kTable);
        if (!r.isEmpty())
            return chainError(r, name, -7, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
    }
    Proxy勘定科目->sf明細Sort(0, QStringLiteral("順番 ASC"));
    if (mHost) mHost->refreshRows();
    return QString();
}

// Takes the rows back from the proxy's 一次 data and numbers them again. The snapshot is left alone,
// so a later save is still compared with the file as it was when the account was loaded or last
// saved.
QString CB勘定科目の登録::sfDatasetUndo() {
    const QString name = QStringLiteral("sfDatasetUndo ");
    return vb::trap(name, [&]() -> QString {
        const QString r =
            Proxy勘定科目->sfDataSetFrom一次(vb::Variant::missing(), oneText(detailSQL(u"0"_qs)), 0);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        if (mHost) {
            const QString shown = mHost->sfDatasetShow(header(), kTable);
            if (!shown.isEmpty())
                return chainError(shown, name, -7, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
        }
        renumber();
        if (mHost) mHost->refreshRows();
        return QString();
    });
}

// Deletes the sub-accounts first and the main account after them, within one transaction, because
// the sub-accounts refer to it. Whether journal lines use the account is not asked here;
// dfInspect_主科目削除 answers that beforehand. A blank ID becomes NULL and matches no row.
QString CB勘定科目の登録::sfDatasetDelete(const vb::Variant& 主科目ID) {
    const QString name = QStringLiteral("sfDatasetDelete ");
    const QString failure = vb::trap(name, [&]() -> QString {
        const QString id = numberLiteral(主科目ID);
        QString r = Proxy勘定科目->sfExecuteTransOn();
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfExecuteTransOn の呼び出しでエラー"));
        r = Proxy勘定科目->sfExecuteTrans(
            u"DELETE T_副科目.* From T_副科目 WHERE ((([T_副科目].[主科目ID])="_qs + id + u"));"_qs);
        if (r.isEmpty())
            r = Proxy勘定科目->sfExecuteTrans(
                u"DELETE T_主科目.* From T_主科目 WHERE ((([T_主科目].[主科目ID])="_qs + id + u"));"_qs);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetDeleteの呼び出しでエラー"));
        return QString();
    });
    // Stands outside the trap so that it runs after a failure as well and the transaction does not
    // stay open. The earlier failure is the one reported, as it is the cause.
    const QString off = Proxy勘定科目->sfExecuteTransOff();
    if (!failure.isEmpty()) return failure;
    if (!off.isEmpty())
        return chainError(off, name, -1, QStringLiteral("Proxy.sfDataSetDeleteの呼び出しでエラー"));
    g科目変更フラグ = true;
    return QString();
}

// Looks for a journal line with the account on either side. TOP 1 is enough, since one such line
// already rules out deleting. Without a loaded account the result is 0, and a trapped error gives
// -1, so only 0 may be read as unused.
int32_t CB勘定科目の登録::dfInspect_主科目削除() {
    return vb::trapValue<int32_t>(-1, [&]() -> int32_t {
        const auto head = header();
        if (head->recordCount() == 0) return 0;
        const QString I = numberLiteral(head->value(u"主科目ID"_qs));
        return Proxy勘定科目->dfisSQLRecordCount(
            u"SELECT TOP 1 T_仕訳伝票明細.借方主科目ID, T_仕訳伝票明細.貸方主科目ID From T_仕訳伝票明細 "
            u"Where (((T_仕訳伝票明細.借方主科目ID) ="_qs +
            I + u")) Or (((T_仕訳伝票明細.貸方主科目ID) = "_qs + I +
            u")) ORDER BY T_仕訳伝票明細.明細ID;"_qs);
    });
}

// Asks the same for the sub-account of the current row. A row without an ID has not been saved
// yet, so no journal line can refer to it and the answer is 0. The tests of eof and bof come first
// because a value can only be read from a current row.
int32_t CB勘定科目の登録::dfInspect_副科目削除() {
    return vb::trapValue<int32_t>(-1, [&]() -> int32_t {
        const auto sub = rows();
        if (sub->recordCount() == 0 || sub->eof() || sub->bof()) return 0;
        const vb::Variant id = sub->value(u"副科目ID"_qs);
        if (isBlank(id)) return 0;
        const QString I = numberLiteral(id);
        return Proxy勘定科目->dfisSQLRecordCount(
            u"SELECT TOP 1 T_仕訳伝票明細.借方副科目ID, T_仕訳伝票明細.貸方副科目ID From T_仕訳伝票明細 "
            u"Where (((T_仕訳伝票明細.借方副科目ID) = "_qs +
            I + u")) Or (((T_仕訳伝票明細.貸方副科目ID) = "_qs + I +
            u")) ORDER BY T_仕訳伝票明細.明細ID;"_qs);
    });
}

int32_t CB勘定科目の登録::dfInspect_システム科目(int32_t 主科目ID) {
    return vb::trapValue<int32_t>(-1, [&]() -> int32_t {
        return Proxy勘定科目->dfisSQLRecordCount(
            u"SELECT T_システム科目.主科目ID From T_システム科目 WHERE (((T_システム科目.主科目ID)="_qs +
            QString::number(主科目ID) + u"));"_qs);
    });
}

// The statement finds the account only while 編集中 is not 1, so an account already marked gives no
// row to work on. A trapped error also gives false, and the caller then must not begin to edit.
bool CB勘定科目の登録::sf編集前処理(const vb::Variant& 主科目ID) {
    return vb::trapValue<bool>(false, [&] {
        return Proxy勘定科目->sf編集処理(
                   u"SELECT T_主科目.主科目ID, T_主科目.編集中 From T_主科目 WHERE "
                   u"(((T_主科目.主科目ID)="_qs +
                       numberLiteral(主科目ID) + u") AND ((T_主科目.編集中)<>1));"_qs,
                   1) == u"OK"_qs;
    });
}

// Has no condition on 編集中, unlike sf編集前処理: the row to be released carries the mark 1, and that
// condition would leave it out.
bool CB勘定科目の登録::sf編集後処理(const vb::Variant& 主科目ID) {
    return vb::trapValue<bool>(false, [&] {
        return Proxy勘定科目->sf編集処理(
                   u"SELECT T_主科目.主科目ID, T_主科目.編集中 From T_主科目 WHERE T_主科目.主科目ID="_qs +
                       numberLiteral(主科目ID) + u";"_qs,
                   2) == u"OK"_qs;
    });
}

std::shared_ptr<ado::Recordset> CB勘定科目の登録::taxCategories() const { return ProxyAll->rstSub(0); }

// Loads the tax categories that taxCategories returns, without those marked deleted. Here an empty
// result counts as success, while sf科目一覧表示 and sfSet番号Rst hand kEmpty on to the caller.
QString CB勘定科目の登録::sfSetRstComboSub() {
    const QString name = QStringLiteral("sfSetRstComboSub ");
    return vb::trap(name, [&]() -> QString {
        const QString sql = QStringLiteral(
            "SELECT T_税区分.* From T_税区分 Where (((T_税区分.削除) <> 1)) ORDER BY T_税区分.コード;");
        if (!mAllCreated) {
            ProxyAll->sfSetType(enumAll);
            int16_t no = 0;
            const QString r = ProxyAll->sfDataSetCriate(vb::Variant::null(), sql, no, vb::Array::of({}));
            if (!r.isEmpty())
                return chainError(r, name, -1,
                                  QStringLiteral("ProxyCombosub4.sfDataSetCriateの呼び出しでエラー"));
            mAllCreated = true;
        }
        vb::Variant text = sql;
        const QString r = ProxyAll->sfDataSetLoad(vb::Variant::null(), text, vb::Variant::missing(), 0);
        if (r.isEmpty() || r == kEmpty) return QString();
        return chainError(r, name, -3, QStringLiteral("ProxyComboSub.sfDataSetLoadの呼び出しでエラー"));
    });
}

// Inserting needs a current row, so an empty set gets its first row by appending. The defaults
// then go to the new row, which the proxy has to leave as the current one.
QString CB勘定科目の登録::sf行挿入() {
    const QString name = QStringLiteral("sf行挿入 ");
    return vb::trap(name, [&]() -> QString {
        const auto sub = rows();
        const QString r =
            sub->recordCount() > 0 ? Proxy勘定科目->sf明細AddNew(0) : Proxy勘定科目->sf明細AddNewLast(0);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sf明細AddNewの呼び出しでエラー"));
        writeDefaults(sub);
        return QString();
    });
}

// Fills only fields that are blank, so a choice made in a row stays. A 0 is a value and not a
// blank, and is kept too.
QString CB勘定科目の登録::sfInspect明細Combo() {
    return vb::trap(QStringLiteral("sfInspect明細Combo "), [&]() -> QString {
        const auto sub = rows();
        const std::pair<QString, vb::Variant> defaults[] = {{u"借方税区分"_qs, frm借方税区分},
                                                            {u"貸方税区分"_qs, frm貸方税区分},
                                                            {u"税処理"_qs, frm税処理},
                                                            {u"端数計算"_qs, frm端数計算},
                                                            {u"事業区分"_qs, frm事業区分},
                                                            {u"借方税区分名"_qs, frm借方税区分名},
                                                            {u"貸方税区分名"_qs, frm貸方税区分名}};
        for (int32_t i = 0; i < sub->recordCount(); ++i) {
            sub->setAbsolutePosition(i + 1);
            for (const auto& [field, value] : defaults)
                if (isBlank(sub->value(field))) sub->setValue(field, value);
            sub->update();
        }
        if (sub->recordCount() > 0) sub->moveFirst();
        return QString();
    });
}

// Appends only when the given count equals the number of rows: with three rows, 3 adds a fourth
// and 2 does nothing. The caller tells the cases apart by the result, "Done" for an added row and
// an empty text for none.
QString CB勘定科目の登録::sf行追加(int16_t count) {
    const QString name = QStringLiteral("sf行追加 ");
    return vb::trap(name, [&]() -> QString {
        if (rows()->recordCount() != count) return QString();
        const QString r = Proxy勘定科目->sf明細AddNewLast(0);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sf明細AddNewLast の呼び出しでエラー"));
        writeDefaults(rows());
        return QStringLiteral("Done");
    });
}

QString CB勘定科目の登録::sf行削除() {
    const QString name = QStringLiteral("sf行削除 ");
    return vb::trap(name, [&]() -> QString {
        const auto sub = rows();
        if (sub->recordCount() == 0) return QString();
        int16_t gr = 0;
        const QString r = Proxy勘定科目->sf明細Delete(0, gr);
        // The proxy answers with words here. "No Delete" and "Last Row" are outcomes rather than
        // errors, so they are tested before any other text is treated as a failure.
        if (r == u"No Delete"_qs) return QString();
        // The only row is blanked rather than deleted: it takes the defaults.
        if (r == u"Last Row"_qs) {
            sub->moveFirst();
            writeDefaults(sub);
        } else if (!r.isEmpty()) {
            return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetDeleteの呼び出しでエラー"));
        }
        return QString();
    });
}

QString CB勘定科目の登録::sf行移動(int16_t key) {
    const QString name = QStringLiteral("sf行移動 ");
    return vb::trap(name, [&]() -> QString {
        QString r;
        // 38 and 40 are the key codes of the up and down arrows. Another key moves nothing and
        // still returns "Done".
        if (key == 38) r = Proxy勘定科目->sf明細上に行移動(0);
        if (key == 40) r = Proxy勘定科目->sf明細下に行移動(0);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetDeleteの呼び出しでエラー"));
        return QStringLiteral("Done");
    });
}

QString CB勘定科目の登録::sf行数(int16_t& count) {
    return vb::trap(QStringLiteral("sf行数 "), [&]() -> QString {
        count = Proxy勘定科目->rstSubRecordCount(0);
        return QString();
    });
}

// Returns true when the code is free. The row being edited is told apart by its 順番, as a new row
// may have no ID yet: if row 1 has code 10, then 10 is refused for row 2 and accepted for row 1.
// In form states other than 2 and 3, or without a host, nothing is checked.
bool CB勘定科目の登録::コードの重複検証(int32_t コード, double 順番) const {
    if (!mHost || (mHost->Form状態() != 2 && mHost->Form状態() != 3)) return true;
    const auto sub = rows();
    for (int32_t i = 0; i < sub->recordCount(); ++i) {
        if (codeOf(sub->valueAt(i, 1)) == コード && vb::CDbl(dfNullToZero(sub->valueAt(i, 0))) != 順番)
            return false;
    }
    return true;
}

QString CB勘定科目の登録::明細MoveNext() {
    const QString name = QStringLiteral("明細Event処理クラス_明細MoveNext ");
    return vb::trap(name, [&]() -> QString {
        int16_t last = 0;
        QString r = Proxy勘定科目->sf明細MoveNext(0, last);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sf明細MoveNext の呼び出しでエラー"));
        // Stepping on from the last row adds a new one with the defaults, but only in form states
        // 2 and 3; otherwise the rows stay as they are.
        if (last && mHost && (mHost->Form状態() == 2 || mHost->Form状態() == 3)) {
            r = Proxy勘定科目->sf明細AddNewLast(0);
            if (!r.isEmpty())
                return chainError(r, name, -1, QStringLiteral("Proxy.sf明細AddNewLast の呼び出しでエラー"));
            writeDefaults(rows());
            mHost->refreshRows();
        }
        return QString();
    });
}

QString CB勘定科目の登録::明細MovePrevious() {
    const QString name = QStringLiteral("明細Event処理クラス_明細MovePrevious ");
    return vb::trap(name, [&]() -> QString {
        int16_t first = 0;
        const QString r = Proxy勘定科目->sf明細MovePrevious(0, first);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sf明細MovePrevious の呼び出しでエラー"));
        // There is no row before the first, so the focus leaves the rows for the controls above
        // them.
        if (first && mHost) mHost->focusAboveRows();
        return QString();
    });
}
