#include "client/engine/counter/C相手科目集計作成.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/counter/C相手科目集計行.h"
#include "client/engine/counter/I相手科目問い合わせ.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/ReadSteps.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/TableSql.h"
#include "runtime/jet/Translator.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kRun = QStringLiteral("sf相手科目データ作成 ");
const QString kSub = QStringLiteral("sf相手科目データ作成Sub ");

// " (term Or term) and " of the terms, "" without terms.
QString termsOf(const QStringList& terms) {
    return terms.isEmpty()
               ? QString()
               : QStringLiteral(" (") + terms.join(QStringLiteral(" Or")) + QStringLiteral(") and ");
}

// A department as the report screen's choice box lists it: "順番 名" and its 順番.
std::pair<QString, int32_t> choiceOf(int32_t number, const QString& name) {
    return {QStringLiteral("%1 %2").arg(number).arg(name), number};
}

// The chosen departments from the list (by 順番) or the tree (by T_部門 ID, departments with a 順番
// above 0 only), each once with its name, in the order given.
std::vector<std::pair<QString, int32_t>> departmentsOf(const std::vector<int32_t>& keys, bool byId) {
    std::vector<std::pair<QString, int32_t>> found;
    if (keys.empty()) return found;
    jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
    jet::Query q = company.queryNative(
        byId ? QStringLiteral("SELECT 順番, 名 FROM T_部門 WHERE ID = ? AND グループ = 0")
             : QStringLiteral("SELECT 順番, 名 FROM T_部門 WHERE 順番 = ? AND グループ = 0"));
    for (const int32_t key : keys) {
        q.bind(1, key);
        if (q.next() && vb::CLng(q.value(0)) > 0)
            found.push_back(choiceOf(vb::CLng(q.value(0)), vb::CStr(q.value(1))));
        q.reset();
    }
    return found;
}

// One half of the build: the chosen side's sums per counter account (and department), of the lines
// that also meet `share` when one is given.
QString halfStatement(const QString& side, const QString& where, bool departments,
                      const QString& share = QString()) {
    const bool debit = side == QStringLiteral("借方");
    const QString sums =
        debit ? QStringLiteral(
                    "Sum(T_仕訳伝票明細.借方税込金額) AS 借方税込金額の合計, "
                    "Sum(T_仕訳伝票明細.借方税抜金額) AS 借方税抜金額の合計, 0 AS 貸方税込金額の合計, "
                    "0 AS 貸方税抜金額の合計")
              : QStringLiteral(
                    "0 AS 借方税込金額の合計, 0 AS 借方税抜金額の合計, "
                    "Sum(T_仕訳伝票明細.貸方税込金額) AS 貸方税込金額の合計, "
                    "Sum(T_仕訳伝票明細.貸方税抜金額) AS 貸方税抜金額の合計");
    QString from =
        QStringLiteral(
            "(T_仕訳伝票明細 INNER JOIN T_主科目 ON T_仕訳伝票明細.%1主科目ID = T_主科目.主科目ID) "
            "LEFT JOIN T_主科目 AS T_主科目_1 ON T_仕訳伝票明細.%1の相手主科目ID = "
            "T_主科目_1.主科目ID")
            .arg(side);
    if (departments)
        from =
            QStringLiteral("(%1) INNER JOIN T_部門 ON T_仕訳伝票明細.%2部門ID = T_部門.ID").arg(from, side);
    const QString group =
        departments ? QStringLiteral("T_主科目_1.主科目の順番, T_主科目_1.主科目名, T_部門.順番, T_部門.名")
                    : QStringLiteral("T_主科目_1.主科目の順番, T_主科目_1.主科目名");
    return QStringLiteral(
               "SELECT T_主科目_1.主科目の順番, T_主科目_1.主科目名, %1%2 FROM T_仕訳伝票 RIGHT JOIN (%3) ON "
               "T_仕訳伝票.ID = T_仕訳伝票明細.ID WHERE (%4) AND T_仕訳伝票明細.削除=2 AND "
               "T_仕訳伝票.削除=2 %5GROUP BY %6 ")
        .arg(sums, departments ? QStringLiteral(", T_部門.順番, T_部門.名") : QString(), from, where,
             share.isEmpty() ? QString() : QStringLiteral("AND %1 ").arg(share), group);
}

// The build in one statement: both halves, one row per counter account (and department) and half,
// ordered by the counter account.
QString buildStatement(const QString& where, bool departments) {
    return halfStatement(QStringLiteral("借方"), where, departments) + QStringLiteral("UNION ") +
           halfStatement(QStringLiteral("貸方"), where, departments) + QStringLiteral("ORDER BY 1;");
}

// The halves' sums of the build read a share of the slips at a time, gathered in a work table per
// half on the company file's handle: their totals go through the one statement's UNION and ORDER BY
// 1, so that the rows, their values and their order are those of the build in one statement. The
// values are kept as SQLite gave them (no affinity); the names compare as the file's names do.
class ShareSums {
public:
    explicit ShareSums(jet::Database& company, bool departments)
        : company_(company), departments_(departments) {
        drop();
        for (const QString& table : kTables)
            company_.executeNative(
                QStringLiteral(
                    "CREATE TABLE %1 (主科目の順番, 主科目名 COLLATE %2, 借方税込, 借方税抜, 貸方税込, "
                    "貸方税抜, 部門の順番, 部門名 COLLATE %2)")
                    .arg(table, QString::fromUtf16(jet::tablesql::kCollation)));
    }
    ~ShareSums() {
        try {
            drop();
        } catch (const vb::Error&) {
            // Left to the next build, which drops them first, or to the handle's end.
        }
    }
    ShareSums(const ShareSums&) = delete;
    ShareSums& operator=(const ShareSums&) = delete;

    // The half's sums of the share's lines (debit: half 0).
    void add(int half, const QString& where, const QString& share) {
        const QString side = half == 0 ? QStringLiteral("借方") : QStringLiteral("貸方");
        const jet::Translation& select =
            jet::translateCached(halfStatement(side, where, departments_, share));
        company_.executeNative(
            QStringLiteral("INSERT INTO %1 (%2) %3").arg(kTables[half], columns(), select.sql));
    }

    // The build's rows from the shares' sums.
    jet::Query rows() {
        const QString keys = departments_ ? QStringLiteral("主科目の順番, 主科目名, 部門の順番, 部門名")
                                          : QStringLiteral("主科目の順番, 主科目名");
        const QString department = departments_ ? QStringLiteral(", 部門の順番, 部門名") : QString();
        return company_.queryNative(
            QStringLiteral(
                "SELECT 主科目の順番, 主科目名, sum(借方税込), sum(借方税抜), 0, 0%1 FROM %2 GROUP BY "
                "%4 UNION SELECT 主科目の順番, 主科目名, 0, 0, sum(貸方税込), sum(貸方税抜)%1 FROM %3 "
                "GROUP BY %4 ORDER BY 1")
                .arg(department, kTables[0], kTables[1], keys));
    }

private:
    QString columns() const {
        return QStringLiteral("主科目の順番, 主科目名, 借方税込, 借方税抜, 貸方税込, 貸方税抜") +
               (departments_ ? QStringLiteral(", 部門の順番, 部門名") : QString());
    }
    void drop() {
        for (const QString& table : kTables)
            company_.executeNative(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    }

    static inline const QString kTables[2] = {QStringLiteral("temp.[相手科目集計の借方]"),
                                              QStringLiteral("temp.[相手科目集計の貸方]")};
    jet::Database& company_;
    bool departments_;
};

// The build's rows merged into the table, in the order they come.
void mergeRows(jet::Query& q, bool departments, C相手科目集計表& table) {
    while (q.next()) {
        C相手科目集計行 row;
        row.主科目の順番 = q.value(0).isNull() ? std::nullopt : std::optional(vb::CLng(q.value(0)));
        row.主科目名 = row.主科目の順番 ? vb::CStr(q.value(1)) : QStringLiteral("諸口");
        row.借方税込 = C相手科目集計行::amount(q.value(2));
        row.借方税抜 = C相手科目集計行::amount(q.value(3));
        row.貸方税込 = C相手科目集計行::amount(q.value(4));
        row.貸方税抜 = C相手科目集計行::amount(q.value(5));
        if (departments) {
            row.部門の順番 = vb::CLng(q.value(6));
            row.部門名 = vb::CStr(q.value(7));
        }
        table.merge(row);
    }
}

}  // namespace

QString C相手科目集計作成::sf条件文作成_相手(bool& departments) {
    return vb::trap(QStringLiteral("sf条件文作成_相手 "), [&]() -> QString {
        Where句.clear();
        departments = false;
        col部門.clear();
        if (g会社.部門設定 == 1 && (screen_.集計対象() == 2 || screen_.集計対象() == 3)) {
            departments = true;
            if (screen_.集計対象() == 2) {
                col部門 = departmentsOf(screen_.選択部門(), false);
            } else if (const auto ids = screen_.部門IDリスト()) {
                // A group node that stands for no department is no choice; the top node is all of them.
                col部門 = departmentsOf(*ids, true);
                if (col部門.empty()) return QStringLiteral("条件設定に不備があります");
            }
            QStringList terms;
            for (const auto& d : col部門) terms << QStringLiteral(" T_部門.順番 = %1").arg(d.second);
            Where句 += termsOf(terms);
        }
        if (screen_.主科目副科目() == 1) {
            QStringList terms;
            for (const int32_t item : screen_.選択主科目())
                terms << QStringLiteral(" T_主科目.主科目の順番= %1").arg(item % 10000);
            if (terms.isEmpty()) return QStringLiteral("主科目が選択されていません");
            Where句 += termsOf(terms);
        }
        const QDate from = screen_.日付から(), to = screen_.日付まで();
        if (!from.isValid() || !to.isValid()) return QStringLiteral("日付が正しくありません");
        Where句 +=
            QStringLiteral("(T_仕訳伝票明細.日付 Between #%1# and #%2#)")
                .arg(from.toString(QStringLiteral("yyyy/MM/dd")), to.toString(QStringLiteral("yyyy/MM/dd")));
        return QString();
    });
}

std::vector<QString> C相手科目集計作成::slipShares(jet::Database& company) {
    // A share of a busy account at 1,000,000 lines is read in some hundredths of a second.
    constexpr int64_t kShares = 16;
    if (!ado::ReadSteps::open()) return {QString()};
    jet::Query q = company.query(QStringLiteral("SELECT Min(ID), Max(ID) FROM T_仕訳伝票明細;"));
    if (!q.next() || q.value(0).isNull()) return {QString()};
    const int64_t first = vb::CLng(q.value(0)), last = vb::CLng(q.value(1));
    const int64_t width = std::max<int64_t>(1, (last - first + kShares) / kShares);
    std::vector<QString> shares;
    for (int64_t from = first; from <= last; from += width) {
        QStringList terms;
        if (from > first) terms << QStringLiteral("T_仕訳伝票明細.ID >= %1").arg(from);
        if (from + width <= last) terms << QStringLiteral("T_仕訳伝票明細.ID < %1").arg(from + width);
        shares.push_back(terms.join(QStringLiteral(" AND ")));
    }
    return shares;
}

QString C相手科目集計作成::build(bool departments, C相手科目集計表& table) {
    try {
        jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        const std::vector<QString> shares = slipShares(company);
        if (shares.size() == 1) {
            jet::Query q = company.query(buildStatement(Where句, departments));
            mergeRows(q, departments, table);
            return QString();
        }
        ShareSums sums(company, departments);
        const size_t steps = 2 * shares.size();
        for (size_t step = 0; step < steps; ++step) {
            if (step > 0) ado::ReadSteps::step(0.5 * double(step) / double(steps));
            sums.add(int(step % 2), Where句, shares[step / 2]);
        }
        jet::Query q = sums.rows();
        mergeRows(q, departments, table);
    } catch (const vb::Error& e) {
        return chainError(vb::errorLine(QStringLiteral("sfOpenRecordsetBySQL"), e.number(), e.description()),
                          kSub, -2, QStringLiteral("sfOpenRecordsetBySQL Err"));
    }
    return QString();
}

QString C相手科目集計作成::sf相手科目データ作成Sub(bool departments) {
    return vb::trap(kSub, [&]() -> QString {
        C相手科目集計表 table;
        if (const QString r = build(departments, table); !r.isEmpty()) return r;
        table.save();
        return QString();
    });
}

QString C相手科目集計作成::sf相手科目データ作成() {
    return vb::trap(kRun, [&]() -> QString {
        screen_.SetProgressMax(3);
        screen_.SetProgressValue(1);
        bool departments = false;
        if (const QString r = sf条件文作成_相手(departments); !r.isEmpty())
            return chainError(r, kRun, -1, QStringLiteral("sf条件文作成_相手 Err"));
        screen_.SetProgressValue(2);
        // The table is written once, built and attributed: a run that fails or is stopped leaves the
        // last run's rows.
        C相手科目集計表 table;
        if (const QString r = vb::trap(kSub, [&] { return build(departments, table); }); !r.isEmpty())
            return chainError(r, kRun, -2, QStringLiteral("sf相手科目データ作成Sub Err"));
        const QString attribution =
            departments ? QStringLiteral("sf諸口伝票_部門 ") : QStringLiteral("sf諸口伝票 ");
        if (const QString r = vb::trap(attribution, [&] { return attribute(table, departments); });
            !r.isEmpty())
            return chainError(r, kRun, -3, QStringLiteral("sf諸口伝票 Err"));
        table.save();
        部門あり = departments;
        screen_.SetProgressValue(3);
        return QString();
    });
}
