#include <algorithm>
#include <vector>

#include "client/slips/CB仕訳伝票.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kSides[] = {QStringLiteral("借方"), QStringLiteral("貸方")};

vb::Currency money(const std::shared_ptr<ado::Recordset>& rs, const QString& field) {
    return vb::CCur(dfNullToZero(rs->value(field)));
}

// The amount a side weighs in the balance: a tax entered apart or computed on top is added.
vb::Currency gross(const std::shared_ptr<ado::Recordset>& rs, const QString& side) {
    const int mode = dfNullToLong(rs->value(side + QStringLiteral("税処理")));
    vb::Currency amount = money(rs, side + QStringLiteral("入力金額"));
    if (mode == 1 || mode == 2) amount += money(rs, side + QStringLiteral("税金額"));
    return amount;
}

bool live(const std::shared_ptr<ado::Recordset>& rs) { return dfNullToLong(rs->value(u"削除"_qs)) != 1; }

bool filled(const std::shared_ptr<ado::Recordset>& rs, const QString& side) {
    return live(rs) && dfNullToLong(rs->value(side + QStringLiteral("主科目ID"))) != 0 &&
           money(rs, side + QStringLiteral("入力金額")) != vb::Currency(0);
}

int16_t relation(int32_t own, int32_t other) {
    if (own == 1) return other == 1 ? 1 : 3;
    return other == 1 ? 2 : 4;
}

struct Entry {
    int32_t lines[2] = {0, 0};
    int32_t postings[2] = {0, 0};
    vb::Variant account[2][3];  // 部門ID, 主科目ID, 副科目ID of each side
};

const QString kParts[] = {QStringLiteral("部門ID"), QStringLiteral("主科目ID"), QStringLiteral("副科目ID")};

// The lines of one entry, by bookmark, in the order they are coded (highest 順番 first).
using EntryLines = std::vector<vb::Variant>;

void codeEntry(const std::shared_ptr<ado::Recordset>& rs, const EntryLines& entry) {
    Entry e;
    for (int s = 0; s < 2; ++s)
        for (auto& v : e.account[s]) v = 0;
    for (const vb::Variant& line : entry) {
        rs->setBookmark(line);
        if (!live(rs)) continue;
        for (int s = 0; s < 2; ++s) {
            if (filled(rs, kSides[s])) {
                ++e.lines[s];
                e.postings[s] += money(rs, kSides[s] + QStringLiteral("税金額")) != vb::Currency(0) ? 2 : 1;
            }
            for (int p = 0; p < 3; ++p)
                if (dfNullToLong(rs->value(kSides[s] + kParts[p])) > 0)
                    e.account[s][p] = rs->value(kSides[s] + kParts[p]);
        }
    }
    for (const vb::Variant& line : entry) {
        rs->setBookmark(line);
        for (int s = 0; s < 2; ++s) {
            const QString& side = kSides[s];
            const bool isFilled = filled(rs, side);
            const int16_t withTax = relation(e.lines[s], e.lines[1 - s]);
            rs->setValue(
                side + QStringLiteral("N税抜"),
                isFilled ? vb::Variant(relation(e.postings[s], e.postings[1 - s])) : vb::Variant::null());
            rs->setValue(side + QStringLiteral("N税込"),
                         isFilled ? vb::Variant(withTax) : vb::Variant::null());
            for (int p = 0; p < 3; ++p) {
                vb::Variant counter = 0;
                if (isFilled)
                    counter = (withTax == 1 || withTax == 2) ? e.account[1 - s][p] : vb::Variant(-1);
                rs->setValue(side + QStringLiteral("の相手") + kParts[p], counter);
            }
        }
        rs->update();
    }
}

}  // namespace

// Cuts the lines into balanced entries (deleted lines take no part in them) and writes into every
// line its entry, the relation codes of its sides, their counter accounts (-1 for 諸口, 0 for a
// side not filled, a single counter line's sub-account 0 when it has none) and the entry's end mark.
QString CB仕訳伝票::sfInspect_諸口(const std::shared_ptr<ado::Recordset>& rst) {
    const QString name = QStringLiteral("sfInspect_諸口 ");
    return vb::trap(name, [&]() -> QString {
        if (!rst || dfIsEmptyRst(vb::Variant(rst))) return QString();
        auto clone = rst->clone();
        clone->setSort(u"順番"_qs);
        vb::Currency debit, credit;
        int32_t entry = 1;
        // The entries in 順番 order, each its lines' bookmarks: an entry's lines follow each other.
        std::vector<EntryLines> entries(1);
        for (clone->moveFirst(); !clone->eof(); clone->moveNext()) {
            clone->setValue(u"グループ順番"_qs, entry);
            clone->update();
            entries.back().push_back(clone->bookmark());
            if (live(clone)) {
                debit += gross(clone, kSides[0]);
                credit += gross(clone, kSides[1]);
            }
            if (debit == credit) {
                debit = credit = vb::Currency(0);
                ++entry;
                entries.emplace_back();
            }
        }
        // Each entry, last first, is coded from its highest 順番 down; that line ends the entry.
        for (auto lines = entries.rbegin(); lines != entries.rend(); ++lines) {
            if (lines->empty()) continue;
            std::reverse(lines->begin(), lines->end());
            codeEntry(clone, *lines);
            for (size_t i = 0; i < lines->size(); ++i) {
                clone->setBookmark((*lines)[i]);
                clone->setValue(u"仕訳区切"_qs, i == 0 ? 1 : 2);
                clone->update();
            }
        }
        return QString();
    });
}
