/*
 * Converts between western years and era years in two separate ways. The table parsed from the era
 * text compares whole years; the fixed list compares day serials and so can split a year between
 * two eras. The table's numbers stay texts and are read as numbers when used.
 */
#include "controls/hizuke/EraTable.h"

#include <QStringList>

#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"

namespace sorvik {

namespace {

// First days of the eras as date serials; every date before the first listed one is 明治.
struct Boundary {
    double firstDay;
    const char16_t* name;
    int firstYear;
};
// Must stay sorted from latest to earliest: fixedEraOf takes the first entry that has begun by the
// date.
constexpr Boundary kBoundaries[] = {
    {43586, u"令和", 2019},
    {32516, u"平成", 1989},
    {9856, u"昭和", 1926},
    {4595, u"大正", 1912},
};
constexpr int kMeijiFirstYear = 1868;

}  // namespace

bool EraRow::isListed() const { return vb::Val(listed) != 0; }

EraTable EraTable::parse(const QString& gengou) {
    const QStringList fields = gengou.split(u',');
    std::vector<EraRow> rows;
    // Nine fields give rows at 0 and 4; the ninth is dropped, as i + 3 would run past the end.
    for (qsizetype i = 0; i + 3 < fields.size(); i += 4)
        rows.push_back({fields[i], fields[i + 1], fields[i + 2], fields[i + 3]});
    return EraTable(std::move(rows));
}

const EraRow* EraTable::find(const QString& name) const {
    const EraRow* found = nullptr;
    for (const EraRow& row : rows_)
        if (row.name == name) found = &row;
    // Points into rows_, so a later append can invalidate it.
    return found;
}

// First years are compared as texts, which for four-digit years is their numeric order.
EraYear EraTable::seirekiToWarekiByTable(double year) const {
    const EraRow* kept = nullptr;
    for (const EraRow& row : rows_) {
        if (vb::Val(row.firstYear) > year) continue;
        if (!kept || kept->firstYear <= row.firstYear) kept = &row;
    }
    if (!kept) return {QString(), year + 1};
    // The first year counts as 1: with a first year of 2019, 2020 gives 2020 - 2019 + 1 = 2.
    return {kept->name, year - vb::Val(kept->firstYear) + 1};
}

double EraTable::warekiToSeireki(const QString& name, const QString& eraYearText) const {
    const EraRow* row = find(name);
    const double eraYear = vb::Val(eraYearText);
    return row ? eraYear + vb::Val(row->firstYear) - 1 : eraYear - 1;
}

FixedEra fixedEraOf(double dateSerial) {
    for (const Boundary& boundary : kBoundaries)
        if (dateSerial >= boundary.firstDay) return {QString::fromUtf16(boundary.name), boundary.firstYear};
    return {QStringLiteral("明治"), kMeijiFirstYear};
}

EraYear seirekiToWareki(double dateSerial) {
    const FixedEra era = fixedEraOf(dateSerial);
    // Serial 43585 is one day before 令和, so it gives 平成 and 2019 - 1989 + 1 = 31.
    return {era.name, static_cast<double>(vb::Year(dateSerial) - era.firstYear + 1)};
}

}  // namespace sorvik
