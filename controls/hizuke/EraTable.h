#pragma once

#include <QString>
#include <vector>

namespace sorvik {

// One era of the table: four text fields as the era text gives them.
struct EraRow {
    QString number;     // item data of the era's combo entry
    QString name;       // shown in the combo and compared with it
    QString firstYear;  // first western year of the era
    QString listed;     // the era is put into the combo when its numeric value is not 0
    bool isListed() const;
};

// An era and a year in it, as the conversions give them.
struct EraYear {
    QString name;
    double year = 0;
};

// The era table built from the era text: a list of fields separated by ",", every four consecutive
// fields one row (number, name, first western year, listed flag); an incomplete last group is
// ignored. The table holds no month or day, so its conversions work on the year alone.
class EraTable {
public:
    EraTable() = default;
    explicit EraTable(std::vector<EraRow> rows) : rows_(std::move(rows)) {}
    static EraTable parse(const QString& gengou);

    const std::vector<EraRow>& rows() const { return rows_; }
    void append(const EraRow& row) { rows_.push_back(row); }
    // The last row of that exact name, or nullptr.
    const EraRow* find(const QString& name) const;

    // The era whose first year is the greatest not after the year (of equal first years the later
    // row); an empty name and year + 1 when no row fits.
    EraYear seirekiToWarekiByTable(double year) const;
    // The western year of an era year: era year + the era's first year - 1, or era year - 1 when no
    // row has that name. The era year is the leading number of its text.
    double warekiToSeireki(const QString& name, const QString& eraYearText) const;

private:
    std::vector<EraRow> rows_;
};

// The era of a date by the fixed first days of the modern eras (明治, 大正, 昭和, 平成, 令和), and the
// era's first western year.
struct FixedEra {
    QString name;
    int firstYear = 0;
};
FixedEra fixedEraOf(double dateSerial);
// The era and era year of a western date by the fixed first days.
EraYear seirekiToWareki(double dateSerial);

}  // namespace sorvik
