#pragma once

#include <QString>
#include <array>
#include <map>

// The profit-appropriation proposal (T_決算利益処分, lines 0-17) and the statement notes
// (T_決算注記, notes 1, 2, 3 and 5) of the company file, moved between the tables and the screen's
// boxes. Each procedure opens its own connection to the company file; a table without any row is
// neither read nor filled. A failure answers the text the screen shows ("<description>  in  <name>");
// rows saved before it stay saved.

inline constexpr int k利益処分入力行数 = 13;  // lines 0-12 are typed
inline constexpr int k利益処分行数 = 18;      // lines 13-17 are the run's profit and the totals

// What the screen keeps of the lines as last loaded or saved: (n, 0) name, (n, 1) amount text.
using 利益処分控え = std::array<std::array<QString, 2>, 19>;

struct 利益処分読込 {
    bool 読込済 = false;  // false: the table has no rows and the boxes keep their texts
    std::array<QString, k利益処分入力行数> 名称;
    std::array<QString, k利益処分入力行数> 金額;  // the box text: the amount, 0 for Null
};

// Lines 0-12; a missing line is added with its number alone. `kept` takes the names and the amounts
// as text ("" for Null).
QString Get利益処分(利益処分読込& lines, 利益処分控え& kept);
// Stores the names and amounts of lines 0-12 and the amounts of 13-17 (leading-number value of each
// text, 0 for an empty one) into the lines that exist; never adds a line.
QString Set利益処分(const std::array<QString, k利益処分入力行数>& names,
                    const std::array<QString, k利益処分行数>& amounts, 利益処分控え& kept);

// The notes by number (1, 2, 3, 5); a missing note is added with its number alone. Note 4 is never
// read or written.
inline constexpr std::array<int, 4> k注記番号{1, 2, 3, 5};
QString Get注記(std::map<int, QString>& notes);
// Stores the texts of the notes that exist (a number the map lacks stores "").
QString Set注記(const std::map<int, QString>& notes);
