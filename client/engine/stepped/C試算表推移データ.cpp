#include "client/engine/stepped/C試算表推移データ.h"

#include "client/context/M経理定数_期間.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/engine/検索条件DataType.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Catalog.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kRun = QStringLiteral("sf推移データ作成 ");
const QString kMonths = QStringLiteral("sf推移データ作成Sub_月の推移 ");
const QString kCreate = QStringLiteral("sf推移データ作成Sub_推移表テーブル作成 ");
const QString kCopy = QStringLiteral("sf推移データ作成Sub_データコピー ");
const QString kTidy = QStringLiteral("sf推移データ作成Sub_データ整頓 ");
const QString kTemplate = QStringLiteral("T_推移表of試算表元データ");

// A runtime error trapped in a sub-procedure: its number and description with the step reached.
QString stepError(const QString& name, int step) {
    const vb::Error e = vb::currentError();
    return dfSemCreate(name, e.number(), e.description() + QStringLiteral(" Step:") + QString::number(step),
                       QString());
}

template <class Body>
QString trapStep(const QString& name, int& step, Body&& body) {
    try {
        return body();
    } catch (...) {
        return stepError(name, step);
    }
}

jet::Database& local() { return gLocalConnection->database(); }

QString runError() {
    const vb::Error e = vb::currentError();
    return dfSemCreate(kRun, e.number(), e.description(), QString());
}

// The columns of the result that make a row's key, Null counting as 0. Nz gives the same value as
// IIf(IsNull(x),0,x) through one row function instead of two (IsNull goes through Variants).
const QString kResultColumns = QStringLiteral(
    "T_試算表.Type, Nz(T_試算表.部門の順番,0), T_試算表.部門名, "
    "T_試算表.主科目ID, Nz(T_試算表.主科目の順番,0), T_試算表.主科目名, "
    "Nz(T_試算表.副科目のコード,0), T_試算表.主副コード, T_試算表.副科目名, "
    "T_試算表.小科目分類, T_試算表.科目分類, T_試算表.部番号, T_試算表.集計No, T_試算表.貸借区分, "
    "T_試算表.前月残高, T_試算表.借方, T_試算表.貸方, T_試算表.当月残高, T_試算表.残高, T_試算表.副科目集計, "
    "T_試算表.副科目表示 ");

// A key column of the table equal to the result's, a Null of the result counting as 0 (the table's
// column alone on its side, so that its key index serves the comparison).
QString sameKey(const QString& column) { return QStringLiteral("既存.%1 = Nz(T_試算表.%1,0)").arg(column); }

// The rows of the period's result the table does not hold yet (all of them for period 0).
QString insertNewRows() {
    return QStringLiteral(
               "INSERT INTO T_推移表of試算表 ( Type, 部門の順番, 部門名, 主科目ID, 主科目の順番, 主科目名, "
               "副科目のコード, 主副コード, 副科目名, 小科目分類, 科目分類, 部番号, 集計No, 貸借区分, "
               "前月残高, "
               "借方, 貸方, 当月残高, 残高, 副科目集計, 副科目表示 ) SELECT ") +
           kResultColumns +
           QStringLiteral(
               "FROM T_試算表 WHERE NOT EXISTS (SELECT 1 FROM T_推移表of試算表 AS 既存 WHERE "
               "既存.Type = T_試算表.Type AND ") +
           sameKey(QStringLiteral("部門の順番")) + QStringLiteral(" AND ") +
           sameKey(QStringLiteral("主科目の順番")) + QStringLiteral(" AND ") +
           sameKey(QStringLiteral("副科目のコード")) + QStringLiteral(");");
}

// The work table of the handle that gathers the copied periods until they are written into the
// table's columns: per row of the table (its rowid), the periods gathered (bit i for period i) and
// the amount of each, as jet_store made it for the period's column. Its columns have no affinity,
// so an amount reaches its column as jet_store made it.
const QString kGathered = QStringLiteral("temp.[推移表の期間値]");

const QString& gatheredTableDefinition() {
    static const QString definition = [] {
        QString amounts;
        for (int i = 0; i < C試算表推移データ::kEntries; ++i) amounts += QStringLiteral(", [値%1]").arg(i);
        return QStringLiteral(
                   "CREATE TEMP TABLE IF NOT EXISTS [推移表の期間値] ([行] INTEGER PRIMARY KEY, "
                   "[期間] INTEGER NOT NULL") +
               amounts + u')';
    }();
    return definition;
}

// Gathers for period i the amount of every row of the result (spacer rows left out) for each row of
// the table its key finds; of several rows of the result with one key the last read counts. The
// amount is checked against the period's Currency column, so one the column cannot take fails the
// copy.
QString gatherStatement(int i, const QString& label, bool 発生) {
    return QStringLiteral(
               "INSERT INTO %1 ([行], [期間], [値%2]) SELECT [T_推移表of試算表].rowid, %3, "
               "jet_store([クエリ].[%4], 'T_推移表of試算表', '%5') FROM (SELECT [T_試算表].[Type], "
               "jet_nz([部門の順番], 0) AS [部門の順番2], jet_nz([主科目の順番], 0) AS [主科目の順番2], "
               "jet_nz([副科目のコード], 0) AS [副科目のコード2], [T_試算表].[当月残高], [T_試算表].[残高] "
               "FROM [T_試算表] WHERE jet_nz([貸借区分], ' ') <> '空白') AS [クエリ] INNER JOIN "
               "[T_推移表of試算表] ON ([クエリ].[Type] = [T_推移表of試算表].[Type]) AND "
               "([クエリ].[部門の順番2] = [T_推移表of試算表].[部門の順番]) AND "
               "([クエリ].[主科目の順番2] = [T_推移表of試算表].[主科目の順番]) AND "
               "([クエリ].[副科目のコード2] = [T_推移表of試算表].[副科目のコード]) WHERE 1 "
               "ON CONFLICT ([行]) DO UPDATE SET [期間] = [期間] | excluded.[期間], [値%2] = excluded.[値%2]")
        .arg(kGathered)
        .arg(i)
        .arg(1 << i)
        .arg(発生 ? QStringLiteral("当月残高") : QStringLiteral("残高"), label);
}

// The work table's definition: its template's columns (types, defaults, zero-length flags) and
// indexes, an index over the key a period's rows are matched on, and a Currency column per period.
// The key index leads with the account's number, which tells most rows apart at the first column;
// Type, the same in most rows, comes last.
jet::TableDef workTableDef(jet::TableDef def,
                           const std::array<試算表推移期間, C試算表推移データ::kEntries>& periods) {
    def.name = C試算表推移データ::kTable;
    def.indexes.append(jet::IndexDef{QStringLiteral("行キー"),
                                     {QStringLiteral("主科目の順番"), QStringLiteral("副科目のコード"),
                                      QStringLiteral("部門の順番"), QStringLiteral("Type")}});
    for (const 試算表推移期間& p : periods)
        if (!p.label.isEmpty())
            def.columns.append(jet::ColumnDef{p.label, jet::JetType(jet::JetType::Base::Currency)});
    return def;
}

}  // namespace

void C試算表推移データ::Progress表示(float fraction) {
    const float f = fraction > 1 ? 1.0f : fraction;
    host_.setProgress(QString::number(qRound(f * 100)) + u'%', f);
}

vb::Variant C試算表推移データ::月の推移() const {
    vb::Array table({{0, kEntries - 1}, {0, 3}});
    for (int i = 0; i < kEntries; ++i) {
        const 試算表推移期間& p = periods_[size_t(i)];
        if (p.label.isEmpty()) continue;
        table(i, 0) = p.label;
        table(i, 1) = p.type;
        table(i, 2) = vb::Variant::date(p.from);
        table(i, 3) = vb::Variant::date(p.to);
    }
    return vb::Variant(table);
}

QString C試算表推移データ::sf推移データ作成Sub_月の推移(int16_t layout) {
    int step = 0;
    return trapStep(kMonths, step, [&] {
        periods_.fill({});
        const QDate start = vb::toQDate(g会社.会計期間開始日);
        // Month k (0 to 11) runs from start + k months to the day before start + k + 1 months, so a
        // year starting mid-month keeps whole periods.
        const auto month = [&](int k, const QString& suffix, int16_t type) {
            const QDate from = start.addMonths(k);
            return 試算表推移期間{QStringLiteral("%1年%2月")
                                          .arg(from.year(), 4, 10, QLatin1Char('0'))
                                          .arg(from.month(), 2, 10, QLatin1Char('0')) +
                                      suffix,
                                  type, from, start.addMonths(k + 1).addDays(-1)};
        };
        const auto quarter = [&](int k) { return df期間区分(vb::Variant::date(start.addMonths(k))); };
        size_t i = 0;
        if (layout != 2) {
            for (int k = 0; k < 12; ++k) periods_[i++] = month(k, QString(), 0);
            return QString();
        }
        periods_[i++] = month(0, QStringLiteral("期首"), 1);
        for (int k = 0; k < 12; ++k) {
            periods_[i++] = month(k, QStringLiteral("期中"), quarter(k));
            if (k == 5 && g会社.中間決算 == 1) periods_[i++] = month(5, QStringLiteral("中間"), 4);
        }
        periods_[i] = month(11, QStringLiteral("決算"), 7);
        return QString();
    });
}

QString C試算表推移データ::sf推移データ作成() {
    g集計中断 = 0;
    host_.openProgress();
    host_.setProgress(QStringLiteral("0%"), 0);
    QString result;
    try {
        result = runPeriods();
    } catch (...) {
        result = runError();
    }
    // A run that stopped before the tidy (a cancel, a failure) leaves the periods it copied in
    // their columns.
    try {
        writeGathered(false);
    } catch (...) {
        if (result.isEmpty()) result = runError();
    }
    host_.closeProgress();
    return result;
}

QString C試算表推移データ::runPeriods() {
    // The periods are one reading of the file: the run's figures agree with each other.
    const CB伝票検索::OneReading lines(engine_);
    if (const QString r = sf推移データ作成Sub_月の推移(host_.仕訳期間を選択する() == 1 ? 2 : 0); !r.isEmpty())
        return chainError(r, kRun, -1, QStringLiteral("sf推移データ作成Sub_推移表テーブル作成 Err"));
    for (int i = 0; i < kEntries; ++i) {
        host_.setLabel推移(QString::number(i));
        Progress表示(float(i) / kEntries);
        if (g集計中断 != 0) return QString();
        const 試算表推移期間& p = periods_[size_t(i)];
        if (p.label.isEmpty()) continue;
        if (!host_.sf条件チェック()) return QStringLiteral("条件設定に不備があります");
        if (g集計中断 != 0) return QString();
        検索条件DataType& r = udt試算表条件;
        const bool lastDayOnly =
            p.label.contains(QStringLiteral("中間")) || p.label.contains(QStringLiteral("決算"));
        r.日付From = vb::Variant::date(lastDayOnly ? p.to : p.from);
        r.日付To = vb::Variant::date(p.to);
        r.仕訳タイプ = r.仕訳タイプTo = p.type;
        r.出力種別 = 8;
        engine_.条件データ(3);
        engine_.集計範囲の選択 = host_.選択();
        // A period without its result (cancelled copy, nothing found, a failure) ends the run: its
        // column would otherwise be filled from the previous period's table.
        if (const QString made = engine_.sfデータ作成(); !made.isEmpty()) return made;
        if (g集計中断 != 0) return QString();
        if (const QString c = sf推移データ作成Sub_データコピー(i); !c.isEmpty())
            return chainError(
                c, kRun, -5,
                QStringLiteral("sf推移データ作成Sub_データコピー の呼び出しでエラー") + QString::number(i));
    }
    host_.setLabel推移(QStringLiteral("16"));
    if (const QString t = sf推移データ作成Sub_データ整頓(); !t.isEmpty())
        return chainError(t, kRun, -5, QStringLiteral("sf推移データ作成Sub_データ整頓 の呼び出しでエラー"));
    host_.setLabel推移(QStringLiteral("17"));
    Progress表示(1);
    host_.setLabel推移(QString());
    return QString();
}

QString C試算表推移データ::sf推移データ作成Sub_推移表テーブル作成() {
    int step = 5;
    return trapStep(kCreate, step, [&]() -> QString {
        jet::Database& db = local();
        jet::Catalog catalog(db);
        step = 6;
        const jet::TableDef def = workTableDef(catalog.table(kTemplate), periods_);
        step = 5;
        // Drop and make in one transaction: a failure leaves the previous run's table. A table of the
        // same definition (the same periods) is only emptied, which leaves the same empty table.
        jet::Transaction tx(db);
        if (catalog.hasTable(kTable)) {
            const jet::TableDef made = catalog.table(kTable);
            if (made.columns == def.columns && made.indexes == def.indexes) {
                db.execute(QStringLiteral("DELETE T_推移表of試算表.* FROM T_推移表of試算表;"));
                tx.commit();
                return QString();
            }
            catalog.dropTable(kTable);
        }
        if (catalog.hasTable(kTable))
            return dfSemCreate(kCreate, -3, QStringLiteral("dfDeleteTable の呼び出しでエラー"), QString());
        step = 11;
        catalog.createTable(def);
        step = 14;
        tx.commit();
        return QString();
    });
}

QString C試算表推移データ::sf推移データ作成Sub_データコピー(int i) {
    int step = 0;
    return trapStep(kCopy, step, [&]() -> QString {
        if (i == 0) {
            if (const QString r = sf推移データ作成Sub_推移表テーブル作成(); !r.isEmpty())
                return chainError(
                    r, kCopy, -5,
                    QStringLiteral("sf推移データ作成Sub_推移表テーブル作成 の呼び出しでエラー"));
        }
        jet::Database& db = local();
        db.executeNative(gatheredTableDefinition());
        if (i == 0) {
            db.executeNative(QStringLiteral("DELETE FROM ") + kGathered);
            gathered_ = false;
        }
        db.execute(insertNewRows());
        db.executeNative(gatherStatement(i, periods_.at(size_t(i)).label, host_.推移表() == 1));
        gathered_ = true;
        return QString();
    });
}

QString C試算表推移データ::periodColumns(const QString& each, int trim) const {
    QString text;
    for (const 試算表推移期間& p : periods_) {
        if (!p.label.isEmpty()) text += QStringLiteral("T_推移表of試算表.[") + p.label + each;
    }
    text.chop(trim);
    return text;
}

void C試算表推移データ::writeGathered(bool clearSides) {
    if (!gathered_) return;
    QString write = QStringLiteral("UPDATE [T_推移表of試算表] SET ");
    for (int i = 0; i < kEntries; ++i) {
        const QString& label = periods_[size_t(i)].label;
        if (label.isEmpty()) continue;
        write += QStringLiteral(
                     "[%1] = CASE WHEN [g].[期間] & %2 THEN [g].[値%3] ELSE [T_推移表of試算表].[%1] END, ")
                     .arg(label)
                     .arg(1 << i)
                     .arg(i);
    }
    // The tidy's clearing of 貸借区分 outside the spacer rows, done here for the rows this rewrites.
    if (clearSides)
        write += QStringLiteral(
            "[貸借区分] = CASE WHEN [T_推移表of試算表].[貸借区分] <> '空白' THEN "
            "jet_store(NULL, 'T_推移表of試算表', '貸借区分') ELSE [T_推移表of試算表].[貸借区分] END, ");
    write.chop(2);
    jet::Database& db = local();
    db.executeNative(write + QStringLiteral(" FROM ") + kGathered +
                     QStringLiteral(" AS [g] WHERE [T_推移表of試算表].rowid = [g].[行]"));
    db.executeNative(QStringLiteral("DELETE FROM ") + kGathered);
    gathered_ = false;
}

QString C試算表推移データ::sf推移データ作成Sub_データ整頓() {
    int step = 0;
    return trapStep(kTidy, step, [&] {
        writeGathered(true);
        jet::Database& db = local();
        db.execute(QStringLiteral("UPDATE T_推移表of試算表 SET ") +
                   periodColumns(QStringLiteral("]=0, "), 2) +
                   QStringLiteral(" WHERE T_推移表of試算表.貸借区分='空白';"));
        db.execute(QStringLiteral("UPDATE T_推移表of試算表 SET T_推移表of試算表.貸借区分 = Null ") +
                   QStringLiteral("WHERE (((T_推移表of試算表.貸借区分)<>'空白'));"));
        if (host_.金額が０の科目も表示() == 2)
            db.execute(QStringLiteral("DELETE T_推移表of試算表.主科目の順番 From T_推移表of試算表 ") +
                       QStringLiteral("WHERE T_推移表of試算表.主科目の順番<10000 AND ") +
                       periodColumns(QStringLiteral("]=0 and "), 5) + QStringLiteral(";"));
        return QString();
    });
}
