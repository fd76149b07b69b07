// Output kinds 4 (trial balance of a period), 8 (one period of the month-by-month trial balance) and
// 7 and 9 (the statement figures). A run makes or empties its work tables in the company file,
// fills the account rows with their opening balances, sums the selected slip lines in one grouped
// pass (the journal work table keeps its name but stays empty: the engine reads the slip lines
// themselves), builds the subtotal rows and statement totals, and copies the finished rows into the
// local result table. Failures come back as chains of dfSemCreate lines.
#include <QStringList>

#include "client/context/M経理定数_システム科目.h"
#include "client/context/M経理定数_期間.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/I進捗.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/engine/trialbalance/試算表開始行.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Step 2 returns this name itself when the connection fails to open, and its trap uses the same
// name, so both kinds of failure carry the same label.
const QString kStep2 = QStringLiteral("sf試算表_2試算表テーブルの用意 ");

QString line(const QString& name, int32_t step, const QString& text) {
    return dfSemCreate(name, step, text, {});
}

// A run's own lines behind a failing step's text.
QString runFailure(const QString& run, const QString& text, const QString& step) {
    // The innermost failure stays in front: the step's own text, then the label of the step that
    // failed, then the run's closing エラー発生, joined by "| ".
    return text + QStringLiteral("| ") + line(run, -1, step) + QStringLiteral("| ") +
           line(run, -1, QStringLiteral("エラー発生"));
}

// Null and Empty become "no value", so that an account that is not set up stays distinct from the
// number 0. Anything else goes through CLng.
std::optional<int32_t> idOf(const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return vb::CLng(v);
}

// The number at the start of a list entry's text (0 when there is none).
int32_t leadingNumber(const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    const QString t = vb::CStr(v).trimmed();
    // Takes an optional sign and the digits after it: "12 営業" gives 12, "-3" gives -3. Text
    // without leading digits, a lone sign or a number too large for 32 bits makes toInt fail and
    // gives 0.
    qsizetype end = 0;
    while (end < t.size() && (t[end].isDigit() || (end == 0 && (t[end] == u'-' || t[end] == u'+')))) ++end;
    bool ok = false;
    const int32_t n = t.left(end).toInt(&ok);
    return ok ? n : 0;
}

// The year stands first and month and day have two digits, as in #2024/04/01#, so the literal
// reads the same whatever the machine's date settings.
QString jetDate(const vb::Variant& v) {
    return QStringLiteral("#%1#").arg(vb::toQDate(v).toString(QStringLiteral("yyyy/MM/dd")));
}

// A run's end, whatever its outcome: the connection to the company file closes.
struct RunScope {
    // A reference to the engine's pointer, not to a connection: the scope is set up before step 2
    // opens the company file, and still closes whatever is open when the run ends, by return or by
    // exception.
    std::unique_ptr<jet::Database>& cn;
    ~RunScope() { cn.reset(); }
};

// The database stays owned by the global connection. Without that connection the error thrown here
// reaches the trap of the step that asked.
jet::Database& localDatabase() {
    if (!gLocalConnection) throw vb::Error(vb::err::kObjectNotSet);
    return gLocalConnection->database();
}

// Copies the template's layout, defaults and indexes under the new name.
void copyTemplate(jet::Database& db, const QString& templateName, const QString& name) {
    // tbl_name matches the table's own row and those of its indexes. In descending order "table"
    // comes before "index", so the table exists when its indexes are created. Indexes that SQLite
    // makes by itself have no sql text and are left out; they come back with the table.
    jet::Query q = db.queryNative(
        QStringLiteral(
            "SELECT type, sql FROM sqlite_master WHERE tbl_name = '%1' AND sql IS NOT NULL ORDER BY "
            "type DESC;")
            .arg(templateName));
    // All statements are collected before the first one runs, so the schema does not change while
    // sqlite_master is still being read.
    QStringList statements;
    while (q.next()) {
        QString sql = vb::CStr(q.value(1));
        const QString from = QStringLiteral("[%1]").arg(templateName), to = QStringLiteral("[%1]").arg(name);
        // An index name is unique in the whole SQLite database, so the copy needs names of its
        // own: the prefix "[T_試算表." becomes "[" plus the new name plus ".". The replacement of the
        // table name below includes the closing bracket, so [T_試算表仕訳データ] is not touched when T_試算表
        // is copied.
        if (vb::CStr(q.value(0)) == u"index")
            sql.replace(QStringLiteral("[%1.").arg(templateName), QStringLiteral("[%1.").arg(name));
        sql.replace(from, to);
        statements << sql;
    }
    // A missing template yields no statements at all; without this test the copy would seem to
    // succeed and the run would fail later on a table that was never made.
    if (statements.isEmpty())
        throw vb::Error(3078, QStringLiteral("テーブル '%1' が見つかりません。").arg(templateName));
    for (const QString& sql : statements) db.executeNative(sql);
}

}  // namespace

// The clauses. A department range without an end runs From..From; a list without an entry above
// 0 names no departments.
部門選択 CB伝票検索::departmentsOfRun() const {
    部門選択 d;
    if (g会社.部門設定 != 1) return d;
    const 検索条件DataType& r = 検索条件_;
    if (!r.部門From.isNull() && !r.部門From.isEmpty()) {
        // Just the mode is set here, because the departments that exist within the range have to
        // be read from the company file; takeRangeDepartments adds them once the connection is
        // open.
        d.mode = 部門選択::方式::範囲;
        return d;
    }
    // Entries of 0, below 0 or without a leading number are dropped; the others keep the list's
    // order. If nothing is left, the run covers the whole company.
    for (const vb::Variant& e : r.部門リスト)
        if (const int32_t n = leadingNumber(e); n > 0) d.departments.push_back(n);
    d.mode = d.departments.empty() ? 部門選択::方式::全社 : 部門選択::方式::一覧;
    return d;
}

// Both entries share one builder. The statement variant passes over the record's type range and
// takes lines of every type.
QString CB伝票検索::sf条件文作成_試算表() { return buildClauses(false); }
QString CB伝票検索::sf条件文作成_決算書() { return buildClauses(true); }

// Writes the same choice in two forms: the SQL texts, and selection_, by which sumsOfLines picks
// the lines. A rule changed in one form has to be changed in the other. The step that reads the
// sums depends on this having run for the current record.
QString CB伝票検索::buildClauses(bool statement) {
    return vb::trap(
        statement ? QStringLiteral("sf条件文作成_決算書 ") : QStringLiteral("sf条件文作成_試算表 "), [&] {
            // The texts are members and outlive a run, and the branches below fill just those that
            // they need, so leftovers of an earlier choice have to go first.
            部門条件文.clear(), 仕訳データ条件文.clear(), 仕訳データ期間条件文.clear(),
                集計期間まで条件文.clear(), 集計期間条件文.clear();
            const 検索条件DataType& r = 検索条件_;
            const QString F = jetDate(r.日付From), T = jetDate(r.日付To), J = g試算表仕訳データテーブル名;
            // n and m are the first and last line type asked for; n = 0 stands for no restriction
            // by type, which is what a statement uses.
            const int n = statement ? 0 : r.仕訳タイプ, m = statement ? 0 : r.仕訳タイプTo;
            QString C, D;
            const 部門選択 run = departmentsOfRun();
            if (g会社.部門設定 == 1 && run.mode == 部門選択::方式::範囲) {
                const int32_t from = leadingNumber(r.部門From);
                // A From of 3 without a To gives the range 3 to 3.
                const int32_t to = r.部門To.isNull() || r.部門To.isEmpty() ? from : leadingNumber(r.部門To);
                C = QStringLiteral(" (T_部門_1.順番 >= %1 and T_部門_1.順番 <= %2) ").arg(from).arg(to);
                D = QStringLiteral(" (T_部門.順番 >= %1 and T_部門.順番 <= %2) ").arg(from).arg(to);
            } else if (run.mode == 部門選択::方式::一覧) {
                // C tests the credit side's department (T_部門_1), D the debit side's (T_部門). For
                // the departments 2 and 5 the loop leaves "… = 2 Or … = 5 Or"; chopped(3) takes
                // off the last " Or" before the parentheses close.
                for (const int32_t e : run.departments) {
                    C += QStringLiteral(" T_部門_1.順番 = %1 Or").arg(e);
                    D += QStringLiteral(" T_部門.順番 = %1 Or").arg(e);
                }
                C = QStringLiteral(" (") + C.chopped(3) + QStringLiteral(") ");
                D = QStringLiteral(" (") + D.chopped(3) + QStringLiteral(") ");
            }
            if (!D.isEmpty()) 部門条件文 = D;
            const QString live = QStringLiteral(" and (T_仕訳伝票明細.削除=2) ");
            selection_ = {};
            selection_.from = vb::toQDate(r.日付From), selection_.to = vb::toQDate(r.日付To);
            selection_.n = n, selection_.m = m;
            // The range 1 to 7 counts as all types, like n = 0. The period is then split by date
            // alone, and typedPeriod keeps its default.
            const bool all = statement || n == 0 || (n == 1 && m == 7);
            if (all) {
                仕訳データ条件文 =
                    D.isEmpty()
                        ? QStringLiteral(" (T_仕訳伝票明細.日付 <=") + T +
                              QStringLiteral(") and (T_仕訳伝票明細.削除=2) ")
                        : QStringLiteral(
                              " (((T_仕訳伝票明細.日付 <=%1) and (%2) and (T_仕訳伝票明細.削除=2))  or "
                              "((T_仕訳伝票明細.日付 <=%1) and (%3) and (T_仕訳伝票明細.削除=2)) ) ")
                              .arg(T, C, D);
                // Before the period means dated before F. The period clause needs no upper end of
                // its own, since 仕訳データ条件文 already stops at the end date T.
                集計期間まで条件文 = J + QStringLiteral(".日付<") + F;
                集計期間条件文 = J + QStringLiteral(".日付>=") + F;
                selection_.before = 試算表選択::前期間::全種別;
                return QString();
            }
            // For the types 2, 3, 5 and 6, the lines before the period are those dated before F
            // with a type up to n. For 4 and 7 the day F itself counts too, but only types below
            // n. With n = 4 and F = 2024/09/30, a line of type 3 on that day belongs to the
            // opening balance and a line of type 4 does not.
            const bool lt = n == 2 || n == 3 || n == 5 || n == 6, le = n == 4 || n == 7;
            if (lt || le) {
                const QString p1 =
                    lt ? QStringLiteral("(T_仕訳伝票明細.日付 <") : QStringLiteral("(T_仕訳伝票明細.日付 <=");
                const QString p2 = lt ? QStringLiteral(" and (T_仕訳伝票明細.仕訳タイプ <= ")
                                      : QStringLiteral(" and (T_仕訳伝票明細.仕訳タイプ < ");
                const QString p3 = lt ? QStringLiteral(".日付<") : QStringLiteral(".日付<=");
                const QString p4 = lt ? QStringLiteral(".仕訳タイプ <= ") : QStringLiteral(".仕訳タイプ < ");
                仕訳データ条件文 = D.isEmpty()
                                       ? QStringLiteral(" ") + p1 + F + QStringLiteral(") ") + live + p2 +
                                             QString::number(n) + QStringLiteral(" ) ")
                                       : QStringLiteral("((") + p1 + F + QStringLiteral(")  and (") + C +
                                             QStringLiteral(") ") + live + p2 + QString::number(n) +
                                             QStringLiteral(" ) ) or ( ") + p1 + F +
                                             QStringLiteral(")  and (") + D + QStringLiteral(") ") + live +
                                             p2 + QString::number(n) + QStringLiteral(" ) ))");
                集計期間まで条件文 =
                    J + p3 + F + QStringLiteral("  and ") + J + p4 + QString::number(n) + QStringLiteral(" ");
                // Has to match the comparison signs chosen above: 種別以下 goes with "date < F, type
                // <= n", 種別未満 with "date <= F, type < n".
                selection_.before = lt ? 試算表選択::前期間::種別以下 : 試算表選択::前期間::種別未満;
            }
            // The period itself runs from F to T with both days included, and the types from n to
            // m, both included.
            const QString range =
                QStringLiteral("(T_仕訳伝票明細.日付 >=%1 and T_仕訳伝票明細.日付 <=%2) ").arg(F, T);
            const QString types =
                QStringLiteral(" and (T_仕訳伝票明細.仕訳タイプ >= %1 and T_仕訳伝票明細.仕訳タイプ <= %2 ) ")
                    .arg(n)
                    .arg(m);
            if (D.isEmpty())
                仕訳データ期間条件文 = QStringLiteral(" ") + range.chopped(1) +
                                       QStringLiteral(
                                           " and (T_仕訳伝票明細.削除=2) and "
                                           "(T_仕訳伝票明細.仕訳タイプ >= %1 and "
                                           "T_仕訳伝票明細.仕訳タイプ <= %2 ) ")
                                           .arg(n)
                                           .arg(m);
            else
                仕訳データ期間条件文 = QStringLiteral("( (") + range + QStringLiteral(" and (") + C +
                                       QStringLiteral(") ") + live + types + QStringLiteral(") or ( ") +
                                       range + QStringLiteral(" and (") + D + QStringLiteral(") ") + live +
                                       types + QStringLiteral("))");
            // The arg call with three strings fills %1 to %3 in one go; each later arg takes the
            // lowest marker left, so n lands in %4 and m in %5. Swapping the calls would swap the
            // ends of the type range.
            集計期間条件文 = D.isEmpty()
                                 ? QStringLiteral(
                                       " ( %1.日付>=%2 and %1.日付<=%3 ) and (%1.仕訳タイプ >= %4 and "
                                       "%1.仕訳タイプ <= %5) ")
                                       .arg(J, F, T)
                                       .arg(n)
                                       .arg(m)
                                 : QStringLiteral(
                                       " (%1.日付>=%2 and %1.日付<=%3)  and (%1.仕訳タイプ >= %4 and "
                                       "%1.仕訳タイプ <= %5 ) ")
                                       .arg(J, F, T)
                                       .arg(n)
                                       .arg(m);
            selection_.typedPeriod = true;
            // A range that starts at type 1 has no lower type whose lines could come before it.
            // With なし the opening step returns early and the balances brought in stay as they are.
            if (n == 1) {
                仕訳データ条件文.clear(), 集計期間まで条件文.clear();
                selection_.before = 試算表選択::前期間::なし;
            }
            return QString();
        });
}

// Gives "" on success and a failure text for a database error, so callers test the text. Other
// exceptions pass on to the caller's trap.
QString CB伝票検索::openServerCn(const QString& step) {
    try {
        serverCn_ =
            std::make_unique<jet::Database>(jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword));
    } catch (const vb::Error&) {
        // When opening throws, the assignment never happens and the pointer would still hold an
        // earlier connection; the reset makes sure that none is left after a failure.
        serverCn_.reset();
        return line(step, -1, QStringLiteral("ServerCn Open Err"));
    }
    return QString();
}

// The departments of a range: departments only, a group folder of T_部門 has no rows of its own.
void CB伝票検索::takeRangeDepartments() {
    // Needs the open connection and the mode set by departmentsOfRun; a list or a whole-company
    // run passes through unchanged.
    if (departments_.mode != 部門選択::方式::範囲) return;
    const int32_t from = leadingNumber(検索条件_.部門From);
    const int32_t to =
        検索条件_.部門To.isNull() || 検索条件_.部門To.isEmpty() ? from : leadingNumber(検索条件_.部門To);
    // A range from 3 to 5 in which 4 is a group folder gives the departments 3 and 5. A range
    // whose end lies below its start gives none.
    jet::Query q = serverCn_->queryNative(
        QStringLiteral("SELECT 順番 FROM T_部門 WHERE グループ = 0 AND 順番 BETWEEN %1 AND %2 ORDER BY 順番;")
            .arg(from)
            .arg(to));
    while (q.next()) departments_.departments.push_back(vb::CLng(q.value(0)));
    col試算表部門 = departments_.departments;
}

void CB伝票検索::setBar(int32_t value) {
    if (progress_) progress_->SetValue(value);
}

// The rate must be above 0 even when the host asks for a conversion: multiplying by 0 would wipe
// out every amount.
bool CB伝票検索::rateAsked() const { return host_ && host_->レート変換する() == 1 && gレート > 0; }

// The steps calculate on table_ in memory, and the work table is its written copy. The final copy
// into the local table reads the work table, so a step that changes table_ has to save it before
// then.
void CB伝票検索::saveTable(const QString& table) { table_.save(*serverCn_, table); }

std::vector<仕訳合計> CB伝票検索::sumsOfLines() {
    // Outside a OneReading each call reads the slip lines afresh.
    if (!oneReading_) return query仕訳合計(read仕訳合計(*serverCn_), selection_);
    // Within a OneReading the first call reads the lines and later calls filter that same reading
    // by their own selection_. Twelve monthly runs thus cost one reading, but lines booked
    // meanwhile are not seen until a new OneReading begins.
    if (!oneReading_->lines_) oneReading_->lines_ = read仕訳合計(*serverCn_);
    return query仕訳合計(*oneReading_->lines_, selection_);
}

// Registers itself with the engine for as long as it lives, so it must not outlive the engine. Its
// end clears the pointer instead of restoring an earlier one, so use one at a time.
CB伝票検索::OneReading::OneReading(CB伝票検索& engine) : engine_(engine) { engine_.oneReading_ = this; }

CB伝票検索::OneReading::~OneReading() { engine_.oneReading_ = nullptr; }

QString CB伝票検索::sf試算表_0計算確認() { return QString(); }

QString CB伝票検索::sf試算表_2試算表テーブルの用意() {
    return vb::trap(kStep2, [&]() -> QString {
        if (QString failed = openServerCn(kStep2); !failed.isEmpty()) return failed;
        jet::Database& db = *serverCn_;
        // The table names are globals and last beyond the run: the first run makes the tables
        // under new names, later runs find the names set and just empty the tables.
        if (!g試算表テーブル名.isEmpty()) {
            db.execute(QStringLiteral("DELETE %1.* FROM %1;").arg(g試算表テーブル名));
            db.execute(QStringLiteral("DELETE %1.* FROM %1;").arg(g試算表仕訳データテーブル名));
        } else {
            g試算表テーブル名 = sf作業テーブル名(QStringLiteral("T_試算表"));
            copyTemplate(db, QStringLiteral("T_試算表"), g試算表テーブル名);
            g試算表仕訳データテーブル名 = sf作業テーブル名(QStringLiteral("T_試算表仕訳データ"));
            copyTemplate(db, QStringLiteral("T_試算表仕訳データ"), g試算表仕訳データテーブル名);
        }
        classes_ = load科目分類(db);
        // The order matters: the mode comes from the record, a range is then resolved through the
        // open connection, and the opening rows below are built from the finished department list.
        departments_ = departmentsOfRun();
        takeRangeDepartments();
        開始行の順番 orders;
        const QString filled =
            fill開始行(db, table_, departments_, g会社.業種区分,
                       {idOf(g前期繰越利益ID), idOf(g前期繰越利益ID2), idOf(g当期未処分利益ID)}, orders);
        if (!filled.isEmpty()) return filled;
        // Null when the opening rows hold no such account.
        当期未処分利益の順番 =
            orders.当期未処分利益 ? vb::Variant(*orders.当期未処分利益) : vb::Variant::null();
        // The order of 当期製品製造原価 is not known yet. It is looked up below and stays without a value
        // if its ID is not set or the account is not found in both tables.
        systemOrders_ = {idOf(仮払消費税の順番), idOf(仮受消費税の順番), std::nullopt, orders.当期未処分利益};
        if (const auto id = idOf(g当期製品製造原価ID)) {
            jet::Query q = db.queryNative(
                QStringLiteral(
                    "SELECT m.主科目の順番 FROM T_システム科目 s INNER JOIN T_主科目 m ON s.主科目ID = "
                    "m.主科目ID WHERE s.主科目ID = %1;")
                    .arg(*id));
            if (q.next()) systemOrders_.当期製品製造原価 = idOf(q.value(0));
        }
        saveTable(g試算表テーブル名);
        return QString();
    });
}

QString CB伝票検索::sf試算表_3データの取得() {
    return vb::trap(QStringLiteral("sf試算表_3データの取得 "), [&] {
        // Relies on selection_ from the clause step and on the connection opened in step 2. The
        // sums are kept in sums_, from which both the opening pass and the period pass draw.
        sums_ = sumsOfLines();
        return QString();
    });
}

// Phase 0 sums the lines before the period, phase 1 those of the period. Both passes add to the
// rows of table_ in memory and then build the totals; saving is left to the calling step.
QString CB伝票検索::sf試算表_5集計(int phase) {
    const QString name = QStringLiteral("sf試算表_5集計 ");
    return vb::trap(name, [&] {
        試算表集計 pass{table_, classes_, departments_, systemOrders_, 検索条件_.税抜税込 == 1};
        const QString sums = pass.sub1(sums_, phase);
        // "RecordSet is Empty" is no failure here: without any lines the subtotals still have to
        // be built from the balances already in the rows.
        if (!sums.isEmpty() && sums != kEmpty)
            return sums + QStringLiteral(" | ") + line(name, -1, QStringLiteral("sf試算表_5集計Sub1 Err"));
        const QString totals = pass.sub2();
        // The global holds one figure for the whole run, so a run that keeps its rows per
        // department leaves it unchanged.
        if (!departments_.perDepartment()) g主科目40007残高 = pass.主科目40007残高;
        if (!totals.isEmpty())
            return totals + QStringLiteral(" | ") + line(name, -1, QStringLiteral("sf試算表_5集計Sub2 Err"));
        return QString();
    });
}

QString CB伝票検索::sf試算表_4集計期間までの残高の設定() {
    const QString name = QStringLiteral("sf試算表_4集計期間までの残高の設定 ");
    return vb::trap(name, [&] {
        // Without lines before the period (the year's first day, or a type range that takes none)
        // the opening balances are the balances brought in.
        if (vb::toQDate(g会社.会計期間開始日) == selection_.from ||
            selection_.before == 試算表選択::前期間::なし)
            return QString();
        const QString summed = sf試算表_5集計(0);
        if (!summed.isEmpty()) {
            saveTable(g試算表テーブル名);
            return summed + QStringLiteral(" | ") + line(name, -1, QStringLiteral("sf試算表_5集計 Err"));
        }
        // The balance reached before the period becomes the opening balance, and the row starts
        // again from zero: a 残高 of 120 moves to 前月残高, and 借方, 貸方 and 残高 become 0. 残高 has to be
        // read before it is cleared.
        for (試算表行& r : table_.rows) r.前月残高 = r.残高, r.借方 = 0, r.貸方 = 0, r.残高 = 0;
        // The period pass builds the totals anew, so rows with an order above 10000 leave the
        // table first; a row at exactly 10000 stays.
        std::erase_if(table_.rows, [](const 試算表行& r) { return r.主科目の順番 > 10000; });
        saveTable(g試算表テーブル名);
        return QString();
    });
}

QString CB伝票検索::sf試算表_6集計期間の残高の設定() {
    const QString name = QStringLiteral("sf試算表_6集計期間の残高の設定 ");
    return vb::trap(name, [&] {
        const QString summed = sf試算表_5集計(1);
        if (!summed.isEmpty()) {
            saveTable(g試算表テーブル名);
            return summed + QStringLiteral(" | ") + line(name, -1, QStringLiteral("sf試算表_5集計 Err"));
        }
        // The flags are kept twice: in flags_, which shapeStatements needs later in a statement
        // run, and in the globals set below. This step therefore has to come before sf決算書_7.
        flags_ = shapePeriod(table_, *serverCn_, 集計範囲の選択);
        g販売費及び一般管理費あり = flags_.販売費及び一般管理費あり;
        g労務費あり = flags_.労務費あり;
        g製造経費あり = flags_.製造経費あり;
        saveTable(g試算表テーブル名);
        return QString();
    });
}

QString CB伝票検索::sf試算表_資本の部の修正(int16_t flag) {
    return vb::trap(QStringLiteral("sf試算表_資本の部の修正 "), [&] {
        // -1 is Basic's True. The trial balance passes -1 and the statement run 0, and any value
        // other than -1 counts as false.
        correctCapital(table_, flag == -1, departments_);
        saveTable(g試算表テーブル名);
        return QString();
    });
}

// Empties the local table and copies the work table into it: "" or "RecordSet is Empty" kept,
// "Cancel" only for the operator's cancel; a failing copy reports its error.
QString CB伝票検索::copyResult(const QString& localTable, const QString& workTable) {
    jet::Database& local = localDatabase();
    // Emptying and refilling form one transaction, so a failing copy is not committed with the old
    // rows already deleted. An empty result and the operator's cancel do commit, which means the
    // previous result is gone in both cases.
    jet::Transaction tx(local);
    local.execute(QStringLiteral("DELETE %1.* FROM %1;").arg(localTable));
    const QString copied =
        sf仕訳DataCopy(local, localTable, QStringLiteral("SELECT %1.* FROM %1").arg(workTable));
    if (copied.isEmpty() || copied == kEmpty || copied == kCancel) tx.commit();
    return copied;
}

QString CB伝票検索::sf試算表_7集計結果の取得() {
    return vb::trap(QStringLiteral("sf試算表_7集計結果の取得 "),
                    [&] { return copyResult(QStringLiteral("T_試算表"), g試算表テーブル名); });
}

QString CB伝票検索::sf試算表_レート変換する() {
    return vb::trap(QStringLiteral("sf試算表_レート変換する "), [&] {
        // The rate is written with up to 15 significant digits and a decimal point, independent of
        // the locale, as SQL needs it.
        const QString r = QString::number(gレート, 'g', 15);
        QStringList sets;
        // Each column is rounded by itself, so converted figures need not add up: at a rate of
        // 0.01, 140 and 140 become 1 and 1, while their sum 280 becomes 3. The update multiplies
        // what is in the local table, so it may run only once after each copy.
        for (const QString& c : {QStringLiteral("前月残高"), QStringLiteral("借方"), QStringLiteral("貸方"),
                                 QStringLiteral("当月残高"), QStringLiteral("残高")})
            sets << QStringLiteral("T_試算表.%1 = Round([%1] * %2,0)").arg(c, r);
        localDatabase().execute(QStringLiteral("UPDATE T_試算表 SET ") + sets.join(QStringLiteral(" , ")) +
                                QStringLiteral(" ;"));
        return QString();
    });
}

QString CB伝票検索::sf試算表_1表示() {
    const QString name = QStringLiteral("sf試算表_1表示 ");
    QString held;
    try {
        // Declared inside the try, so the company file is already closed when the catch block
        // builds its text.
        const RunScope scope{serverCn_};
        SetProgressValue(1);
        if (held = sf試算表_0計算確認(); !held.isEmpty())
            return runFailure(name, held, QStringLiteral("sf試算表_0計算確認 Err"));
        if (held = sf試算表_2試算表テーブルの用意(); !held.isEmpty())
            return runFailure(name, held, QStringLiteral("sf試算表_2試算表テーブルの用意 Err"));
        setBar(2);
        // Has to come before the data step, which selects by the selection_ set here.
        sf条件文作成_試算表();
        if (held = sf試算表_3データの取得(); !held.isEmpty())
            return runFailure(name, held, QStringLiteral("sf試算表_3データの取得 Err"));
        setBar(3);
        if (held = sf試算表_4集計期間までの残高の設定(); !held.isEmpty())
            return runFailure(name, held, QStringLiteral("sf試算表_4集計期間までの残高の設定 Err"));
        setBar(4);
        if (held = sf試算表_6集計期間の残高の設定(); !held.isEmpty())
            return runFailure(name, held, QStringLiteral("sf試算表_6集計期間の残高の設定 Err"));
        if (held = sf試算表_資本の部の修正(-1); !held.isEmpty())
            return runFailure(name, held, QStringLiteral("sf試算表_資本の部の修正 Err"));
        setBar(5);
        held = sf試算表_7集計結果の取得();
        // A cancel goes back as it is, without the run's failure lines, and skips both the
        // conversion and the last progress step.
        if (held == kCancel) return held;
        if (!held.isEmpty() && held != kEmpty)
            return runFailure(name, held, QStringLiteral("sf試算表_7集計結果の取得 Err"));
        // A successful conversion keeps what the copy said ("" or "RecordSet is Empty").
        if (rateAsked())
            if (const QString converted = sf試算表_レート変換する(); !converted.isEmpty())
                return runFailure(name, converted, QStringLiteral("sf試算表_レート変換する Err"));
        setBar(6);
        return held;
    } catch (...) {
        // No exception from inside the try reaches the caller; it becomes text behind whatever the
        // last step had returned.
        return held + QStringLiteral("| ") + line(name, -1, QStringLiteral("エラー発生"));
    }
}

QString CB伝票検索::sf試算表の推移表_1表示() {
    const QString name = QStringLiteral("sf試算表の推移表_1表示 ");
    QString held;
    try {
        const RunScope scope{serverCn_};
        progressOn_ = false;
        // The host is asked between the steps, not within them. A stopped run returns the empty
        // text of the last good step, just as a finished run does, so the caller has to ask the
        // host itself to tell the two apart.
        const auto stopped = [&] { return host_ && host_->集計中断(); };
        if (stopped()) return held;
        if (held = sf試算表_2試算表テーブルの用意(); !held.isEmpty())
            return runFailure(name, held, QStringLiteral("sf試算表_2試算表テーブルの用意 Err"));
        if (stopped()) return held;
        sf条件文作成_試算表();
        if (stopped()) return held;
        if (held = sf試算表_3データの取得(); !held.isEmpty())
            return runFailure(name, held, QStringLiteral("sf試算表_3データの取得 Err"));
        if (stopped()) return held;
        if (held = sf試算表_4集計期間までの残高の設定(); !held.isEmpty())
            return runFailure(name, held, QStringLiteral("sf試算表_4集計期間までの残高の設定 Err"));
        if (stopped()) return held;
        if (held = sf試算表_6集計期間の残高の設定(); !held.isEmpty())
            return runFailure(name, held, QStringLiteral("sf試算表_6集計期間の残高の設定 Err"));
        if (stopped()) return held;
        // Any text from the copy ends the run as a failure here, "RecordSet is Empty" and "Cancel"
        // included, unlike in sf試算表_1表示. The month-by-month run also goes without the capital
        // correction.
        if (held = sf試算表_7集計結果の取得(); !held.isEmpty())
            return runFailure(name, held, QStringLiteral("sf試算表_7集計結果の取得 Err"));
        if (rateAsked())
            if (held = sf試算表_レート変換する(); !held.isEmpty())
                return runFailure(name, held, QStringLiteral("sf試算表_レート変換する Err"));
        return held;
    } catch (...) {
        return held + QStringLiteral("| ") + line(name, -1, QStringLiteral("エラー発生"));
    }
}

QString CB伝票検索::sf決算書_7() {
    return vb::trap(QStringLiteral("sf決算書_7 "), [&] {
        // Reshapes the rows left by the period and capital steps, guided by the flags of step 6,
        // and saves them for the copy that follows.
        shapeStatements(table_, flags_);
        saveTable(g試算表テーブル名);
        return QString();
    });
}

QString CB伝票検索::sf決算書_8集計結果の取得() {
    return vb::trap(QStringLiteral("sf決算書_8集計結果の取得 "),
                    [&] { return copyResult(QStringLiteral("T_決算書"), g試算表テーブル名); });
}

// The statement run borrows the trial-balance name globals for its own tables and hands them back
// whatever the outcome.
QString CB伝票検索::sf決算書_1表示() {
    const QString name = QStringLiteral("sf決算書_1表示 ");
    // Puts the new line in front, the opposite of runFailure: a failed step reads エラー発生, then the
    // step's label, then the step's own text.
    const auto wrap = [&](const QString& text, const QString& label) {
        return line(name, -1, label) + QStringLiteral("| ") + text;
    };
    QString held;
    // Real copies, made outside the try: HandBack only refers to them, so they must outlive it and
    // must not follow the globals when those change.
    const QString savedTable = g試算表テーブル名, savedJournal = g試算表仕訳データテーブル名;
    struct HandBack {
        const QString &table, &journal;
        ~HandBack() {
            // The statement names are taken over first, because step 2 may have just made these
            // tables; restoring the trial-balance names first would lose them, and the next
            // statement run could not find its tables.
            g決算書テーブル名 = g試算表テーブル名;
            g決算書仕訳データテーブル名 = g試算表仕訳データテーブル名;
            g試算表テーブル名 = table;
            g試算表仕訳データテーブル名 = journal;
        }
    };
    try {
        const RunScope scope{serverCn_};
        SetProgressValue(1);
        // On the first statement run these names are empty, so step 2 makes new tables instead of
        // emptying those of the trial balance.
        g試算表テーブル名 = g決算書テーブル名;
        g試算表仕訳データテーブル名 = g決算書仕訳データテーブル名;
        HandBack handBack{savedTable, savedJournal};
        const auto failed = [&](const QString& text, const QString& label) {
            return wrap(wrap(text, label), QStringLiteral("エラー発生"));
        };
        if (held = sf試算表_2試算表テーブルの用意(); !held.isEmpty())
            return failed(held, QStringLiteral("sf試算表_2試算表テーブルの用意 Err"));
        SetProgressValue(2);
        sf条件文作成_決算書();
        if (held = sf試算表_3データの取得(); !held.isEmpty())
            return failed(held, QStringLiteral("sf試算表_3データの取得 Err"));
        SetProgressValue(3);
        if (held = sf試算表_4集計期間までの残高の設定(); !held.isEmpty())
            return failed(held, QStringLiteral("sf試算表_4集計期間までの残高の設定 Err"));
        SetProgressValue(4);
        if (held = sf試算表_6集計期間の残高の設定(); !held.isEmpty())
            return failed(held, QStringLiteral("sf試算表_6集計期間の残高の設定 Err"));
        if (held = sf試算表_資本の部の修正(0); !held.isEmpty())
            return failed(held, QStringLiteral("sf試算表_資本の部の修正 Err"));
        SetProgressValue(5);
        if (held = sf決算書_7(); !held.isEmpty()) return failed(held, QStringLiteral("sf決算書_7 Err"));
        if (held = sf決算書_8集計結果の取得(); !held.isEmpty())
            return failed(held, QStringLiteral("sf決算書_8集計結果の取得 Err"));
        SetProgressValue(6);
        return held;
    } catch (...) {
        return wrap(held, QStringLiteral("エラー発生"));
    }
}

// Output kind 5, the sub-account summary: the sub-account rows of the selected main accounts with
// their balances brought in, the period's sums and one 合計 row per main account, copied into the
// local T_副科目集計表.
QString CB伝票検索::sf副科目集計表_2テーブルの用意() {
    const QString name = QStringLiteral("sf副科目集計表_2テーブルの用意 ");
    return vb::trap(name, [&]() -> QString {
        if (QString failed = openServerCn(name); !failed.isEmpty()) return failed;
        jet::Database& db = *serverCn_;
        // Same scheme as in the trial balance: names that are set mean tables to empty, an empty
        // name means tables to make from the templates.
        if (!g副科目集計表テーブル名.isEmpty()) {
            db.execute(QStringLiteral("DELETE %1.* FROM %1;").arg(g副科目集計表テーブル名));
            db.execute(QStringLiteral("DELETE %1.* FROM %1;").arg(g副科目集計表仕訳データテーブル名));
        } else {
            g副科目集計表テーブル名 = sf作業テーブル名(QStringLiteral("T_副科目集計表"));
            copyTemplate(db, QStringLiteral("T_副科目集計表"), g副科目集計表テーブル名);
            g副科目集計表仕訳データテーブル名 = sf作業テーブル名(QStringLiteral("T_副科目集計表仕訳データ"));
            copyTemplate(db, QStringLiteral("T_副科目集計表仕訳データ"), g副科目集計表仕訳データテーブル名);
        }
        departments_ = departmentsOfRun();
        takeRangeDepartments();
        const bool allAccounts = 条件番号_ == 4 && 検索条件_.全主科目;
        std::optional<std::pair<int32_t, int32_t>> accounts;
        // Leaving accounts without a value asks for all main accounts; otherwise the rows are
        // limited to the range From to To of the record.
        if (!allAccounts)
            accounts = {{leadingNumber(検索条件_.主科目From), leadingNumber(検索条件_.主科目To)}};
        const QString filled =
            fill副科目開始行(db, table_, departments_, g会社.業種区分, idOf(g前期繰越利益ID), accounts);
        if (!filled.isEmpty()) return filled;
        saveTable(g副科目集計表テーブル名);
        return QString();
    });
}

QString CB伝票検索::sf副科目集計表_3データの取得() {
    return vb::trap(QStringLiteral("sf副科目集計表_3データの取得 "), [&] {
        // The reset clears a type range left by an earlier trial balance. The summary takes lines
        // of every type, so it sets its selection here and needs no clause step.
        selection_ = {};
        selection_.from = vb::toQDate(検索条件_.日付From);
        selection_.to = vb::toQDate(検索条件_.日付To);
        selection_.before = 試算表選択::前期間::全種別;
        sums_ = sumsOfLines();
        return QString();
    });
}

QString CB伝票検索::sf副科目集計表_5集計(int phase) {
    const QString name = QStringLiteral("sf副科目集計表_5集計 ");
    return vb::trap(name, [&] {
        const QString summed = sub1副科目(table_, sums_, phase, departments_, 検索条件_.税抜税込 == 1);
        // Every non-empty text counts as a failure here. No totals are built in this pass; they
        // follow once, after the period's sums.
        if (!summed.isEmpty())
            return summed + QStringLiteral(" | ") +
                   line(name, -1, QStringLiteral("sf副科目集計表_5集計Sub1 Err"));
        return QString();
    });
}

QString CB伝票検索::sf副科目集計表_4集計期間までの残高の設定() {
    const QString name = QStringLiteral("sf副科目集計表_4集計期間までの残高の設定 ");
    return vb::trap(name, [&] {
        // A period that starts on or before the first day of the financial year has no earlier
        // lines to add, so the balances brought in remain the opening balances.
        if (selection_.from <= vb::toQDate(g会社.会計期間開始日)) return QString();
        if (const QString summed = sf副科目集計表_5集計(0); !summed.isEmpty())
            return summed + QStringLiteral(" | ") +
                   line(name, -1, QStringLiteral("sf副科目集計表_5集計 Err"));
        // Turns the balance before the period into the opening balance and clears the sums, so
        // that phase 1 counts the period alone.
        for (試算表行& r : table_.rows) r.前月残高 = r.残高, r.借方 = 0, r.貸方 = 0, r.残高 = 0;
        std::erase_if(table_.rows, [](const 試算表行& r) { return r.主科目の順番 > 10000; });
        saveTable(g副科目集計表テーブル名);
        return QString();
    });
}

QString CB伝票検索::sf副科目集計表_6集計期間の残高の設定() {
    const QString name = QStringLiteral("sf副科目集計表_6集計期間の残高の設定 ");
    return vb::trap(name, [&] {
        if (const QString summed = sf副科目集計表_5集計(1); !summed.isEmpty())
            return summed + QStringLiteral(" | ") +
                   line(name, -1, QStringLiteral("sf副科目集計表_5集計 Err"));
        // Comes after the period's sums, so that the 合計 rows take in both the opening balances and
        // the period.
        total副科目(table_);
        saveTable(g副科目集計表テーブル名);
        return QString();
    });
}

// An empty summary shows nothing ("Cancel"), as the operator's cancel; a failing copy is an error.
QString CB伝票検索::sf副科目集計表_7集計結果の取得() {
    return vb::trap(QStringLiteral("sf副科目集計表_7集計結果の取得 "), [&] {
        const QString copied = copyResult(QStringLiteral("T_副科目集計表"), g副科目集計表テーブル名);
        // copyResult has already committed the emptied local table at this point; only the answer
        // changes, so that the caller shows nothing.
        return copied == kEmpty ? kCancel : copied;
    });
}

QString CB伝票検索::sf副科目集計表_1表示() {
    const QString name = QStringLiteral("sf副科目集計表_1表示 ");
    QString held;
    try {
        const RunScope scope{serverCn_};
        // The steps run in the order of this table, each relying on the connection, rows or sums
        // left by those before it.
        const std::pair<const char16_t*, QString (CB伝票検索::*)()> steps[] = {
            {u"sf副科目集計表_2テーブルの用意 Err", &CB伝票検索::sf副科目集計表_2テーブルの用意},
            {u"sf副科目集計表_3データの取得 Err", &CB伝票検索::sf副科目集計表_3データの取得},
            {u"sf副科目集計表_4集計期間までの残高の設定 Err",
             &CB伝票検索::sf副科目集計表_4集計期間までの残高の設定},
            {u"sf副科目集計表_6集計期間の残高の設定 Err", &CB伝票検索::sf副科目集計表_6集計期間の残高の設定},
            {u"sf副科目集計表_7集計結果の取得 Err", &CB伝票検索::sf副科目集計表_7集計結果の取得}};
        int32_t value = 0;
        for (const auto& [label, step] : steps) {
            setBar(++value);
            held = (this->*step)();
            // 5 is the place of the copy step in the table above, the one step whose "Cancel" is
            // handed back unwrapped. Adding or removing a step means changing this number and the
            // final bar value of 6.
            if (value == 5 && held == kCancel) return held;
            if (!held.isEmpty()) return runFailure(name, held, QString::fromUtf16(label));
        }
        setBar(6);
        return held;
    } catch (...) {
        return held + QStringLiteral("| ") + line(name, -1, QStringLiteral("エラー発生"));
    }
}
