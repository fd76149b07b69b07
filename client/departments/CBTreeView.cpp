/*
 * Loads tree rows into keyed lists and writes an edited list back to its table. A load gathers the
 * rows, puts parents ahead of children and then adds them, and on success it remembers the file
 * path. The save and the group delete take no path and work on the remembered one, so the matching
 * load must have succeeded before them. Errors raised inside, such as a taken key, are trapped and
 * come back as text.
 */
#include "client/departments/CBTreeView.h"

#include <algorithm>

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kBadKey = QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
const QString kTakenKey = QStringLiteral("このキーは既にこのコレクションの要素に割り当てられています。");

// A null field counts as 0, which as a parent number means directly under the root.
int32_t longOf(const vb::Variant& v) { return vb::CLng(dfNullToZero(v)); }

// The rows with every parent ahead of its children: a row whose parent comes later waits until the
// parent is placed. Rows whose parent never comes (or that form a loop) keep their order at the end.
std::vector<TreeEntry> parentsFirst(std::vector<TreeEntry> rows) {
    std::vector<TreeEntry> placed;
    // Starts with 0, the root's number, so top-level rows can be placed although no row with that
    // number has been read.
    std::vector<int32_t> numbers{0};
    bool moved = true;
    // Passes repeat until one places nothing, which also ends the loop for orphans and cycles.
    // Rows given as number/parent 2/1, 1/0, 3/2 place 1 in the first pass, then 2 and 3 in the
    // second, giving 1, 2, 3.
    while (moved && !rows.empty()) {
        moved = false;
        for (auto it = rows.begin(); it != rows.end();) {
            if (std::find(numbers.begin(), numbers.end(), it->親の順番) == numbers.end()) {
                ++it;
                continue;
            }
            numbers.push_back(it->順番);
            placed.push_back(*it);
            it = rows.erase(it);
            moved = true;
        }
    }
    placed.insert(placed.end(), rows.begin(), rows.end());
    return placed;
}

}  // namespace

// In a list keyed by ID, an entry without an ID gets the key "0", so a second such entry is
// refused as a duplicate.
QString TreeEntries::keyOf(const TreeEntry& entry) const {
    return keyedBy_ == KeyedBy::ID ? QString::number(entry.ID.value_or(0)) : entry.key();
}

// The result points into the vector, so use it before the next add, remove, replace or clear. Null
// means that the key is not there.
const TreeEntry* TreeEntries::find(const QString& key) const {
    for (const TreeEntry& e : entries_)
        if (keyOf(e) == key) return &e;
    return nullptr;
}

const TreeEntry& TreeEntries::item(const QString& key) const {
    const TreeEntry* e = find(key);
    if (!e) throw vb::Error(5, kBadKey);
    return *e;
}

void TreeEntries::add(const TreeEntry& entry) {
    if (contains(keyOf(entry))) throw vb::Error(457, kTakenKey);
    entries_.push_back(entry);
}

void TreeEntries::remove(const QString& key) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const TreeEntry& e) { return keyOf(e) == key; });
    if (it == entries_.end()) throw vb::Error(5, kBadKey);
    entries_.erase(it);
}

void TreeEntries::replace(const QString& key, const TreeEntry& entry) {
    // Called just for its error 5 on a missing key. Both checks come before the removal, so a
    // refused replacement leaves the list unchanged; keeping the same key is not counted as a
    // duplicate.
    item(key);
    if (keyOf(entry) != key && contains(keyOf(entry))) throw vb::Error(457, kTakenKey);
    remove(key);
    entries_.push_back(entry);
}

QString CBTreeView::load(const QString& name, const QString& proxyName, int16_t, const QString& MDB_Dir,
                         const QString& mySQL, TreeEntries& into, bool withPulas) {
    if (mySQL.isEmpty())
        return QStringLiteral(" | ") + dfSemCreate(name, -1, QStringLiteral("mySQLが空"), {});
    if (MDB_Dir.isEmpty())
        return QStringLiteral(" | ") + dfSemCreate(name, -1, QStringLiteral("MDB_Dirが空"), {});
    // Rows are collected here first, so a failed read leaves the target list untouched.
    std::vector<TreeEntry> rows;
    const QString read = vb::trap(name, [&]() -> QString {
        jet::Database db = jet::Database::open(MDB_Dir, gDBPassword);
        jet::Query q = db.query(mySQL);
        // The positions in this list are the numbers passed to value() below, so both must change
        // together. Columns are matched by name, so their order in the SQL is free, and one that
        // is absent reads as null and ends up as 0 or empty text.
        const QStringList names = {"ID", "順番", "名", "グループ", "親の順番", "PulasID"};
        std::vector<int> column(size_t(names.size()), -1);
        for (int c = 0; c < q.columnCount(); ++c) {
            const auto at = names.indexOf(q.columnName(c));
            if (at >= 0) column[size_t(at)] = c;
        }
        auto value = [&](int field) {
            const int c = column[size_t(field)];
            return c < 0 ? vb::Variant::null() : q.value(c);
        };
        while (q.next()) {
            TreeEntry e;
            // A loaded row always has an ID, with null becoming 0; the save would take such a row
            // for the root and skip it.
            e.ID = longOf(value(0));
            e.順番 = longOf(value(1));
            e.名 = dfNullToStr(value(2));
            e.グループ = int16_t(longOf(value(3)));
            e.親の順番 = longOf(value(4));
            if (withPulas) e.PulasID = longOf(value(5));
            rows.push_back(e);
        }
        return QString();
    });
    if (!read.isEmpty())
        return chainError(read, name, -3, proxyName + QStringLiteral(".sfDataSetLoadの呼び出しでエラー"));
    return vb::trap(name, [&]() -> QString {
        // The target is not emptied first, so a second load adds to what is there. A taken key
        // stops the loop with error 457, and the entries added before it stay.
        for (const TreeEntry& e : parentsFirst(std::move(rows))) into.add(e);
        return QString();
    });
}

QString CBTreeView::sfSet部門(int16_t MdbOrSql, const QString& MDB_Dir, const QString& mySQL) {
    const QString r = load(QStringLiteral("sfSet部門 "), QStringLiteral("Proxy"), MdbOrSql, MDB_Dir, mySQL,
                           cle部門_, pulas_);
    // Set after success only: a failed load keeps the earlier path as the file the save writes to.
    if (r.isEmpty()) path_ = MDB_Dir;
    return r;
}

QString CBTreeView::sfSetClePulas(int16_t MdbOrSql, const QString& MDB_Dir, const QString& mySQL) {
    const QString r = load(QStringLiteral("sfSetClePulas "), QStringLiteral("ProxyPulas"), MdbOrSql, MDB_Dir,
                           mySQL, clePulas_, false);
    if (r.isEmpty()) pulasPath_ = MDB_Dir;
    return r;
}

QString CBTreeView::sfSave部門(const QString& AutoFieldName, const QString& IDName, const QString& TName,
                               const QString& AllSQL) {
    if (cle部門_.empty()) return QString();
    const QString name = QStringLiteral("sfSave部門 ");
    if (path_.isEmpty())
        return QStringLiteral(" | ") + dfSemCreate(name, -3, QStringLiteral("MDB_Dirが空"), {});
    return vb::trap(name, [&]() -> QString {
        jet::Database db = jet::Database::open(path_, gDBPassword);
        // Deletes, updates and inserts share this transaction, which is committed after the last
        // entry has been written.
        jet::Transaction transaction(db);
        std::vector<int32_t> stored;
        {
            jet::Query all = db.query(AllSQL);
            int key = -1;
            for (int c = 0; c < all.columnCount(); ++c)
                if (all.columnName(c) == IDName) key = c;
            if (key < 0) throw vb::Error(-3, IDName + QStringLiteral(" の列がありません"));
            while (all.next()) stored.push_back(longOf(all.value(key)));
        }
        // Taken before the deletes, so a removed ID is not given out again: with 1, 4 and 7
        // stored, the first new entry gets 8 even if 7 is deleted below. An empty table starts at
        // 1.
        int32_t next = stored.empty() ? 1 : *std::max_element(stored.begin(), stored.end()) + 1;
        std::vector<int32_t> kept;
        for (const TreeEntry& e : cle部門_)
            if (e.ID && *e.ID != 0) kept.push_back(*e.ID);
        for (int32_t id : stored) {
            if (std::find(kept.begin(), kept.end(), id) != kept.end()) continue;
            jet::Query del = db.query(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(TName, IDName));
            del.bind(1, id);
            del.next();
        }
        const QString pulasColumn = pulas_ ? QStringLiteral(", PulasID") : QString();
        const QString pulasValue = pulas_ ? QStringLiteral(", ?") : QString();
        for (const TreeEntry& e : cle部門_) {
            if (e.isRoot()) continue;
            // An entry that carries an ID the table does not hold is inserted too, and keeps that
            // ID; the counter advances just for entries without one.
            const bool isNew = !e.ID || std::find(stored.begin(), stored.end(), *e.ID) == stored.end();
            // Both statements take their values in the same order, with the ID last, so one series
            // of binds serves either. A new column must go into the same place in both and in the
            // binds.
            jet::Query q = db.query(
                isNew ? QStringLiteral(
                            "INSERT INTO %1 (順番, 名, グループ, 親の順番%2, %3) VALUES (?, ?, ?, ?%4, ?)")
                            .arg(TName, pulasColumn, AutoFieldName, pulasValue)
                      : QStringLiteral(
                            "UPDATE %1 SET 順番 = ?, 名 = ?, グループ = ?, 親の順番 = ?%2 WHERE %3 = ?")
                            .arg(TName, pulas_ ? QStringLiteral(", PulasID = ?") : QString(), IDName));
            int at = 1;
            q.bind(at++, e.順番);
            q.bind(at++, e.名);
            q.bind(at++, e.グループ);
            q.bind(at++, e.親の順番);
            if (pulas_) q.bind(at++, e.PulasID.value_or(0));
            q.bind(at, isNew ? (e.ID ? *e.ID : next++) : *e.ID);
            q.next();
        }
        transaction.commit();
        return QString();
    });
}

QString CBTreeView::sfDeleteグループ() {
    const QString name = QStringLiteral("sfDeleteグループ ");
    // The path comes from sfSetClePulas, so calling this before a successful load of that list is
    // refused with code -1.
    if (pulasPath_.isEmpty())
        return QStringLiteral(" | ") + dfSemCreate(name, -1, QStringLiteral("MDB_Dirが空"), {});
    return vb::trap(name, [&]() -> QString {
        jet::Database db = jet::Database::open(pulasPath_, gDBPassword);
        jet::Transaction transaction(db);
        db.execute(QStringLiteral("DELETE T_グループ.* FROM T_グループ;"));
        transaction.commit();
        return QString();
    });
}
