#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// One node of a department or group tree: a row of T_部門 or T_グループ, or one registered since the
// load (no ID yet). The root "全て" is the entry with ID 0 under the key "0"; it is never saved.
struct TreeEntry {
    std::optional<int32_t> ID;  // none: registered since the load, numbered by the save
    int32_t 順番 = 0;
    QString 名;
    int16_t グループ = 0;  // 1 a folder (group), 0 an item (department)
    int32_t 親の順番 = 0;  // 0: directly under the root
    bool expanded = false;
    std::optional<int32_t> PulasID;  // group tree only: the department an item stands for

    QString key() const { return QString::number(順番); }
    bool isRoot() const { return ID == 0; }
};

// The entries of one tree in list order, each under its number as text (or its ID as text, for the
// department list of the group tree). Adding a key that is there raises error 457; a missing key
// raises 5.
class TreeEntries {
public:
    enum class KeyedBy { Number, ID };
    explicit TreeEntries(KeyedBy keyedBy = KeyedBy::Number) : keyedBy_(keyedBy) {}
    QString keyOf(const TreeEntry& entry) const;
    int count() const { return int(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    bool contains(const QString& key) const { return find(key) != nullptr; }
    const TreeEntry* find(const QString& key) const;
    const TreeEntry& item(const QString& key) const;
    void add(const TreeEntry& entry);
    void remove(const QString& key);
    // Removes the entry of `key` and appends `entry` under its own key (which may differ).
    void replace(const QString& key, const TreeEntry& entry);
    void clear() { entries_.clear(); }
    std::vector<TreeEntry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<TreeEntry>::const_iterator end() const { return entries_.end(); }
    const TreeEntry& operator[](int index) const { return entries_[size_t(index)]; }

private:
    KeyedBy keyedBy_;
    std::vector<TreeEntry> entries_;
};

// The business class of the department tree (T_部門) and the group tree (T_グループ, `Pulas`), whose
// items stand for departments. It loads a tree's rows into `cle部門`, in group mode the departments
// into `clePulas` (keyed by ID), writes an edited `cle部門` back in one transaction, and empties the
// group table. It draws nothing and asks nothing.
//
// Loading keeps the rows in the order read, except that a row whose parent comes later is moved
// behind it, so every parent stands before its children. Saving replaces the table's rows by the
// entries (the root skipped): stored rows whose ID is no longer listed are deleted, listed ones are
// updated by ID, and new entries get IDs above the largest ID stored before the save, so a new node
// never takes the ID, and with it the balances, of a node removed in the same save. A failure keeps
// the table as it was. Every operation answers "" or the toolkit's error text.
class CBTreeView {
public:
    bool AutoNumberIsMyAutoNumber() const { return autoNumber_; }
    void setAutoNumberIsMyAutoNumber(bool value) { autoNumber_ = value; }
    bool Pulas() const { return pulas_; }
    void setPulas(bool value) { pulas_ = value; }
    TreeEntries& cle部門() { return cle部門_; }
    const TreeEntries& cle部門() const { return cle部門_; }
    TreeEntries& clePulas() { return clePulas_; }
    const TreeEntries& clePulas() const { return clePulas_; }

    // Adds the rows of `mySQL` to `cle部門` (a table without rows adds nothing). "mySQLが空" and
    // "MDB_Dirが空" refuse empty arguments, in that order.
    QString sfSet部門(int16_t MdbOrSql, const QString& MDB_Dir, const QString& mySQL);
    // The same into `clePulas`, keyed by ID and without PulasID.
    QString sfSetClePulas(int16_t MdbOrSql, const QString& MDB_Dir, const QString& mySQL);
    // Writes `cle部門` to table TName (key column IDName; AllSQL reads all its rows). An empty list
    // writes nothing.
    QString sfSave部門(const QString& AutoFieldName, const QString& IDName, const QString& TName,
                       const QString& AllSQL);
    // Deletes every row of T_グループ, in one transaction, on the file sfSetClePulas read.
    QString sfDeleteグループ();

private:
    QString load(const QString& name, const QString& proxyName, int16_t MdbOrSql, const QString& MDB_Dir,
                 const QString& mySQL, TreeEntries& into, bool withPulas);

    bool autoNumber_ = false;
    bool pulas_ = false;
    QString path_;
    QString pulasPath_;
    TreeEntries cle部門_;
    TreeEntries clePulas_{TreeEntries::KeyedBy::ID};
};
