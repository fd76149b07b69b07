#include "client/engine/deposit/C預金推移データ.h"

#include <QStringList>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

const QString kRun = QStringLiteral("sf預金推移表データ作成 ");
const QString kSub = QStringLiteral("sf預金推移表データ作成_Sub ");

jet::Database& local() {
    if (!gLocalConnection) throw vb::Error(vb::err::kObjectNotSet);
    return gLocalConnection->database();
}

// "?, ?, ..." for the numbers of the counter list.
QString placeholders(size_t count) {
    QStringList marks;
    for (size_t i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

void runBound(const QString& jetSql, const std::vector<int32_t>& values) {
    jet::Query q = local().query(jetSql);
    for (size_t i = 0; i < values.size(); ++i) q.bind(int(i) + 1, vb::Variant(values[i]));
    q.next();
}

// One side of the ledger lines of the run: the debit lines are money in (貸借 1), the credit lines
// money out (貸借 2, negated).
struct Side {
    const char16_t* amount;  // the ledger column
    const char16_t* sum;     // the movement written
    int 貸借;
};
constexpr Side kSides[] = {{u"借方金額", u"Sum(T_帳面表示データ.借方金額)", 1},
                           {u"貸方金額", u"-Sum(T_帳面表示データ.貸方金額)", 2}};

// The ledger's journal lines (its month and cumulative rows have 行タイプ 1 and 2).
const QString kLines = QStringLiteral("T_帳面表示データ.行タイプ=0");

}  // namespace

std::optional<std::vector<int32_t>> C預金推移データ::相手科目リスト(const QString& text) {
    std::vector<int32_t> numbers;
    for (const QString& item : text.split(u',')) {
        const QString trimmed = item.trimmed();
        if (trimmed.isEmpty()) continue;
        if (trimmed.size() > 9) return std::nullopt;
        for (const QChar c : trimmed)
            if (c < u'0' || c > u'9') return std::nullopt;
        numbers.push_back(trimmed.toInt());
    }
    return numbers;
}

bool C預金推移データ::df帳面条件設定(検索条件DataType& r) const {
    const int16_t kind = r.出力種別;
    r = 検索条件DataType{};
    r.出力種別 = kind;
    r.部門リスト.assign(1, vb::Variant());
    if (host_.日付から().isEmpty() || host_.日付まで().isEmpty()) return false;
    r.日付From = vb::CDate(host_.日付から());
    r.日付To = vb::CDate(host_.日付まで());
    r.税抜税込 = g会社.業者区分 == 2 ? int16_t(3) : int16_t(2);
    r.個別表示 = 2;
    r.相手条件 = 2;
    // A ledger reads the account's lines on either side, of every journal type.
    r.貸借選択 = 1;
    r.仕訳タイプ = 0;
    r.仕訳タイプTo = 0;
    if (host_.主科目().isEmpty()) return false;
    r.主科目From = r.主科目To = host_.主科目();
    return true;
}

QString C預金推移データ::sf預金推移表データ作成() {
    return vb::trap(kRun, [&]() -> QString {
        udt帳面条件.出力種別 = 3;
        検索条件DataType r = udt帳面条件;
        if (!df帳面条件設定(r)) return kBadConditions;
        const std::optional<std::vector<int32_t>> counters = 相手科目リスト(host_.副科目表示リスト());
        if (!counters) return kBadConditions;
        const bool bySub = !host_.副科目().isEmpty();
        std::vector<選択副科目> picked;
        if (bySub) {
            picked = host_.df選択副科目取得();
            if (picked.empty()) return kNoSubAccount;
            if (picked.size() > size_t(kAccounts)) return kTooMany;
        }
        udt帳面条件 = r;
        科目名.fill(QString());
        残高.fill(vb::Currency());
        local().execute(QStringLiteral("DELETE T_預金推移表.* FROM T_預金推移表;"));
        engine_.帳面表示条件 = 3;
        if (!bySub) {
            科目数 = 1;
            host_.setProgressMaximum(5);
            host_.setProgressValue(2);
            科目名[1] = host_.主科目名();
            QString result = runAccount(1, *counters, QString());
            if (result.isEmpty()) host_.setProgressValue(5);
            return result;
        }
        科目数 = int16_t(picked.size());
        host_.setProgressMaximum(2 * 科目数);
        for (int n = 1; n <= 科目数; ++n) {
            const 選択副科目& account = picked[size_t(n - 1)];
            host_.setProgressValue(2 * n - 1);
            udt帳面条件.副科目From = udt帳面条件.副科目To = account.code;
            udt帳面条件.主副コードFrom = udt帳面条件.主副コードTo =
                vb::Format(vb::Val(host_.主科目()), u"0000"_qs) + vb::Format(account.code, u"0000"_qs);
            科目名[size_t(n)] = account.text;
            if (QString result = runAccount(n, *counters, vb::CStr(udt帳面条件.主副コードTo));
                !result.isEmpty())
                return result;
            host_.setProgressValue(2 * n);
        }
        return QString();
    });
}

// The ledger of account n, then its rows.
QString C預金推移データ::runAccount(int n, const std::vector<int32_t>& counters, const QString& 主副コード) {
    engine_.条件データ(2);
    if (QString result = engine_.sfデータ作成(); !result.isEmpty()) return result;
    if (主副コード.isEmpty()) host_.setProgressValue(3);
    return sf預金推移表データ作成_Sub(n, counters, 主副コード);
}

QString C預金推移データ::sf預金推移表データ作成_Sub(int n, const std::vector<int32_t>& counters,
                                                    const QString& 主副コード) {
    return vb::trap(kSub, [&]() -> QString {
        if (n < 1 || n > kAccounts) throw vb::Error(vb::err::kSubscript);
        const QString column = QStringLiteral("入出金%1").arg(n);
        const QString listed = placeholders(counters.size());
        for (const Side& side : kSides) {
            // One row per date, counter main account and side; compound entries as "諸口".
            QString counterTest = QStringLiteral("T_帳面表示データ.相手主科目の順番 Is Not Null");
            if (!counters.empty())
                counterTest +=
                    QStringLiteral(" AND T_帳面表示データ.相手主科目の順番 Not In (%1)").arg(listed);
            runBound(QStringLiteral(
                         "INSERT INTO T_預金推移表 ( 日付, 日にち, 主科目名, 主科目の順番, 列番号, %1, "
                         "貸借 ) SELECT T_帳面表示データ.日付, Day(T_帳面表示データ.日付), "
                         "T_帳面表示データ.相手主科目, T_帳面表示データ.相手主科目の順番, %2, %3, %4 "
                         "FROM T_帳面表示データ WHERE %5 AND ((%6) OR T_帳面表示データ.相手主科目='諸口') "
                         "GROUP BY T_帳面表示データ.日付, T_帳面表示データ.相手主科目, "
                         "T_帳面表示データ.相手主科目の順番 HAVING Max(T_帳面表示データ.%7)>0;")
                         .arg(column)
                         .arg(n)
                         .arg(QString::fromUtf16(side.sum))
                         .arg(side.貸借)
                         .arg(kLines, counterTest, QString::fromUtf16(side.amount)),
                     counters);
        }
        if (!counters.empty())
            for (const Side& side : kSides) {
                // The listed counter accounts per counter sub-account and amount.
                runBound(QStringLiteral(
                             "INSERT INTO T_預金推移表 ( 日付, 日にち, 主科目名, 主科目の順番, 副科目名, "
                             "副科目のコード, 列番号, %1, 貸借 ) SELECT T_帳面表示データ.日付, "
                             "Day(T_帳面表示データ.日付), T_帳面表示データ.相手主科目, "
                             "T_帳面表示データ.相手主科目の順番, T_帳面表示データ.相手副科目, "
                             "T_帳面表示データ.相手副科目のコード, %2, %3, %4 FROM T_帳面表示データ "
                             "WHERE %5 AND T_帳面表示データ.%6>0 AND T_帳面表示データ.相手主科目の順番 "
                             "In (%7) GROUP BY T_帳面表示データ.日付, T_帳面表示データ.相手主科目, "
                             "T_帳面表示データ.相手主科目の順番, T_帳面表示データ.相手副科目, "
                             "T_帳面表示データ.相手副科目のコード, T_帳面表示データ.%6;")
                             .arg(column)
                             .arg(n)
                             .arg(QString::fromUtf16(side.sum))
                             .arg(side.貸借)
                             .arg(kLines, QString::fromUtf16(side.amount), listed),
                         counters);
            }
        // The start balance of the ledger just built (the rows of the other ledger kinds aside).
        残高[size_t(n)] = vb::Currency();
        jet::Query balance = local().query(
            主副コード.isEmpty()
                ? QStringLiteral("SELECT T_残高参照.開始残高 FROM T_残高参照 WHERE T_残高参照.帳簿No=3 AND "
                                 "T_残高参照.主科目の順番=?;")
                : QStringLiteral("SELECT T_残高参照.開始残高 FROM T_残高参照 WHERE T_残高参照.帳簿No=3 AND "
                                 "T_残高参照.主副コード=?;"));
        balance.bind(1,
                     主副コード.isEmpty() ? vb::Variant(vb::Val(host_.主科目())) : vb::Variant(主副コード));
        if (balance.next()) 残高[size_t(n)] = vb::CCur(dfNullToZero(balance.value(0)));
        return QString();
    });
}
