#include "client/engine/counter/C相手科目集計作成.h"

#include <QStringList>
#include <map>
#include <optional>
#include <tuple>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/counter/C相手科目集計行.h"
#include "client/engine/counter/I相手科目問い合わせ.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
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

// One half of the build: the chosen side's sums per counter account (and department).
QString halfStatement(const QString& side, const QString& where, bool departments) {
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
               "T_仕訳伝票.削除=2 GROUP BY %5 ")
        .arg(sums, departments ? QStringLiteral(", T_部門.順番, T_部門.名") : QString(), from, where, group);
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

QString C相手科目集計作成::sf相手科目データ作成Sub(bool departments) {
    return vb::trap(kSub, [&]() -> QString {
        const QString sql =
            halfStatement(QStringLiteral("借方"), Where句, departments) + QStringLiteral("UNION ") +
            halfStatement(QStringLiteral("貸方"), Where句, departments) + QStringLiteral("ORDER BY 1;");
        C相手科目集計表 table;
        try {
            jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
            jet::Query q = company.query(sql);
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
        } catch (const vb::Error& e) {
            return chainError(
                vb::errorLine(QStringLiteral("sfOpenRecordsetBySQL"), e.number(), e.description()), kSub, -2,
                QStringLiteral("sfOpenRecordsetBySQL Err"));
        }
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
        if (const QString r = sf相手科目データ作成Sub(departments); !r.isEmpty())
            return chainError(r, kRun, -2, QStringLiteral("sf相手科目データ作成Sub Err"));
        if (const QString r = departments ? sf諸口伝票_部門() : sf諸口伝票(); !r.isEmpty())
            return chainError(r, kRun, -3, QStringLiteral("sf諸口伝票 Err"));
        部門あり = departments;
        screen_.SetProgressValue(3);
        return QString();
    });
}
