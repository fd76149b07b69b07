#pragma once

#include <cstdint>
#include <vector>

#include "runtime/vb/Array.h"
#include "runtime/vb/Object.h"
#include "runtime/vb/Variant.h"

// One detail block of a dataset: the field description (kind codes, key markers, names) and the row
// values. A Variant holds it as an object in the Meisai2 collection.
//
// The values come as a two-dimensional array (line, field), or as rows: one row of values per line,
// each in the order of the field description, as a save sends the lines it reads from a recordset
// (the values are handed over as they are, without being laid out in an array first).
class CMeisai : public vb::Object {
public:
    using Rows = std::vector<std::vector<vb::Variant>>;

    QString typeName() const override { return QStringLiteral("CMeisai"); }

    vb::Variant 一次MeisaiFieldData;

    // The values as a two-dimensional array; rows are laid out into one (line, field) from 0.
    vb::Variant 一次Meisai() const {
        if (rows_.empty()) return values_;
        const auto width = int32_t(rows_.front().size());
        vb::Array laid({{0, int32_t(rows_.size()) - 1}, {0, width - 1}});
        for (size_t r = 0; r < rows_.size(); ++r)
            for (int32_t f = 0; f < width; ++f) laid(int32_t(r), f) = rows_[r][size_t(f)];
        return vb::Variant(std::move(laid));
    }
    void set一次Meisai(const vb::Variant& values) {
        values_ = values;
        rows_.clear();
    }
    // Rows: at least one, all of the same number of values.
    void setRows(Rows rows) {
        rows_ = std::move(rows);
        values_ = vb::Variant();
    }
    // The rows set, none when the values are an array (or nothing).
    const Rows& rows() const { return rows_; }
    // Whether any values are held: rows, or an array or other value that is neither Null nor Empty.
    bool holdsValues() const { return !rows_.empty() || !(values_.isNull() || values_.isEmpty()); }

private:
    vb::Variant values_;
    Rows rows_;
};
