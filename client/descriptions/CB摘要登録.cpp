/*
 * Loads the accounts, descriptions and assignments through two database proxies and writes changes
 * back. ProxyOne摘要 holds the single description being shown or saved, while ProxyAll holds the
 * four list sets, counts rows and runs the transactions. sfSetDBPath comes first, then
 * sfSetRstList, which creates the sets that the list, numbering and assignment-reload code
 * addresses through mRstNo. Failures travel back as text, with an empty string for success, and a
 * host given beforehand moves values between the header record and the screen.
 */
#include "client/descriptions/CB摘要登録.h"

#include <QStringList>

#include "Proxy/CProxy.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ListControl.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// The proxy's answer when a load finds no rows. It is compared as exact text, because an empty
// table is a normal state here and not an error.
const QString kEmpty = QStringLiteral("Recordset is Empty");
const QString kAssignments = QStringLiteral("SELECT T_摘要登録.* FROM T_摘要登録;");
// The index of a query is also its index in mRstNo, and the fill methods read columns by position,
// such as 副科目設定 at 3, so reordering queries or columns breaks them. kAssignments must stay defined
// above, since the array copies it during initialisation.
const QString kQueries[4] = {
    QStringLiteral(
        "SELECT T_主科目.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.副科目設定 From "
        "T_主科目 ORDER BY T_主科目.主科目の順番;"),
    QStringLiteral(
        "SELECT T_副科目.副科目ID, T_副科目.順番, T_副科目.主科目ID, T_副科目.副科目名 FROM T_副科目 "
        "INNER JOIN T_主科目 ON T_副科目.主科目ID = T_主科目.主科目ID;"),
    QStringLiteral("SELECT T_摘要.* FROM T_摘要;"), kAssignments};

std::shared_ptr<IProxy> newProxy() {
    auto proxy = std::make_shared<CProxy>();
    proxy->setBrelmarPassword(gDBPassword);
    return proxy;
}

// Numbers enter the statements as whole numbers: nothing but digits and a sign reaches the SQL.
QString n(int32_t value) { return QString::number(value); }

// Takes text and not a number so that a caller can pass NULL: a comparison with NULL is never true
// in SQL, so that statement selects no row.
QString oneDescription(const QString& number) {
    return QStringLiteral("SELECT T_摘要.* FROM T_摘要 WHERE (((T_摘要.摘要番号)=") + number +
           QStringLiteral("));");
}

// The three columns together identify one assignment. The clause closes the statement with a
// semicolon, so it has to be the last piece appended.
QString assignmentWhere(int32_t main, int32_t sub, int32_t number) {
    return QStringLiteral("WHERE (((T_摘要登録.主科目ID)=") + n(main) +
           QStringLiteral(") AND ((T_摘要登録.副科目ID)=") + n(sub) +
           QStringLiteral(") AND ((T_摘要登録.摘要番号)=") + n(number) + QStringLiteral("));");
}

bool isBlank(const vb::Variant& v) { return v.isNull() || v.isEmpty() || vb::CStr(v).trimmed().isEmpty(); }

}  // namespace

CB摘要登録::CB摘要登録() : ProxyOne摘要(newProxy()), ProxyAll(newProxy()) {}

CB摘要登録::~CB摘要登録() = default;

// Both proxies need the path before anything is created or loaded. ProxyAll gets its type here,
// ProxyOne摘要 only when sf摘要表示 first runs.
QString CB摘要登録::sfSetDBPath(int16_t mdbOrSql, const QString& path) {
    if (!ProxyOne摘要->sfSetDBPath(mdbOrSql, path).isEmpty())
        return dfSemCreate(u"sfSetDBPath "_qs, -1, u"ProxyOne摘要.sfSetDBPath Err"_qs, QString());
    if (!ProxyAll->sfSetDBPath(mdbOrSql, path).isEmpty())
        return dfSemCreate(u"sfSetDBPath "_qs, -1, u"ProxyAll.sfSetDBPath Err"_qs, QString());
    ProxyAll->sfSetType(enumAll);
    return QString();
}

// Creates the four sets once and reloads them on each call. The flag is set only after all four
// exist, so a failure midway makes the next call start again from the first. Codes -1 to -4 name
// the set that failed to be created, -5 to -8 the one that failed to load.
QString CB摘要登録::sfSetRstList() {
    const QString name = QStringLiteral("sfSetRstList ");
    return vb::trap(name, [&]() -> QString {
        if (!mRstList作成済) {
            for (int i = 0; i < 4; ++i) {
                const QString r =
                    ProxyAll->sfDataSetCriate(vb::Variant::null(), kQueries[i], mRstNo[i], vb::Array::of({}));
                if (!r.isEmpty())
                    return chainError(r, name, -1 - i,
                                      i == 0 ? u"ProxyAll.sfDataSetCriatenew の呼び出しでエラー"_qs
                                             : u"ProxyAll.sfDataSetCriateの呼び出しでエラー"_qs);
            }
            // The host learns the set numbers only at creation, so setHost has to come before the
            // first call.
            if (mHost) {
                mHost->setRst全摘要No(mRstNo[2]);
                mHost->setRst全摘要登録No(mRstNo[3]);
            }
            mRstList作成済 = true;
        }
        for (int i = 0; i < 4; ++i) {
            vb::Variant sql = kQueries[i];
            const QString r = ProxyAll->sfDataSetLoad(vb::Variant::null(), sql, mRstNo[i], 0);
            if (!r.isEmpty() && r != kEmpty)
                return chainError(r, name, -5 - i,
                                  i == 0 ? u"ProxyAll.sfDataSetLoad の呼び出しでエラー"_qs
                                         : u"ProxyAll.sfDataSetLoadの呼び出しでエラー"_qs);
        }
        return QString();
    });
}

// The first call prepares the header set and its ID field, and later calls only load. A blank
// number still runs the query, with NULL, and so ends in the empty answer. After a failed load the
// record count keeps its earlier value.
QString CB摘要登録::sf摘要表示(const vb::Variant& 摘要番号) {
    const QString name = QStringLiteral("sf摘要表示 ");
    return vb::trap(name, [&]() -> QString {
        const QString sql = oneDescription(isBlank(摘要番号) ? u"NULL"_qs : n(vb::CLng(摘要番号)));
        if (!m摘要表示作成済) {
            ProxyOne摘要->sfSetType(enumOne);
            int16_t no = 0;
            QString r = ProxyOne摘要->sfDataSetCriate(sql, vb::Variant::null(), no, vb::Array::of({}));
            if (!r.isEmpty()) return chainError(r, name, -1, u"Proxy.sfDataSetCriateの呼び出しでエラー"_qs);
            r = ProxyOne摘要->sfSetIDName(vb::Array::of({u"摘要番号"_qs}), vb::Variant::null(),
                                          vb::Variant::null(), 0);
            if (!r.isEmpty()) return chainError(r, name, -2, u"Proxy.sfSetIDNameの呼び出しでエラー"_qs);
            m摘要表示作成済 = true;
        }
        vb::Variant none = vb::Variant::null();
        QString r = ProxyOne摘要->sfDataSetLoad(sql, none, vb::Variant::missing(), 0);
        if (r == kEmpty) {
            mデータ件数 = 0;
            return kEmpty;
        }
        if (!r.isEmpty()) return chainError(r, name, -3, u"Proxy.sfDataSetLoadの呼び出しでエラー"_qs);
        mデータ件数 = 1;
        if (mHost) {
            r = mHost->sfDatasetShow(ProxyOne摘要->rstHeader(), u"T_摘要"_qs);
            if (!r.isEmpty()) return chainError(r, name, -7, u"Display.sfDatasetShowの呼び出しでエラー"_qs);
        }
        return QString();
    });
}

int32_t CB摘要登録::countOf(const QString& sql) { return ProxyAll->dfisSQLRecordCount(sql); }

// Gaps are not reused: with 1, 2 and 7 stored the result is 8, and with 9999 stored it is 0 even
// if lower numbers are free. Errors thrown inside also give 0, so callers need to test only for
// that.
int32_t CB摘要登録::df次の摘要番号() {
    return vb::trapValue<int32_t>(0, [&]() -> int32_t {
        if (!mRstList作成済) return 0;
        // Read again from the file: the list in memory may be behind it.
        vb::Variant sql = kQueries[2];
        const QString r = ProxyAll->sfDataSetLoad(vb::Variant::null(), sql, mRstNo[2], 0);
        if (!r.isEmpty() && r != kEmpty) return 0;
        const auto rows = ProxyAll->rstSub(mRstNo[2]);
        int32_t largest = 0;
        // After an empty load the set may still hold its earlier rows, so they are not scanned and
        // the result is 1.
        if (r != kEmpty)
            for (int32_t i = 0; i < rows->recordCount(); ++i)
                largest = std::max(largest, dfNullToLong(rows->valueAt(i, 0)));
        return largest + 1 > k最大番号 ? 0 : largest + 1;
    });
}

// Collects the screen's values into the header record, checks the number, picks insert or update,
// saves, and shows the record again.
QString CB摘要登録::sfDatasetSaveOne摘要() {
    const QString name = QStringLiteral("sfDatasetSaveOne摘要 ");
    return vb::trap(name, [&]() -> QString {
        QString r = ProxyOne摘要->sfSetIDName(vb::Array::of({u"摘要番号"_qs}), vb::Variant::null(),
                                              vb::Variant::null(), 0);
        if (!r.isEmpty()) return chainError(r, name, -1, u"Proxy.sfSetIDNameの呼び出しでエラー"_qs);
        const auto head = ProxyOne摘要->rstHeader();
        // The host writes into the current record, so an empty header first needs a row to write
        // to.
        if (head->recordCount() == 0) head->addNew();
        head->moveFirst();
        if (mHost) {
            r = mHost->sfSetDataToFieldFromControl(*ProxyOne摘要, u"T_摘要"_qs);
            if (!r.isEmpty())
                return chainError(r, name, -2, u"Proxy.sfSetDataToFieldFromControlの呼び出しでエラー"_qs);
        }
        const vb::Variant typed = head->value(u"摘要番号"_qs);
        // A blank number becomes 0 and falls below the range. The range tests stand before the
        // cast, so only values from 1 to 9999 are converted; 12.5 becomes 12, differs from the
        // original and is refused.
        const double number = isBlank(typed) ? 0 : vb::Val(vb::CStr(typed));
        if (number < 1 || number > k最大番号 || number != double(int32_t(number)))
            return QStringLiteral("摘要番号は 1 から 9999 までの数字で入力してください");
        const int32_t count = countOf(oneDescription(n(int32_t(number))));
        // A negative count means the file could not be asked. Saving stops there, because neither
        // insert nor update could be chosen.
        if (count < 0) return QStringLiteral("保存できません");
        QString mode = count == 0 ? u"新規"_qs : u"編集"_qs;
        r = ProxyOne摘要->sfDataSetSave(u"T_摘要"_qs, vb::Variant::null(), vb::Variant::null(), mode,
                                        QString());
        if (!r.isEmpty()) return chainError(r, name, -3, u"Proxy.sfDatasetSaveの呼び出しでエラー"_qs);
        if (mHost) {
            r = mHost->sfDatasetShow(head, u"T_摘要"_qs);
            if (!r.isEmpty()) return chainError(r, name, -7, u"Display.sfDatasetShowの呼び出しでエラー"_qs);
        }
        return QString();
    });
}

// Runs the statements in order and stops at the first failure. steps holds the error codes for
// opening, executing and closing. The trap turns a thrown error into text, so control still
// reaches sfExecuteTransOff; an error from that call replaces an earlier one.
QString CB摘要登録::runTransaction(const QString& name, const QStringList& statements, const int steps[3]) {
    QString result = vb::trap(name, [&]() -> QString {
        QString r = ProxyAll->sfExecuteTransOn();
        if (!r.isEmpty())
            return chainError(r, name, steps[0], u"Proxy.sfExecuteTransOn の呼び出しでエラー"_qs);
        for (const QString& sql : statements) {
            r = ProxyAll->sfExecuteTrans(sql);
            if (!r.isEmpty())
                return chainError(r, name, steps[1], u"Proxy.sfExecuteTrans の呼び出しでエラー"_qs);
        }
        return QString();
    });
    const QString off = ProxyAll->sfExecuteTransOff();
    if (!off.isEmpty())
        result = chainError(off, name, steps[2], u"Proxy.sfExecuteTransOff の呼び出しでエラー"_qs);
    return result;
}

// Main account, sub-account and number form the key, and Type is the only value an update changes.
// With 3, 0, Type 2 and number 15 not yet stored, the insert selects 3, 0, 2, 15, matched to the
// columns by position; if the row exists, only its Type becomes 2.
QString CB摘要登録::sfDatasetSave摘要登録(int32_t 主科目ID, int32_t 副科目ID, int16_t Type,
                                          int32_t 摘要番号) {
    const QString name = QStringLiteral("sfDatasetSave摘要登録 ");
    if (Type < 1 || Type > 3) return QStringLiteral("借方、貸方、共通のいずれかを選んでください");
    const int32_t existing =
        countOf(u"SELECT T_摘要登録.* FROM T_摘要登録 "_qs + assignmentWhere(主科目ID, 副科目ID, 摘要番号));
    if (existing < 0) return QStringLiteral("保存できません");
    const QString sql = existing == 0
                            ? u"INSERT INTO T_摘要登録 ( 主科目ID, 副科目ID, Type, 摘要番号 ) SELECT "_qs +
                                  n(主科目ID) + u" AS 式1, "_qs + n(副科目ID) + u" AS 式2, "_qs + n(Type) +
                                  u" AS 式3, "_qs + n(摘要番号) + u" AS 式4;"_qs
                            : u"UPDATE T_摘要登録 SET T_摘要登録.Type = "_qs + n(Type) + u" "_qs +
                                  assignmentWhere(主科目ID, 副科目ID, 摘要番号);
    const int steps[3] = {-3, -3, -3};
    return runTransaction(name, {sql}, steps);
}

// The assignment set is reloaded even when the transaction failed, so that memory follows the
// file. A reload error takes precedence over the transaction's own.
QString CB摘要登録::sfDatasetDelete摘要登録(int32_t 主科目ID, const vb::Variant& 副科目ID, int32_t 摘要番号) {
    const QString name = QStringLiteral("sfDatasetDelete摘要登録 ");
    const int steps[3] = {-1, -2, -3};
    QString result = runTransaction(
        name,
        {u"DELETE T_摘要登録.主科目ID, T_摘要登録.副科目ID, T_摘要登録.摘要番号 From T_摘要登録 "_qs +
         assignmentWhere(主科目ID, dfNullToLong(副科目ID), 摘要番号)},
        steps);
    const QString reloaded = vb::trap(name, [&]() -> QString {
        vb::Variant sql = kAssignments;
        QString r = ProxyAll->sfDataSetLoad(vb::Variant::null(), sql, mRstNo[3], 0);
        if (r.isEmpty()) return QString();
        if (r != kEmpty) return chainError(r, name, -8, u"ProxyAll.sfDataSetLoadの呼び出しでエラー"_qs);
        // A load that finds nothing keeps the old rows: the set is made anew, empty.
        r = ProxyAll->sfDataSetCriate(vb::Variant::null(), kAssignments, mRstNo[3], vb::Array::of({}));
        if (!r.isEmpty()) return chainError(r, name, -4, u"ProxyAll.sfDataSetCriateの呼び出しでエラー"_qs);
        // The set has just been created again, so the host must be given its number once more.
        if (mHost) mHost->setRst全摘要登録No(mRstNo[3]);
        vb::Variant again = kAssignments;
        ProxyAll->sfDataSetLoad(vb::Variant::null(), again, mRstNo[3], 0);
        return QString();
    });
    return reloaded.isEmpty() ? result : reloaded;
}

// The description and its assignments go in one transaction, so both deletes pass through the same
// open and close.
QString CB摘要登録::sfDatasetDelete(int32_t 摘要番号) {
    const int steps[3] = {-1, -2, -4};
    return runTransaction(
        QStringLiteral("sfDatasetDelete "),
        {u"DELETE T_摘要.摘要番号 From T_摘要 WHERE (((T_摘要.摘要番号)="_qs + n(摘要番号) + u"));"_qs,
         u"DELETE T_摘要登録.摘要番号 From T_摘要登録 WHERE (((T_摘要登録.摘要番号)="_qs + n(摘要番号) +
             u"));"_qs},
        steps);
}

// Needs the sets from sfSetRstList. The sub-account list is filled for the first main account, and
// both lists stay empty when there is none.
QString CB摘要登録::sfSetList(forms::ListControl& mainList, forms::ListControl& subList) {
    return vb::trap(QStringLiteral("sfSetList "), [&]() -> QString {
        mainList.clearItems();
        subList.clearItems();
        const auto rows = ProxyAll->rstSub(mRstNo[0]);
        if (rows->recordCount() == 0) return QString();
        for (int32_t i = 0; i < rows->recordCount(); ++i) {
            mainList.addListItem(vb::CStr(rows->valueAt(i, 1)) + u' ' + vb::CStr(rows->valueAt(i, 2)));
            mainList.setItemData(mainList.newIndex(), vb::CLng(rows->valueAt(i, 0)));
        }
        sfSetList_Sub(vb::CLng(rows->valueAt(0, 0)), subList);
        return QString();
    });
}

// Sub-accounts appear only if the account's 副科目設定 is 1. The common row, with data 0, is added just
// before the first match, so an account without matches leaves the list empty, which the screen
// reads as having no sub-accounts.
QString CB摘要登録::sfSetList_Sub(int32_t 主科目ID, forms::ListControl& list) {
    return vb::trap(QStringLiteral("sfSetList_Sub "), [&]() -> QString {
        list.clearItems();
        const auto mains = ProxyAll->rstSub(mRstNo[0]);
        bool withSubs = false;
        for (int32_t i = 0; i < mains->recordCount(); ++i)
            if (vb::CLng(mains->valueAt(i, 0)) == 主科目ID)
                withSubs = dfNullToLong(mains->valueAt(i, 3)) == 1;
        if (!withSubs) return QString();
        const auto subs = ProxyAll->rstSub(mRstNo[1]);
        bool first = true;
        for (int32_t i = 0; i < subs->recordCount(); ++i) {
            if (vb::CLng(subs->valueAt(i, 2)) != 主科目ID) continue;
            if (first) {
                list.addListItem(u"副科目共通"_qs);
                list.setItemData(list.newIndex(), 0);
                first = false;
            }
            list.addListItem(vb::CStr(subs->valueAt(i, 3)));
            list.setItemData(list.newIndex(), vb::CLng(subs->valueAt(i, 0)));
        }
        return QString();
    });
}

QString CB摘要登録::sfSetCombo(forms::ListControl& combo) {
    return vb::trap(QStringLiteral("sfSetCombo "), [&]() -> QString {
        combo.clearItems();
        if (!mRstList作成済) return QString();
        // Read again from the file, so that the list offers what other screens saved or deleted.
        vb::Variant sql = kQueries[2];
        const QString r = ProxyAll->sfDataSetLoad(vb::Variant::null(), sql, mRstNo[2], 0);
        // The combo is already cleared, so an empty table leaves it empty instead of listing rows
        // kept from an earlier load.
        if (r == kEmpty) return QString();
        if (!r.isEmpty())
            return chainError(r, u"sfSetCombo "_qs, -1, u"ProxyAll.sfDataSetLoadの呼び出しでエラー"_qs);
        const auto rows = ProxyAll->rstSub(mRstNo[2]);
        if (rows->recordCount() == 0) return QString();
        rows->setSort(u"摘要番号"_qs);
        for (int32_t i = 0; i < rows->recordCount(); ++i) {
            // Positions count from 1, and reading by field name follows the current row, so the
            // items come out in the order just set.
            rows->setAbsolutePosition(i + 1);
            combo.addListItem(vb::CStr(rows->value(u"摘要番号"_qs)) + u' ' +
                              vb::CStr(rows->value(u"摘要文"_qs)));
            combo.setItemData(combo.newIndex(), vb::CLng(rows->value(u"摘要番号"_qs)));
        }
        rows->moveFirst();
        return QString();
    });
}
