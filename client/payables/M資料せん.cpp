/*
 * Refreshes the local roster from the payables file, puts the typed conditions into the global
 * search record and lets the report engine build the journal rows; a separate query then joins
 * both for the list. The two public procedures share no object and meet only in the local tables
 * T_名簿 and T_仕訳データ, so sfRows lists what the last build left there. Both answer with a result
 * string that is empty on success.
 */
#include "client/payables/M資料せん.h"

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/ado/Transaction.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace statement {

namespace {

const QString kName = QStringLiteral("sfデータ作成 ");
// Used twice by copyRoster, as the source query and as the target it adds rows to, so both sides
// have the same columns in the same order.
const QString kRoster =
    QStringLiteral("SELECT T_名簿.順番, T_名簿.取引先名, T_名簿.住所1, T_名簿.住所2 FROM T_名簿;");

bool given(const vb::Variant& date) {
    return !date.isNull() && !date.isEmpty() && !dfNullToStr(date).isEmpty();
}

bool complete(const Conditions& c) { return given(c.from) && given(c.to) && !c.account.trimmed().isEmpty(); }

// The roster of the open payables file into the local T_名簿, all or nothing: a failure leaves the
// former copy.
QString copyRoster(ado::Connection& payables) {
    return vb::trap(kName, [&] {
        ado::Transaction transaction(*gLocalConnection);
        gLocalConnection->execute(QStringLiteral("DELETE T_名簿.* FROM T_名簿;"));
        auto target = std::make_shared<ado::Recordset>();
        target->open(kRoster, gLocalConnection, ado::adOpenKeyset, ado::adLockOptimistic);
        const std::shared_ptr<ado::Recordset> roster = payables.execute(kRoster);
        for (; !roster->eof(); roster->moveNext()) {
            target->addNew();
            // The index names the same column on both sides because both recordsets come from
            // kRoster; a column added there needs this bound raised too.
            for (int c = 0; c < 4; ++c) target->setValue(c, roster->value(c));
            target->update();
        }
        target->close();
        transaction.commit();
        return QString();
    });
}

void setConditions(const Conditions& c) {
    検索条件DataType r;
    r.出力種別 = 1;
    r.伝票選択 = 0;
    r.日付From = vb::CDate(c.from);
    r.日付To = vb::CDate(c.to);
    r.税抜税込 = 1;
    // Val takes the number at the start of the text, so "12abc" selects account 12. From and To
    // are equal, which narrows the range to one account.
    r.主科目From = vb::Variant(int32_t(vb::Val(c.account)));
    r.主科目To = r.主科目From;
    r.金額From = vb::Variant(vb::Val(c.amount));
    r.摘要条件 = 1;
    r.貸借選択 = 1;
    // Assigned whole after all conversions, so a date that CDate refuses leaves the former global
    // conditions in place.
    udt伝票検索条件 = r;
}

}  // namespace

QString sfデータ作成(const Conditions& conditions, CB伝票検索& engine, const std::function<void()>& copied) {
    return vb::trap(kName, [&] {
        std::shared_ptr<ado::Connection> payables;
        if (const QString failed = sfGetConnect(payables, g取引先MDBPath, gDBPassword); !failed.isEmpty())
            return failed;
        ado::ScopedConnection scope(payables);
        if (const QString failed = copyRoster(*payables); !failed.isEmpty())
            return failed + QStringLiteral(" | ") +
                   dfSemCreate(kName, -4, QStringLiteral("sfCopyRecordset の呼び出しでエラー"), QString());
        if (copied) copied();
        if (!complete(conditions)) return kIncomplete;
        setConditions(conditions);
        engine.条件データ(1);
        const QString made = engine.sfデータ作成();
        // These three answers go back unchanged so that callers can compare them; any other text
        // is a failure and gets this procedure's line added.
        if (made.isEmpty() || made == CB伝票検索::kEmpty || made == CB伝票検索::kCancel) return made;
        return made + QStringLiteral(" | ") +
               dfSemCreate(kName, -4, QStringLiteral("sfデータ作成 の呼び出しでエラー"), QString());
    });
}

QString sfRows(const Conditions& conditions, std::shared_ptr<ado::Recordset>& rows) {
    return vb::trap(QStringLiteral("sfRows "), [&] {
        const QString side = conditions.side == 1 ? QStringLiteral("借方") : QStringLiteral("貸方");
        // The LEFT JOIN keeps journal lines whose sub-account has no roster row; their name is
        // then Null and their address blank.
        QString sql = QStringLiteral(
                          "SELECT T_仕訳データ.借方副科目のコード AS コード, T_仕訳データ.日付, "
                          "T_名簿.取引先名, T_仕訳データ.借方税抜金額 AS "
                          "税抜金額, T_仕訳データ.借方の税金額 AS 税額, T_仕訳データ.借方主科目の順番 AS "
                          "主科目の順番, [住所1] & [住所2] AS "
                          "住所, T_仕訳データ.借方主科目名 AS 主科目名, T_仕訳データ.借方副科目名 AS "
                          "副科目名, T_仕訳データ.借方相手科目 AS "
                          "相手主科目名 FROM T_仕訳データ LEFT JOIN T_名簿 ON "
                          "T_仕訳データ.借方副科目のコード = T_名簿.順番 Where "
                          "(((T_仕訳データ.借方主科目の順番) = %1)) ORDER BY T_仕訳データ.日付, "
                          "T_仕訳データ.借方副科目のコード, "
                          "T_名簿.取引先名;")
                          .arg(int32_t(vb::Val(conditions.account)));
        // The statement is written for the debit side and switched by replacing the word:
        // 借方副科目のコード becomes 貸方副科目のコード. No column alias contains 借方, so the result columns have the
        // same names for both sides.
        sql.replace(QStringLiteral("借方"), side);
        auto rst = std::make_shared<ado::Recordset>();
        rst->open(sql, gLocalConnection, ado::adOpenKeyset, ado::adLockReadOnly);
        // Set only after the open succeeded, so a raised error leaves the caller's recordset as it
        // was.
        rows = rst;
        return QString();
    });
}

}  // namespace statement
