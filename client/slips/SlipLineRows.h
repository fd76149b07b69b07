#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "client/slips/EntryFieldPlaces.h"
#include "runtime/ado/Fields.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

// Slip lines made in memory as rows of values by the line table's field positions, every value kept
// as its field keeps it, so that the compound-entry step codes them (CB仕訳伝票::sfInspect_諸口 over
// rows) before they are written; then written by one INSERT of every column but the auto-numbered
// 明細ID, prepared once on the connection given.
class SlipLineRows {
public:
    using Row = std::vector<vb::Variant>;

    explicit SlipLineRows(const std::shared_ptr<ado::Connection>& connection);

    const ado::Fields& fields() const;
    int position(const QString& name) const { return fields().position(vb::Variant(name)); }
    // A new line at the end, every field Null.
    Row& add();
    void set(Row& row, int position, const vb::Variant& value) const {
        row[size_t(position)] = kept(position, value);
    }
    // The value as the field keeps it.
    vb::Variant kept(int position, const vb::Variant& value) const { return fields()[position].kept(value); }
    void reserve(size_t lines) { rows_.reserve(lines); }
    // The compound-entry coding of the lines made, "" when it succeeded.
    QString code();
    // Writes the lines made, in their order, and starts an empty list.
    void insertAll();

private:
    std::shared_ptr<ado::Recordset> lines_;
    EntryFieldPlaces places_;  // for the compound-entry coding of every line made
    jet::Query insert_;
    std::vector<int> written_;                       // every field but 明細ID, in the INSERT's order
    std::vector<std::optional<vb::Variant>> bound_;  // what the INSERT holds bound, in its order
    std::vector<Row> rows_;
};
