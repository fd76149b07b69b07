/*
 * Keeps the rows of a recordset together with what lets others follow them cheaply. Each append,
 * remove and valuesChanged adds an entry to a bounded log, which views replay through
 * changesSince; those too far behind get nothing and rebuild. The same calls keep the watched sets
 * of row ids current. Changes to a row's values made elsewhere have to be reported through
 * valuesChanged, or the log misses them.
 */
#include "runtime/ado/RowStore.h"

#include <QHash>
#include <algorithm>
#include <deque>

#include "runtime/jet/Names.h"

namespace ado {

namespace {
// Views that fall further behind rebuild their order instead of replaying the log.
constexpr size_t kLogLimit = 4096;
}  // namespace

int RowStore::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        // The first match wins when several fields have the same name; knownFieldIndex follows the
        // same rule.
        if (jet::sameName(fields_[i].name, name)) return int(i);
    }
    return -1;
}

// The first field of each name as a field is spelled, for fields with these names in this order.
struct RowStore::NameIndex {
    std::vector<QString> names;
    QHash<QString, int> byName;
};

namespace {

bool sameNames(const std::vector<QString>& names, const std::vector<FieldDef>& fields) {
    if (names.size() != fields.size()) return false;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != fields[i].name) return false;
    }
    return true;
}

}  // namespace

bool RowStore::namesIndexed() const {
    // A quick test without comparing names: the index counts as current while the field array has
    // the same address and length as when it was set.
    return names_ && indexedFirst_ == fields_.data() && indexedCount_ == fields_.size();
}

// Finds only names spelled exactly as a field is, and gives -1 for other spellings. Two spellings
// that fold to the same name both give the index of the first such field.
int RowStore::knownFieldIndex(const QString& name) const {
    if (!namesIndexed()) {
        // The stores of one statement, read again and again, share the index of their names.
        static std::deque<std::shared_ptr<const NameIndex>> recent;  // the latest first
        constexpr size_t kRecent = 8;
        const auto same = std::find_if(recent.begin(), recent.end(),
                                       [&](const auto& index) { return sameNames(index->names, fields_); });
        if (same != recent.end()) {
            names_ = *same;
        } else {
            auto index = std::make_shared<NameIndex>();
            QHash<QString, int> byFolded;
            byFolded.reserve(qsizetype(fields_.size()));
            index->byName.reserve(qsizetype(fields_.size()));
            for (size_t i = 0; i < fields_.size(); ++i) {
                const QString& fieldName = fields_[i].name;
                index->names.push_back(fieldName);
                const QString folded = jet::foldName(fieldName);
                auto first = byFolded.constFind(folded);
                if (first == byFolded.cend()) first = byFolded.insert(folded, int(i));
                if (!index->byName.contains(fieldName)) index->byName.insert(fieldName, *first);
            }
            // Drops the index built earliest. A store that still uses it keeps it alive through
            // its own pointer.
            if (recent.size() >= kRecent) recent.pop_back();
            recent.push_front(index);
            names_ = std::move(index);
        }
        indexedFirst_ = fields_.data();
        indexedCount_ = fields_.size();
    }
    return names_->byName.value(name, -1);
}

bool RowStore::hasChapters() const {
    if (!chapters_)
        chapters_ = std::any_of(fields_.begin(), fields_.end(),
                                [](const FieldDef& d) { return d.chapter != nullptr; });
    return *chapters_;
}

void RowStore::addField(FieldDef field) {
    editFields().push_back(std::move(field));
    for (const auto& row : rows_) row->values.push_back(vb::Variant::null());
    ++revision_;
}

void RowStore::log(Change::Kind kind, uint64_t rowId) {
    ++revision_;
    if (log_.size() >= kLogLimit) {
        const size_t dropped = log_.size() / 2;
        log_.erase(log_.begin(), log_.begin() + ptrdiff_t(dropped));
        // Keeps log positions stable: after the oldest 2048 of 4096 entries go, the entry at
        // position 3000 is found at 3000 - 2048 = 952.
        logBase_ += dropped;
    }
    log_.push_back({kind, rowId});
}

std::shared_ptr<Row> RowStore::append(std::vector<vb::Variant> values) {
    auto row = std::make_shared<Row>();
    // Ids only grow and rows are added at the end, so rows_ stays sorted by id, which remove
    // relies on.
    row->id = nextId_++;
    row->values = std::move(values);
    // Missing values become Null, so addNew can pass an empty list and get a full row.
    row->values.resize(fields_.size(), vb::Variant::null());
    rows_.push_back(row);
    byId_.emplace(row->id, row);
    log(Change::Kind::Added, row->id);
    rewatch(*row);
    return row;
}

void RowStore::remove(const Row* row) {
    // Ids ascend with the rows, so the row is found by binary search.
    auto it = std::lower_bound(rows_.begin(), rows_.end(), row->id,
                               [](const auto& r, uint64_t id) { return r->id < id; });
    // The search gives the first id not below the one sought, so the object itself is compared; a
    // row that is not in this store is ignored.
    if (it == rows_.end() || it->get() != row) return;
    // rows_ is erased last, because it may hold the final reference to the row whose id is still
    // read here.
    byId_.erase(row->id);
    for (Watch& watch : watches_) watch.passing.erase(row->id);
    log(Change::Kind::Removed, row->id);
    rows_.erase(it);
}

void RowStore::clear() {
    rows_.clear();
    byId_.clear();
    for (Watch& watch : watches_) watch.passing.clear();
    // With base 0 and 5 entries the base becomes 6, so even a view that had read all 5 is now
    // behind it.
    logBase_ += log_.size() + 1;  // every view rebuilds
    log_.clear();
    ++revision_;
}

const std::unordered_set<uint64_t>& RowStore::watched(size_t field, ValueTest test) {
    for (const Watch& watch : watches_)
        if (watch.field == field && watch.test == test) return watch.passing;
    // The first request for a field and test checks every row; after that the set is updated row
    // by row as changes are reported.
    Watch& watch = watches_.emplace_back(Watch{field, test, {}});
    for (const auto& row : rows_) check(watch, *row);
    return watch.passing;
}

void RowStore::check(Watch& watch, const Row& row) {
    static const vb::Variant kNull = vb::Variant::null();
    // A row with fewer values than fields is tested as if the value were Null.
    const vb::Variant& value = watch.field < row.values.size() ? row.values[watch.field] : kNull;
    if (watch.test(value))
        watch.passing.insert(row.id);
    else
        watch.passing.erase(row.id);
}

void RowStore::rewatch(const Row& row, std::optional<size_t> field) {
    for (Watch& watch : watches_)
        if (!field || watch.field == *field) check(watch, row);
}

std::shared_ptr<Row> RowStore::find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void RowStore::valuesChanged(const Row& row) {
    // The values may have been put back or read again as a whole (a cancelled edit, a row re-read).
    rewatch(row);
    log(Change::Kind::Updated, row.id);
}

std::optional<std::span<const RowStore::Change>> RowStore::changesSince(uint64_t version) const {
    // No result tells the caller to rebuild: its version lies before the oldest kept entry or
    // beyond the newest.
    if (version < logBase_ || version > this->version()) return std::nullopt;
    const size_t first = size_t(version - logBase_);
    // With base 2048, 10 entries and version 2050, the first 2 are skipped and 8 returned. The
    // span points into log_, so it must be used before the next change is logged.
    return std::span<const Change>(log_.data() + first, log_.size() - first);
}

}  // namespace ado
