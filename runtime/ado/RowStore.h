#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/ado/FieldDef.h"
#include "runtime/ado/Row.h"

namespace ado {

class SourceTable;

// The rows and field definitions a recordset and all its clones share. Rows keep the order in
// which they were added (their ids ascend in that order); every view (a recordset with its own
// filter, sort and position) orders them by itself and follows the store's log of changes, so that
// a row added, removed or updated costs a view one step, not a rebuild.
class RowStore {
public:
    struct Change {
        enum class Kind { Added, Removed, Updated } kind;
        uint64_t rowId;
    };

    const std::vector<FieldDef>& fields() const { return fields_; }
    // The field definitions to be changed: whether any is a chapter is looked over again.
    std::vector<FieldDef>& editFields() {
        chapters_.reset();
        return fields_;
    }
    // Whether any field is a chapter: looked over once for the definitions as they are.
    bool hasChapters() const;
    // Index of the field of that name, compared without regard to case; -1 when there is none.
    int fieldIndex(const QString& name) const;
    // The first field of the same name as a field spelled exactly so (names are the same exactly when
    // their folded forms are); -1 when no field is spelled so. The index is made on first use, shared
    // by every recordset on the store, and made again when the definitions are others.
    int knownFieldIndex(const QString& name) const;
    bool namesIndexed() const;
    // Appends a field; every row gets Null in it.
    void addField(FieldDef field);

    const std::vector<std::shared_ptr<Row>>& rows() const { return rows_; }
    std::shared_ptr<Row> append(std::vector<vb::Variant> values);
    void remove(const Row* row);
    void clear();
    std::shared_ptr<Row> find(uint64_t id) const;
    // Values of the row were committed.
    void valuesChanged(const Row& row);

    // Count of changes so far.
    uint64_t version() const { return logBase_ + log_.size(); }
    // Count of writes to the rows: every value written (an edit not yet saved included), every row
    // added or removed, every field added, every clearing. The same count on the same store means the
    // same rows holding the same values.
    uint64_t revision() const { return revision_; }
    // Writes one value of a row.
    void write(Row& row, size_t field, vb::Variant value) {
        row.values[field] = std::move(value);
        ++revision_;
        if (!watches_.empty()) rewatch(row, field);
    }

    // A test of one value: a plain function of the value alone, known again by its address.
    using ValueTest = bool (*)(const vb::Variant&);
    // The ids of the rows whose value in the field passes the test. The first call for a field and
    // test reads every row; from then on the store keeps the set as rows are added, written (an edit
    // not yet saved included) and removed, so that a caller looking for a few rows among many finds
    // them without reading every row.
    const std::unordered_set<uint64_t>& watched(size_t field, ValueTest test);
    // The changes after the given version, or nullopt when they are no longer kept.
    std::optional<std::span<const Change>> changesSince(uint64_t version) const;

    // Where committed changes are written; null for rows the recordset owns alone.
    const std::shared_ptr<SourceTable>& source() const { return source_; }
    void setSource(std::shared_ptr<SourceTable> source) { source_ = std::move(source); }

private:
    struct Watch {
        size_t field;
        ValueTest test;
        std::unordered_set<uint64_t> passing;
    };
    void log(Change::Kind kind, uint64_t rowId);
    static void check(Watch& watch, const Row& row);
    // Checks the row again in the watches of the field (every watch when the field is none).
    void rewatch(const Row& row, std::optional<size_t> field = std::nullopt);

    std::vector<FieldDef> fields_;
    std::vector<std::shared_ptr<Row>> rows_;
    std::unordered_map<uint64_t, std::shared_ptr<Row>> byId_;
    uint64_t nextId_ = 1;
    std::vector<Change> log_;
    uint64_t logBase_ = 1;
    uint64_t revision_ = 0;
    std::shared_ptr<SourceTable> source_;
    std::vector<Watch> watches_;
    struct NameIndex;
    mutable std::shared_ptr<const NameIndex> names_;
    // The first definition and the number of definitions names_ belongs to.
    mutable const FieldDef* indexedFirst_ = nullptr;
    mutable size_t indexedCount_ = 0;
    // Whether any field is a chapter, once looked over for the definitions as they are.
    mutable std::optional<bool> chapters_;
};

}  // namespace ado
