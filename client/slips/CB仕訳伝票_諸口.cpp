#include <algorithm>
#include <array>
#include <vector>

#include "client/slips/CB仕訳伝票.h"
#include "client/slips/EntryFieldPlaces.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// The fields the entries are coded from: a line's own, then each side's.
enum LineField { k削除, kグループ順番, k仕訳区切, kSideFields };
enum SideField {
    k税処理,
    k入力金額,
    k税金額,
    k部門ID,
    k主科目ID,
    k副科目ID,  // the account, in this order
    kN税抜,
    kN税込,
    k相手部門ID,
    k相手主科目ID,
    k相手副科目ID,  // the counter account, in the same order
    kSideCount
};
constexpr int kFieldCount = kSideFields + 2 * kSideCount;

int sideIndex(int side, int field) { return kSideFields + side * kSideCount + field; }

// The names are made once: every call of the coding looks them up again.
const QString& nameOf(int index) {
    static const std::array<QString, kFieldCount> kNames = [] {
        const QString line[] = {u"削除"_qs, u"グループ順番"_qs, u"仕訳区切"_qs};
        const QString sides[] = {u"借方"_qs, u"貸方"_qs};
        const QString side[] = {u"税処理"_qs,       u"入力金額"_qs,       u"税金額"_qs,        u"部門ID"_qs,
                                u"主科目ID"_qs,     u"副科目ID"_qs,       u"N税抜"_qs,         u"N税込"_qs,
                                u"の相手部門ID"_qs, u"の相手主科目ID"_qs, u"の相手副科目ID"_qs};
        std::array<QString, kFieldCount> names;
        for (int i = 0; i < kFieldCount; ++i)
            names[size_t(i)] = i < kSideFields ? line[i]
                                               : sides[(i - kSideFields) / kSideCount] +
                                                     side[(i - kSideFields) % kSideCount];
        return names;
    }();
    return kNames[size_t(index)];
}

}  // namespace

static_assert(EntryFieldPlaces::kCount == kFieldCount);

int EntryFieldPlaces::find(int index) const {
    int& position = positions_[size_t(index)];
    position = fields_.position(nameOf(index));
    return position;
}

namespace {

using FieldPlaces = EntryFieldPlaces;

// The line a recordset stands on, read and written through its fields: the values written are held
// in the recordset's edit buffer until the line is finished.
class RecordsetLine {
public:
    explicit RecordsetLine(const std::shared_ptr<ado::Recordset>& rs) : rs_(rs), places_(rs->fields()) {}

    const FieldPlaces& places() const { return places_; }
    vb::Variant value(int index) const { return places_.fields()[places_[index]].value(); }
    void setValue(int index, const vb::Variant& v) const { places_.fields()[places_[index]].setValue(v); }
    void finish() const { rs_->update(); }

private:
    std::shared_ptr<ado::Recordset> rs_;
    FieldPlaces places_;
};

// One line held as a row of values (by field position), kept as the fields keep them.
class RowLine {
public:
    explicit RowLine(const FieldPlaces& places) : places_(places) {}

    void moveTo(std::vector<vb::Variant>& row) { row_ = &row; }
    const vb::Variant& value(int index) const { return (*row_)[size_t(places_[index])]; }
    void setValue(int index, const vb::Variant& v) const {
        const int at = places_[index];
        (*row_)[size_t(at)] = places_.fields().kept(at, v);
    }
    void finish() const {}

private:
    const FieldPlaces& places_;
    std::vector<vb::Variant>* row_ = nullptr;
};

// The fields the coding writes, in the order a line's values for them are noted: the entry and its
// end mark, then each side's relation codes and counter account.
constexpr int kCodedSideCount = k相手副科目ID - kN税抜 + 1;
constexpr int kCodedCount = 2 + 2 * kCodedSideCount;

// The place of the coding's field number `index`, one the coding writes, among a line's coded values.
size_t codedSlot(int index) {
    if (index == kグループ順番) return 0;
    if (index == k仕訳区切) return 1;
    const int side = (index - kSideFields) / kSideCount;
    return size_t(2 + side * kCodedSideCount + (index - kSideFields) % kSideCount - kN税抜);
}

// One line read where its row holds its values; what the coding writes into it is noted, as its
// field keeps it, among the coded values of the line's place (kCodedCount a line, in codedSlot order).
class ShownRowLine {
public:
    ShownRowLine(const FieldPlaces& places, std::vector<vb::Variant>& coded)
        : places_(places), coded_(coded) {}

    void moveTo(const std::vector<vb::Variant>& row, size_t line) {
        row_ = &row;
        first_ = line * kCodedCount;
    }
    const vb::Variant& value(int index) const { return (*row_)[size_t(places_[index])]; }
    void setValue(int index, const vb::Variant& v) const {
        coded_[first_ + codedSlot(index)] = places_.fields().kept(places_[index], v);
    }
    void finish() const {}

private:
    const FieldPlaces& places_;
    std::vector<vb::Variant>& coded_;
    const std::vector<vb::Variant>* row_ = nullptr;
    size_t first_ = 0;
};

template <class Line>
vb::Currency money(const Line& line, int side, SideField field) {
    // CCur(dfNullToZero(value)), the value read where it stands.
    const vb::Variant& value = line.value(sideIndex(side, field));
    return value.isNull() || value.isEmpty() ? vb::Currency(0) : vb::CCur(value);
}

int16_t relation(int32_t own, int32_t other) {
    if (own == 1) return other == 1 ? 1 : 3;
    return other == 1 ? 2 : 4;
}

// What the coding reads of one line, taken in a single pass (the coding writes none of it).
struct LineData {
    bool live = false;
    bool filled[2] = {false, false};
    bool taxed[2] = {false, false};
    vb::Currency gross[2];      // the amount each side weighs in the balance, of a live line
    vb::Variant account[2][3];  // 部門ID, 主科目ID, 副科目ID of each side
};

// Reads each field once. A side is filled when the line is live and the side has a main account and
// a non-zero amount; its weight is the amount, with a tax entered apart or computed on top added.
template <class Line>
LineData readLine(const Line& line) {
    LineData d;
    d.live = dfNullToLong(line.value(k削除)) != 1;
    for (int s = 0; s < 2; ++s) {
        for (int p = 0; p < 3; ++p) d.account[s][p] = line.value(sideIndex(s, k部門ID + p));
        const vb::Currency tax = money(line, s, k税金額);
        d.taxed[s] = tax != vb::Currency(0);
        if (!d.live) continue;
        const vb::Currency amount = money(line, s, k入力金額);
        d.filled[s] = dfNullToLong(d.account[s][1]) != 0 && amount != vb::Currency(0);
        const int mode = dfNullToLong(line.value(sideIndex(s, k税処理)));
        d.gross[s] = mode == 1 || mode == 2 ? amount + tax : amount;
    }
    return d;
}

// The counter account of a side not filled, and of a side whose entry has more than one line on the
// other side (諸口).
const vb::Variant kNoCounter = 0;
const vb::Variant kManyCounters = -1;

struct Entry {
    int32_t lines[2] = {0, 0};
    int32_t postings[2] = {0, 0};
    // 部門ID, 主科目ID, 副科目ID of each side: a line's own (in the lines summed) or 0.
    const vb::Variant* account[2][3] = {{&kNoCounter, &kNoCounter, &kNoCounter},
                                        {&kNoCounter, &kNoCounter, &kNoCounter}};
};

// Sums one entry's lines, taken from its highest 順番 down: for each side and part of the account,
// the lowest line that names one gives the entry's account.
Entry sumEntry(const std::vector<LineData>& lines, size_t first, size_t end) {
    Entry e;
    for (size_t i = end; i-- > first;) {
        const LineData& d = lines[i];
        if (!d.live) continue;
        for (int s = 0; s < 2; ++s) {
            if (d.filled[s]) {
                ++e.lines[s];
                e.postings[s] += d.taxed[s] ? 2 : 1;
            }
            for (int p = 0; p < 3; ++p)
                if (dfNullToLong(d.account[s][p]) > 0) e.account[s][p] = &d.account[s][p];
        }
    }
    return e;
}

// Writes into the current line its entry number, relation codes, counter accounts and end mark.
template <class Line>
void writeLine(const Line& line, const LineData& d, const Entry& e, int32_t entry, bool last) {
    line.setValue(kグループ順番, entry);
    for (int s = 0; s < 2; ++s) {
        const bool isFilled = d.filled[s];
        const int16_t withTax = relation(e.lines[s], e.lines[1 - s]);
        line.setValue(sideIndex(s, kN税抜), isFilled ? vb::Variant(relation(e.postings[s], e.postings[1 - s]))
                                                     : vb::Variant::null());
        line.setValue(sideIndex(s, kN税込), isFilled ? vb::Variant(withTax) : vb::Variant::null());
        for (int p = 0; p < 3; ++p) {
            const vb::Variant& counter = !isFilled                      ? kNoCounter
                                         : withTax == 1 || withTax == 2 ? *e.account[1 - s][p]
                                                                        : kManyCounters;
            line.setValue(sideIndex(s, k相手部門ID + p), counter);
        }
    }
    line.setValue(k仕訳区切, last ? 1 : 2);
    line.finish();
}

// Cuts the lines a walk visits in 順番 order into balanced entries and codes each line. The walk
// places its line on the i-th line: readAt for the reading pass (false past the last), writeAt for
// the writing pass; count tells how many lines it has.
template <class Walk>
void codeEntries(Walk& walk) {
    const auto& line = walk.line();
    // The lines read once; an entry ends where the sides balance.
    std::vector<LineData> lines;
    std::vector<size_t> ends;
    lines.reserve(walk.count());
    ends.reserve(walk.count() + 1);
    vb::Currency debit, credit;
    for (size_t i = 0; walk.readAt(i); ++i) {
        lines.push_back(readLine(line));
        if (lines.back().live) {
            debit += lines.back().gross[0];
            credit += lines.back().gross[1];
        }
        if (debit == credit) {
            debit = credit = vb::Currency(0);
            ends.push_back(lines.size());
        }
    }
    if (ends.empty() || ends.back() != lines.size()) ends.push_back(lines.size());
    // Each line is written once, in 順番 order; an entry's highest 順番 ends it.
    size_t row = 0;
    for (size_t k = 0; k < ends.size(); ++k) {
        const size_t first = k == 0 ? 0 : ends[k - 1];
        const Entry e = sumEntry(lines, first, ends[k]);
        for (; row < ends[k]; ++row) {
            walk.writeAt(row);
            writeLine(line, lines[row], e, int32_t(k + 1), row + 1 == ends[k]);
        }
    }
}

// The lines of a recordset in 順番 order: in the order they stand when they are in order already,
// else through a view sorted by 順番, revisited by bookmark.
class RecordsetWalk {
public:
    // inOrder: the lines already stand in 順番 order.
    RecordsetWalk(const std::shared_ptr<ado::Recordset>& rs, bool inOrder)
        : rs_(rs), sorted_(!inOrder), line_(rs) {
        if (sorted_) rs_->setSort(u"順番"_qs);
    }

    const RecordsetLine& line() const { return line_; }
    size_t count() const { return size_t(std::max(rs_->recordCount(), 0)); }
    const FieldPlaces& places() const { return line_.places(); }
    bool readAt(size_t i) {
        if (i == 0) {
            rs_->moveFirst();
        } else {
            rs_->moveNext();
        }
        if (rs_->eof()) return false;
        if (sorted_) bookmarks_.push_back(rs_->bookmark());
        return true;
    }
    void writeAt(size_t i) {
        if (sorted_) {
            rs_->setBookmark(bookmarks_[i]);
        } else if (i == 0) {
            rs_->moveFirst();
        } else {
            rs_->moveNext();
        }
    }

private:
    std::shared_ptr<ado::Recordset> rs_;
    bool sorted_;
    RecordsetLine line_;
    std::vector<vb::Variant> bookmarks_;
};

// Lines held as rows of values, already in 順番 order.
class RowsWalk {
public:
    RowsWalk(std::vector<std::vector<vb::Variant>>& rows, const FieldPlaces& places)
        : rows_(rows), line_(places) {}

    const RowLine& line() const { return line_; }
    size_t count() const { return rows_.size(); }
    bool readAt(size_t i) {
        if (i >= rows_.size()) return false;
        line_.moveTo(rows_[i]);
        return true;
    }
    void writeAt(size_t i) { line_.moveTo(rows_[i]); }

private:
    std::vector<std::vector<vb::Variant>>& rows_;
    RowLine line_;
};

// The lines a view shows, in its order, read where they stand, without moving; what the coding writes
// into them is noted in `coded` (ShownRowLine), sized here for every line. The lines are not written
// while they are coded: each is found once, when it is read.
class ShownLinesWalk {
public:
    ShownLinesWalk(const ado::Recordset& rs, const FieldPlaces& places, std::vector<vb::Variant>& coded)
        : rs_(rs), count_(size_t(std::max(rs.recordCount(), 0))), line_(places, coded) {
        coded.assign(count_ * kCodedCount, vb::Variant());
        rows_.reserve(count_);
    }

    const ShownRowLine& line() const { return line_; }
    size_t count() const { return count_; }
    bool readAt(size_t i) {
        if (i >= count_) return false;
        rows_.push_back(&rs_.valuesInPlace(int(i)));
        line_.moveTo(*rows_.back(), i);
        return true;
    }
    void writeAt(size_t i) { line_.moveTo(*rows_[i], i); }

private:
    const ado::Recordset& rs_;
    size_t count_;
    ShownRowLine line_;
    std::vector<const std::vector<vb::Variant>*> rows_;
};

// The positions of the fields the coding writes into a line, in codedSlot order.
std::vector<size_t> codedPositions(const FieldPlaces& places) {
    std::vector<size_t> coded{size_t(places[kグループ順番]), size_t(places[k仕訳区切])};
    for (int s = 0; s < 2; ++s)
        for (int f = kN税抜; f <= k相手副科目ID; ++f) coded.push_back(size_t(places[sideIndex(s, f)]));
    return coded;
}

// Writes into each line of the view, through its edit buffer, its coded values (ShownLinesWalk) that
// differ from those it holds, and ends the line's edit. The view is moved to the lines written only:
// a line that holds its coded values already is not touched.
void writeCodedBack(const std::shared_ptr<ado::Recordset>& lines, const FieldPlaces& places,
                    const std::vector<vb::Variant>& coded) {
    const std::vector<size_t> positions = codedPositions(places);
    const size_t count = coded.size() / kCodedCount;
    for (size_t r = 0; r < count; ++r) {
        const std::vector<vb::Variant>& row = lines->valuesInPlace(int(r));
        bool moved = false;
        for (size_t k = 0; k < positions.size(); ++k) {
            const vb::Variant& value = coded[r * kCodedCount + k];
            if (value.identical(row[positions[k]])) continue;
            if (!moved) lines->setAbsolutePosition(int32_t(r) + 1);
            moved = true;
            places.fields()[int(positions[k])].setValue(value);
        }
        if (moved) lines->update();
    }
}

// Codes the lines of a view the coding may move through and sort.
void codeLines(const std::shared_ptr<ado::Recordset>& lines, bool inOrder) {
    RecordsetWalk walk(lines, inOrder);
    codeEntries(walk);
}

}  // namespace

bool CB仕訳伝票::linesInOrder(const ado::Recordset& rs) {
    const int order = rs.fields().position(vb::Variant(u"順番"_qs));
    double last = 0;
    bool first = true;
    bool inOrder = true;
    rs.scanField(order, [&](int, const vb::Variant& v) {
        if (!inOrder) return;
        if (!v.isNumber() || v.type() == vb::VarType::Boolean) {
            inOrder = false;
            return;
        }
        const double n = vb::CDbl(v);
        inOrder = first || n > last;
        last = n;
        first = false;
    });
    return inOrder;
}

// Cuts the lines into balanced entries (deleted lines take no part in them) and writes into every
// line its entry, the relation codes of its sides, their counter accounts (-1 for 諸口, 0 for a
// side not filled, a single counter line's sub-account 0 when it has none) and the entry's end mark.
QString CB仕訳伝票::sfInspect_諸口(const std::shared_ptr<ado::Recordset>& rst) {
    return vb::trap(QStringLiteral("sfInspect_諸口 "), [&]() -> QString {
        if (!rst || dfIsEmptyRst(vb::Variant(rst))) return QString();
        const auto lines = rst->clone();
        codeLines(lines, linesInOrder(*lines));
        return QString();
    });
}

QString CB仕訳伝票::codeEntriesOfView(const std::shared_ptr<ado::Recordset>& lines) {
    return vb::trap(QStringLiteral("sfInspect_諸口 "), [&]() -> QString {
        if (dfIsEmptyRst(vb::Variant(lines))) return QString();
        codeLines(lines, linesInOrder(*lines));
        return QString();
    });
}

QString CB仕訳伝票::sfInspect_諸口(std::vector<std::vector<vb::Variant>>& rows, const ado::Fields& fields) {
    const EntryFieldPlaces places(fields);
    return sfInspect_諸口(rows, places);
}

QString CB仕訳伝票::sfInspect_諸口(std::vector<std::vector<vb::Variant>>& rows,
                                   const EntryFieldPlaces& places) {
    return vb::trap(QStringLiteral("sfInspect_諸口 "), [&]() -> QString {
        RowsWalk walk(rows, places);
        codeEntries(walk);
        return QString();
    });
}

QString CB仕訳伝票::codeEntriesOfShownLines(const std::shared_ptr<ado::Recordset>& lines) {
    return vb::trap(QStringLiteral("sfInspect_諸口 "), [&]() -> QString {
        if (dfIsEmptyRst(vb::Variant(lines))) return QString();
        // The coding reads the lines where they stand and writes nothing into them until it has coded
        // every line. Where it cannot (a field missing, a value the line cannot keep), the lines are
        // coded where they stand, which meets the same error at the same line.
        const FieldPlaces places(lines->fields());
        bool coded = true;
        std::vector<vb::Variant> values;
        try {
            for (int i = 0; i < FieldPlaces::kCount; ++i) (void)places[i];
            ShownLinesWalk walk(*lines, places, values);
            codeEntries(walk);
        } catch (const vb::Error&) {
            coded = false;
        }
        if (!coded) {
            codeLines(lines, true);
            return QString();
        }
        writeCodedBack(lines, places, values);
        return QString();
    });
}
