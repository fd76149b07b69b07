/*
 * Holds two process-wide lists of row controls, one of drawing rows handed back and one of spares
 * made ahead, both served by the same take and keep helpers. Taking a row removes it from its
 * list, so either the list or the caller owns it. A counter stored in each key ties the lists
 * together: raising it makes earlier keys useless for keeping a row or making a spare.
 */
#include "runtime/repeater/DrawingRows.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "runtime/repeater/RowRegistry.h"

namespace repeater {

namespace {

struct KeptRow {
    DrawingRowKey key;
    std::unique_ptr<RowControl> row;
};

uint64_t g_values = 0;

std::vector<KeptRow>& keptRows() {
    static std::vector<KeptRow> kept;
    return kept;
}

std::vector<KeptRow>& spareRows() {
    static std::vector<KeptRow> spares;
    return spares;
}

// Kept rows are widgets: they go before the application does.
void dropRowsAtExit() {
    static const bool registered = [] {
        qAddPostRoutine(forgetDrawingRows);
        return true;
    }();
    (void)registered;
}

std::unique_ptr<RowControl> takeRow(std::vector<KeptRow>& rows, const DrawingRowKey& key, QWidget* parent) {
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it->key != key) continue;
        std::unique_ptr<RowControl> row = std::move(it->row);
        rows.erase(it);
        row->setParent(parent);
        return row;
    }
    return nullptr;
}

void keepRow(std::vector<KeptRow>& rows, const DrawingRowKey& key, std::unique_ptr<RowControl> row) {
    dropRowsAtExit();
    // Matches on the ProgID alone, so a row kept with another font or palette also displaces the
    // former one.
    std::erase_if(rows, [&](const KeptRow& k) { return k.key.progId == key.progId; });
    // Needed for a spare above all: its parent is a local widget in makeSpareRow, which would
    // delete the row as its child.
    row->setParent(nullptr);
    rows.push_back({key, std::move(row)});
}

void makeSpareRow(const DrawingRowKey& key) {
    // The timer fires later, so the count may have moved: a key taken at 3 makes nothing once
    // g_values is 4.
    if (key.values != g_values || !isRowRegistered(key.progId)) return;
    const std::vector<KeptRow>& spares = spareRows();
    if (std::any_of(spares.begin(), spares.end(), [&](const KeptRow& k) { return k.key == key; })) return;
    // The parent a repeater makes its live row under, as far as the row can tell: the key's font
    // and palette.
    QWidget parent;
    parent.setFont(key.font);
    parent.setPalette(key.palette);
    keepRow(spareRows(), key, createRow(key.progId, &parent));
}

}  // namespace

uint64_t drawingRowValues() { return g_values; }

std::unique_ptr<RowControl> takeDrawingRow(const DrawingRowKey& key, QWidget* parent) {
    std::unique_ptr<RowControl> row = takeRow(keptRows(), key, parent);
    if (row) row->hide();
    return row;
}

void keepDrawingRow(const DrawingRowKey& key, std::unique_ptr<RowControl> row) {
    if (key.values != g_values) return;
    keepRow(keptRows(), key, std::move(row));
}

void forgetDrawingRows() {
    ++g_values;
    keptRows().clear();
    spareRows().clear();
}

std::unique_ptr<RowControl> takeSpareRow(const DrawingRowKey& key, QWidget* parent) {
    return takeRow(spareRows(), key, parent);
}

void makeSpareRowSoon(const DrawingRowKey& key) {
    // The key is captured by copy because the caller's may be gone when the timer fires.
    QTimer::singleShot(kSpareRowDelayMs, qApp, [key] { makeSpareRow(key); });
}

}  // namespace repeater
