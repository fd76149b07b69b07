/*
 * Loads the tax categories of T_税区分 into one recordset held by the proxy, lets rows be added and
 * removed there, and writes the set back. Loading also takes a snapshot of the ids and names, and
 * saving compares the current rows with it to find removed categories that accounts or journal
 * lines still use. The path has to be set before the first load, and a load has to come before row
 * edits or a save. Methods that return a QString give an empty string for success; other text is
 * an error, a refusal to show the operator, or the notice of an empty list.
 */
#include "client/accounts/CB税区分.h"

#include <QSet>

#include "Proxy/CProxy.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Reply of the proxy that a load treats as a valid outcome, not as an error.
const QString kEmpty = QStringLiteral("Recordset is Empty");
const QString kListSQL = QStringLiteral("SELECT T_税区分.* FROM T_税区分 ORDER BY T_税区分.コード;");

// A zero is not blank, since its text is "0"; a text of spaces is not blank either.
bool isBlank(const vb::Variant& v) { return v.isNull() || v.isEmpty() || vb::CStr(v).isEmpty(); }

// The tables whose rows refer to a tax category, with their two columns.
struct Reference {
    const char16_t* table;
    const char16_t* debit;
    const char16_t* credit;
};
// removedInUse() searches exactly these tables, so a new table that refers to tax categories needs
// an entry here or its rows will not stop a removal. The column names differ: the account tables
// have no ID suffix, the journal line tables do.
constexpr Reference kReferences[] = {{u"T_主科目", u"借方税区分", u"貸方税区分"},
                                     {u"T_副科目", u"借方税区分", u"貸方税区分"},
                                     {u"T_仕訳伝票明細", u"借方税区分ID", u"貸方税区分ID"},
                                     {u"T_自動仕訳伝票明細", u"借方税区分ID", u"貸方税区分ID"}};

}  // namespace

CB税区分::CB税区分() : proxy_(std::make_shared<CProxy>()) { proxy_->setBrelmarPassword(gDBPassword); }

CB税区分::~CB税区分() = default;

std::shared_ptr<ado::Recordset> CB税区分::rows() const { return proxy_->rstSub(0); }

QString CB税区分::sfSetDBPath(int16_t mdbOrSql, const QString& path) {
    if (proxy_->sfSetDBPath(mdbOrSql, path).isEmpty()) return QString();
    return dfSemCreate(QStringLiteral("sfSetDBPath "), -1, QStringLiteral("Proxy.sfSetDBPath Err"),
                       QString());
}

// Replaces the snapshot with column 0 (the ID) and column 2 (the name) of the rows just loaded.
// Rows without an ID are left out. The name is kept because a removed row can no longer supply it
// for the refusal message.
void CB税区分::keepLoadedIds() {
    loaded_.clear();
    const auto list = rows();
    for (int32_t i = 0; i < list->recordCount(); ++i) {
        const vb::Variant id = list->valueAt(i, 0);
        if (!isBlank(id)) loaded_.emplace_back(vb::CLng(id), vb::CStr(list->valueAt(i, 2)));
    }
}

QString CB税区分::sfLoad税区分() {
    const QString name = QStringLiteral("sfLoad税区分 ");
    return vb::trap(name, [&]() -> QString {
        if (!created_) {
            proxy_->sfSetType(enumAll);
            int16_t no = 0;
            const QString r = proxy_->sfDataSetCriate(vb::Variant::null(), kListSQL, no, vb::Array::of({}));
            if (!r.isEmpty())
                return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
            // Set only after the data set was created, so a failed attempt is repeated at the next
            // load while later loads skip the creation.
            created_ = true;
        }
        vb::Variant sql = kListSQL;
        const QString r = proxy_->sfDataSetLoad(vb::Variant::null(), sql, int16_t(0), 0);
        // An empty table passes this test: the snapshot becomes empty and the caller receives the
        // notice itself, so a non-empty return is not necessarily a failure.
        if (!r.isEmpty() && r != kEmpty)
            return chainError(r, name, -3, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        keepLoadedIds();
        return r;
    });
}

QString CB税区分::sf行追加() {
    return vb::trap(QStringLiteral("sf行追加 "), [&]() -> QString {
        // The list has no 順番 column: the proxy's numbering step complains after the row is added.
        proxy_->sf明細AddNewLast(0);
        const auto list = rows();
        // The name starts empty, so the save check refuses the whole set until the operator has
        // filled it in.
        list->setValue(u"税区分名"_qs, QString());
        list->setValue(u"貸借"_qs, QString());
        for (const char16_t* field : {u"税率", u"課税区分", u"属性", u"削除"})
            list->setValue(QString::fromUtf16(field), 0);
        list->setValue(u"グループ"_qs, 1);
        list->update();
        return QString();
    });
}

QString CB税区分::sf行削除() {
    const QString name = QStringLiteral("sf行削除 ");
    return vb::trap(name, [&]() -> QString {
        if (rows()->recordCount() == 0) return QString();
        const QString r = proxy_->sf明細Delete順番なし(0);
        // These two replies mean that the proxy declined the removal; they count as success, so
        // the operator sees no error. Whether the category is in use is not asked here but at the
        // save.
        if (r.isEmpty() || r == u"No Delete"_qs || r == u"Last Row"_qs) return QString();
        return chainError(r, name, -1, QStringLiteral("Proxy.sf明細Delete順番なし　の呼び出しでエラー"));
    });
}

// The result travels in two ways: the return value reports only a failure of the check itself,
// while flag becomes 1 at the first row with a blank name and stays 0 otherwise, also for an empty
// list.
QString CB税区分::sfInspect_保存(int16_t& flag) {
    return vb::trap(QStringLiteral("sfInspect_保存 "), [&]() -> QString {
        flag = 0;
        const auto list = rows();
        for (int32_t i = 0; i < list->recordCount(); ++i) {
            if (isBlank(list->valueAt(i, 2))) {
                flag = 1;
                break;
            }
        }
        return QString();
    });
}

// Returns the name of the first loaded category that is gone from the rows but still referred to,
// or an empty string when there is none. With ids 1, 2 and 3 loaded and 1 and 3 still listed, only
// 2 is looked up, first with 借方税区分 = 2 OR 貸方税区分 = 2 in T_主科目, then in the other tables until one
// matches.
QString CB税区分::removedInUse() {
    QSet<int32_t> listed;
    const auto list = rows();
    for (int32_t i = 0; i < list->recordCount(); ++i)
        if (!isBlank(list->valueAt(i, 0))) listed.insert(vb::CLng(list->valueAt(i, 0)));
    for (const auto& [id, name] : loaded_) {
        if (listed.contains(id)) continue;
        const QString n = QString::number(id);
        for (const Reference& ref : kReferences) {
            const QString table = QString::fromUtf16(ref.table);
            // TOP 1 is enough because only the existence of a row matters, not how many there are.
            const int32_t used = proxy_->dfisSQLRecordCount(
                QStringLiteral("SELECT TOP 1 ") + table + QStringLiteral(".* FROM ") + table +
                QStringLiteral(" WHERE ") + QString::fromUtf16(ref.debit) + QStringLiteral(" = ") + n +
                QStringLiteral(" OR ") + QString::fromUtf16(ref.credit) + QStringLiteral(" = ") + n +
                QStringLiteral(";"));
            // Tests for anything but 0, so a negative count blocks the removal as well.
            if (used != 0) return name;
        }
    }
    return QString();
}

QString CB税区分::sfSave税区分() {
    const QString name = QStringLiteral("sfSave税区分 ");
    return vb::trap(name, [&]() -> QString {
        int16_t flag = 0;
        // Both checks run before the proxy is prepared for writing, so a refusal leaves the table
        // untouched. One category in use refuses the entire save, including unrelated edits.
        if (!sfInspect_保存(flag).isEmpty()) return QStringLiteral("保存できません");
        if (flag == 1) return QStringLiteral("税区分名が空です");
        const QString used = removedInUse();
        if (!used.isEmpty())
            return QStringLiteral("税区分「") + used +
                   QStringLiteral("」は科目または仕訳で使用されているため削除できません");
        // The numbering mode, the auto-number field and the key field are all set to work on ID
        // before the save call that follows; if either field setting fails, nothing is saved.
        proxy_->setAutoNumberIsMyAutoNumber(true);
        const vb::Variant key = vb::Array::of({u"ID"_qs});
        QString r = proxy_->sfSetAutoFieldName(vb::Variant::null(), key, 0);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfSetAutoFieldNameの呼び出しでエラー"));
        r = proxy_->sfSetIDName(vb::Variant::null(), vb::Variant::null(), key, 0);
        if (!r.isEmpty())
            return chainError(r, name, -2, QStringLiteral("Proxy.sfSetIDNameの呼び出しでエラー"));
        QString mode;
        r = proxy_->sfDataSetSave(QString(), u"T_税区分"_qs, int16_t(0), mode, u"SELECT * From T_税区分;"_qs);
        if (!r.isEmpty())
            return chainError(r, name, -3, QStringLiteral("Proxy.sfDatasetSaveの呼び出しでエラー"));
        return QString();
    });
}
