/*
 * Rebuilds tables of the 1.02 layout from set-aside copies, driven by the list in v0103Members.
 * For each member, rebuildFromV0102 moves the old table aside, builds a new definition from the
 * copy's columns and the added ones, and then brings over rows, indexes and the added columns'
 * values. The copy is the source throughout, which is why a repeated run can discard the table and
 * start again. Everything happens in the caller's transaction, and nothing here commits.
 */
#include "client/version/V0103Rebuild.h"

#include "runtime/jet/JetError.h"

namespace version {

namespace {

const QString kCopyPrefix = u"V0102"_qs;

// Empty parts are skipped, so a doubled space does no harm, but a literal continued on the next
// line must end with a space or two names merge into one.
QStringList words(const char16_t* spaceSeparated) {
    return QString::fromUtf16(spaceSeparated).split(u' ', Qt::SkipEmptyParts);
}

// Balance rows of the trial balance and the sub-account summary.
const char16_t kBalanceRows[] =
    u"Type 部門の順番 +部門名 主科目ID 主科目の順番 +主科目名 副科目のコード 主副コード +副科目名 小科目分類 "
    u"科目分類 部番号 集計No 貸借区分 前月残高 借方 貸方 当月残高 残高 副科目集計 副科目表示";

// Journal lines of the trial balance and the sub-account summary.
const char16_t kJournalRows[] =
    u"明細ID ID 月度 順番 伝票タイプ 仕訳タイプ 日付 借方主科目の順番 借方主科目名 借方副科目のコード "
    u"借方副科目名 貸方主科目の順番 貸方主科目名 貸方副科目のコード 貸方副科目名 借方部門の順番 +借方部門名 "
    u"貸方部門の順番 +貸方部門名 摘要 借方入力金額 借方税抜金額 借方税込金額 借方の税金額 貸方入力金額 "
    u"貸方税抜金額 貸方税込金額 貸方の税金額 借方カッコ 貸方カッコ 借方金額 貸方金額 借方相手科目 "
    u"貸方相手科目 "
    u"借方税区分コード 貸方税区分コード 借方事業区分 貸方事業区分 付箋赤 付箋青 借方主副コード "
    u"貸方主副コード "
    u"グループ順番 借方N税抜 借方N税込 貸方N税抜 貸方N税込 借方相手副科目 貸方相手副科目";

// The rows are joined to the copy by code. The first statement serves rows that have a 小科目分類; a
// Null never matches in a join, so the second reaches the rows without one through 科目分類. The last
// two write only where the copy holds a value.
const QStringList kClassificationCarry = {
    u"UPDATE V0102T_科目分類 INNER JOIN T_科目分類 ON V0102T_科目分類.小科目分類 = T_科目分類.小科目分類 SET "
    u"T_科目分類.小科目分類名 = [V0102T_科目分類].[小科目分類名], T_科目分類.科目分類名 = "
    u"[V0102T_科目分類].[科目分類名], T_科目分類.集計項目 = [V0102T_科目分類].[集計項目] WHERE "
    u"(((T_科目分類.小科目分類) Is Not Null));"_qs,
    u"UPDATE V0102T_科目分類 INNER JOIN T_科目分類 ON V0102T_科目分類.科目分類 = T_科目分類.科目分類 SET "
    u"T_科目分類.科目分類名 = [V0102T_科目分類].[科目分類名], T_科目分類.集計項目 = "
    u"[V0102T_科目分類].[集計項目] WHERE (((T_科目分類.小科目分類) Is Null));"_qs,
    u"UPDATE V0102T_科目分類 INNER JOIN T_科目分類 ON V0102T_科目分類.小科目分類 = T_科目分類.小科目分類 SET "
    u"T_科目分類.【決算部】 = [V0102T_科目分類].[【決算部】] WHERE (((V0102T_科目分類.【決算部】) Is Not "
    u"Null));"_qs,
    u"UPDATE V0102T_科目分類 INNER JOIN T_科目分類 ON V0102T_科目分類.小科目分類 = T_科目分類.小科目分類 SET "
    u"T_科目分類.決算の部 = [V0102T_科目分類].[決算の部] WHERE (((V0102T_科目分類.決算の部) Is Not Null));"_qs,
};

bool isAdded(const QString& column) { return column.startsWith(u'+'); }

// Jet's make-table copy turns an AutoNumber into a plain Long.
jet::ColumnDef carriedColumn(const jet::TableDef& copy, const QString& name) {
    const jet::ColumnDef* c = copy.column(name);
    // A listed column that the copy lacks is an error, not something to skip: it ends the step
    // before the new table is created.
    if (!c)
        jet::raise(jet::err::kMissingValue,
                   u"テーブル '"_qs + copy.name + u"' にフィールド '"_qs + name + u"' がありません。"_qs);
    jet::ColumnDef carried = *c;
    if (carried.type.isCounter()) carried.type = jet::JetType(jet::JetType::Base::Long);
    return carried;
}

// Decides whether an index can be made again. With 小科目分類 and 集計No carried, an index over both
// qualifies; one that also holds 小科目分類名 does not, because that column is added.
bool coversOnly(const jet::IndexDef& index, const QStringList& columns) {
    for (const QString& c : index.columns)
        if (!columns.contains(c, Qt::CaseInsensitive)) return false;
    return true;
}

// The table is dropped only when the copy already exists, so the old rows are always held by one
// of the two. When only the copy is there, nothing needs doing.
void setAside(StepWork& work, const QString& table, const QString& copy) {
    if (!work.hasTable(copy)) {
        work.catalog().renameTable(table, copy);
    } else if (work.hasTable(table)) {
        work.catalog().dropTable(table);
    }
}

}  // namespace

// Only T_科目分類, T_部門 and T_グループ have carry statements; in the other eight tables the rebuild leaves
// the added text columns without values from the copy.
const QList<V0103Member>& v0103Members() {
    static const QList<V0103Member> members = {
        {u"T_科目分類"_qs,
         words(u"小科目分類 科目分類 部番号 部 集計No 決算表No 【決算部】No 決算の部No 貸借 +小科目分類名 "
               u"+科目分類名 +集計項目 +【決算部】 +決算の部"),
         kClassificationCarry},
        {u"T_試算表"_qs, words(kBalanceRows), {}},
        {u"T_部門"_qs,
         words(u"ID 順番 グループ 親の順番 +名"),
         {u"UPDATE T_部門 INNER JOIN V0102T_部門 ON T_部門.ID = V0102T_部門.ID SET T_部門.名 = [V0102T_部門].[名];"_qs},
         true},
        {u"T_科目別課税対象額集計表"_qs,
         words(u"主科目の順番 コード 貸借区分 借方入力金額の合計 借方非課税等の合計 借方税抜金額の合計 "
               u"借方税金額の合計 貸方入力金額の合計 貸方非課税等の合計 貸方税抜金額の合計 貸方税金額の合計 "
               u"+主科目名 +副科目名"),
         {}},
        {u"T_残高参照"_qs,
         words(u"帳簿No 部門の順番 主科目の順番 貸借区分 副科目のコード 主副コード 開始残高 借方 貸方 残高 "
               u"+部門名 "
               u"+主科目名 +副科目名"),
         {}},
        {u"T_試算表仕訳データ"_qs, words(kJournalRows), {}},
        {u"T_副科目集計表"_qs, words(kBalanceRows), {}},
        {u"T_副科目集計表仕訳データ"_qs, words(kJournalRows), {}},
        {u"T_Kurikosi_Fuku"_qs,
         words(u"ID 部門の順番 主科目ID 主科目の順番 主科目名 副科目ID 副科目のコード 副科目名 残高 +名"),
         {}},
        {u"T_Kurikosi_Shu"_qs, words(u"部門の順番 主科目の順番 主科目名 残高の合計 +名"), {}},
        {u"T_グループ"_qs,
         words(u"ID 順番 グループ 親の順番 PulasID +名"),
         {u"UPDATE T_グループ INNER JOIN V0102T_グループ ON T_グループ.ID = V0102T_グループ.ID SET "
          u"T_グループ.名 = "
          u"[V0102T_グループ].[名];"_qs},
         true},
    };
    return members;
}

// For T_部門 the copy is V0102T_部門. ID, 順番, グループ and 親の順番 are carried with their rows, 名 is created
// as text of 255, and the carry statement then fills 名 by matching ID.
void rebuildFromV0102(StepWork& work, const V0103Member& member) {
    const QString copyName = kCopyPrefix + member.table;
    setAside(work, member.table, copyName);
    const jet::TableDef copy = work.catalog().table(copyName);

    jet::TableDef table;
    table.name = member.table;
    QStringList carried;
    for (const QString& column : member.columns) {
        if (isAdded(column)) {
            // The marker is cut off, so "+名" becomes the column 名. It gets this definition even
            // when the copy has a column of that name.
            table.columns.append(textColumn(column.mid(1), 255));
            continue;
        }
        table.columns.append(carriedColumn(copy, column));
        carried.append(column);
    }
    bool hasKey = false;
    // A primary key that will be made again from the copy counts as the key; adding one on ID as
    // well would give the table two.
    for (const jet::IndexDef& index : copy.indexes)
        hasKey = hasKey || (index.primaryKey && coversOnly(index, carried));
    if (member.keyOnId && !hasKey) {
        // Has to be set before createTable, which takes the finished definition.
        for (jet::ColumnDef& c : table.columns)
            if (c.name.compare(u"ID"_qs, Qt::CaseInsensitive) == 0) c.required = true;  // a key holds no Null
    }
    work.catalog().createTable(table);

    QStringList from;
    for (const QString& c : carried) from.append(copyName + u".["_qs + c + u']');
    // Target and source lists both come from carried, so their columns stay paired by position.
    work.db().execute(u"INSERT INTO "_qs + member.table + u" ( ["_qs + carried.join(u"], ["_qs) +
                      u"] ) SELECT "_qs + from.join(u", "_qs) + u" FROM "_qs + copyName + u';');

    for (const jet::IndexDef& index : copy.indexes)
        if (coversOnly(index, carried)) work.catalog().createIndex(member.table, index);
    if (member.keyOnId && !hasKey)
        work.catalog().createIndex(member.table, {u"ID"_qs, {u"ID"_qs}, true, true});
    // Comes last because the statements update rows that the insert has just put in; on an empty
    // table they would change nothing.
    for (const QString& statement : member.carryStatements) work.db().execute(statement);
}

}  // namespace version
