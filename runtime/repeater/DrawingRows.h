#pragma once

#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "runtime/repeater/RowControl.h"

// The hidden rows that draw a repeater's records, kept when their repeater goes so that the next
// repeater of the same row takes one instead of making its own: a row is some hundred widgets, and
// making one is as much of opening a window of lines as making its live row.
//
// A row is made from its ProgID, the font and palette of its repeater and the library-wide values
// of its row library; drawing a record sets every bound property. So a kept row is handed only to a
// repeater with the same key (ProgID, bound properties in order, font, palette), and the row library
// calls forgetDrawingRows whenever one of its library-wide values is written, which drops the kept
// rows and keeps none of those in use: a row taken is then the row the repeater would have made.
namespace repeater {

struct DrawingRowKey {
    QString progId;
    QStringList properties;
    QFont font;
    QPalette palette;
    // The row library's values the row was made from: drawingRowValues() when it was made.
    uint64_t values = 0;

    bool operator==(const DrawingRowKey& other) const = default;
};

// Counts the calls of forgetDrawingRows.
uint64_t drawingRowValues();

// The row kept under the key, made a hidden child of the parent; null when none is kept.
std::unique_ptr<RowControl> takeDrawingRow(const DrawingRowKey& key, QWidget* parent);
// Keeps the row under the key, in place of the row kept for the same ProgID; a row made from
// values forgotten since is dropped instead.
void keepDrawingRow(const DrawingRowKey& key, std::unique_ptr<RowControl> row);
// Drops every kept row; the rows in use, made from the values before, are not kept either.
void forgetDrawingRows();

// Live rows made ahead. A repeater's live row is the row its lines are typed into; making it is as
// much of opening a window of lines as making its drawing row, but a used live row holds what was
// typed and set in it, so it is never handed on. Instead, a little after a repeater's live row
// has gone (the window closed, the screen repainted), a new row of the same key is made as a
// hidden spare: made from its ProgID under a parent of the key's font and palette from the row
// library's values of the key, never shown and never given a record, it is the row the next
// repeater of that key would make, and that repeater takes it. One spare is kept for each
// ProgID; forgetDrawingRows drops the spares too. The key's properties are left empty: a live row
// is made before its bindings are added.
std::unique_ptr<RowControl> takeSpareRow(const DrawingRowKey& key, QWidget* parent);
// Makes the spare of the key a little later (kSpareRowDelayMs), unless one is kept for it then
// or the row library's values were written since the key was taken.
void makeSpareRowSoon(const DrawingRowKey& key);
// After the gone row's window has closed and the screen under it been repainted, before a person
// opens the next window.
constexpr int kSpareRowDelayMs = 50;

}  // namespace repeater
