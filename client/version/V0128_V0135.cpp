/*
 * Adds the tax rate table and further columns to the company file in three steps. Each step does
 * all its work through one StepWork, so a failure in its last table also undoes the changes to the
 * earlier ones. Version 1.28 calls the helpers of StepWork directly, while 1.34 and 1.35 go
 * through tablePart, which puts the failing table's name into the error text. FileVersion is set
 * after the commit.
 */
#include "client/version/StepWork.h"
#include "client/version/Steps.h"

using jet::JetType;
using version::StepWork;

namespace {

// Built on the first call and then shared, so a new T_税率 and one completed later get the same
// definitions.
const QList<jet::ColumnDef>& rateColumns() {
    static const QList<jet::ColumnDef> columns = [] {
        jet::ColumnDef id = version::numberColumn(u"ID"_qs, JetType::Base::Long, u"0"_qs);
        id.required = true;  // the key holds no Null
        return QList<jet::ColumnDef>{id,
                                     {.name = u"日付"_qs, .type = JetType(JetType::Base::DateTime)},
                                     version::numberColumn(u"新税率"_qs, JetType::Base::Long, u"0"_qs),
                                     version::numberColumn(u"旧税率"_qs, JetType::Base::Long, u"0"_qs)};
    }();
    return columns;
}

bool hasPrimaryKey(const jet::TableDef& table) {
    for (const jet::IndexDef& index : table.indexes)
        if (index.primaryKey) return true;
    return false;
}

// T_税率 with its four columns, its key and the rate change of 1997; a table that an earlier run left
// gets what it lacks.
void ensureRateTable(StepWork& work) {
    const QString name = u"T_税率"_qs;
    if (!work.hasTable(name)) {
        work.catalog().createTable({name, rateColumns(), {}});
    } else {
        work.ensureColumns(name, rateColumns());
    }
    // The definition is read again here because the table may have just been created, without
    // indexes, or altered.
    if (!hasPrimaryKey(work.catalog().table(name)))
        work.catalog().createIndex(name, {u"ID"_qs, {u"ID"_qs}, true, true});
    // Looks only for ID 1, so a row already there keeps its values. Jet reads the date literal as
    // month/day/year: the rate goes from 3 to 5 on 1 April 1997.
    if (!work.exists(u"SELECT T_税率.ID FROM T_税率 WHERE (((T_税率.ID)=1));"_qs))
        work.db().execute(
            u"INSERT INTO T_税率 (ID, 日付, 新税率, 旧税率 ) SELECT 1 AS 式0, #4/1/1997# AS 式2, 5 AS 式3, "
            u"3 AS 式4;"_qs);
}

// Runs one table part of a step: its columns added where missing, their Null values filled.
// The part is named by its step's number and its table: "sfV0135_T_税区分".
void tablePart(StepWork& work, const QString& step, const QString& partPrefix, const QString& table,
               const QList<jet::ColumnDef>& columns, const QStringList& fills) {
    // For T_会社情報 in step 1.34 the part is named "sfV0134_T_会社情報", and an error adds the step's
    // line with "sfV0134_T_会社情報 Err".
    version::runPart(step, partPrefix + table, [&] {
        work.ensureColumns(table, columns);
        // Fills belong to columns by position, so fills must not be longer than columns; a column
        // beyond its end keeps its Null values.
        for (qsizetype i = 0; i < fills.size(); ++i) work.fillNull(table, columns[i].name, fills[i]);
    });
}

}  // namespace

QString sfVersion適合_V0128(version::IOpenCompany& company) {
    return version::runStep(u"sfVersion適合_V0128 "_qs, [&] {
        StepWork work(company.companyPath(), company.password());
        ensureRateTable(work);
        for (const QString& table : {u"T_仕訳伝票"_qs, u"T_自動仕訳伝票"_qs}) {
            work.ensureColumns(table, {version::textColumn(u"メモ"_qs, 255),
                                       version::numberColumn(u"内部仕訳"_qs, JetType::Base::Byte, u"2"_qs)});
            // Rows that already have a value keep it; メモ is not filled and may stay Null.
            work.fillNull(table, u"内部仕訳"_qs, u"2"_qs);
        }
        work.commitFileVersion(1.28);
        company.FileVersion() = 1.28;
    });
}

QString sfVersion適合_V0134(version::IOpenCompany& company) {
    const QString step = u"sfVersion適合_V0134 "_qs;
    const QString prefix = u"sfV0134_"_qs;
    return version::runStep(step, [&] {
        StepWork work(company.companyPath(), company.password());
        // The three fills repeat the column defaults in the same order: 円 1, レート 1, 多桁モード 2. A
        // default alone does not replace a Null that a row already holds.
        tablePart(work, step, prefix, u"T_会社情報"_qs,
                  {version::numberColumn(u"円"_qs, JetType::Base::Long, u"1"_qs),
                   version::numberColumn(u"レート"_qs, JetType::Base::Double, u"1"_qs),
                   version::numberColumn(u"多桁モード"_qs, JetType::Base::Long, u"2"_qs)},
                  {u"1"_qs, u"1"_qs, u"2"_qs});
        work.commitFileVersion(1.34);
        company.FileVersion() = 1.34;
    });
}

QString sfVersion適合_V0135(version::IOpenCompany& company) {
    const QString step = u"sfVersion適合_V0135 "_qs;
    const QString prefix = u"sfV0135_"_qs;
    return version::runStep(step, [&] {
        StepWork work(company.companyPath(), company.password());
        tablePart(work, step, prefix, u"T_会社情報"_qs,
                  {version::textColumn(u"法人マイナンバー"_qs, 50, u"''"_qs)}, {u"''"_qs});
        // One definition serves both tables, so グループ is the same in each.
        const jet::ColumnDef group = version::numberColumn(u"グループ"_qs, JetType::Base::Long, u"1"_qs);
        tablePart(work, step, prefix, u"T_税区分"_qs, {group}, {u"1"_qs});
        // T_税率 is created by the 1.28 step, so this step has to come after it.
        tablePart(work, step, prefix, u"T_税率"_qs, {group}, {u"1"_qs});
        work.commitFileVersion(1.35);
        company.FileVersion() = 1.35;
    });
}
