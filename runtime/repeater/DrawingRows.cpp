#include "runtime/repeater/DrawingRows.h"

#include <QCoreApplication>
#include <vector>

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

}  // namespace

uint64_t drawingRowValues() { return g_values; }

std::unique_ptr<RowControl> takeDrawingRow(const DrawingRowKey& key, QWidget* parent) {
    std::vector<KeptRow>& kept = keptRows();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->key != key) continue;
        std::unique_ptr<RowControl> row = std::move(it->row);
        kept.erase(it);
        row->setParent(parent);
        row->hide();
        return row;
    }
    return nullptr;
}

void keepDrawingRow(const DrawingRowKey& key, std::unique_ptr<RowControl> row) {
    // Kept rows are widgets: they go before the application does.
    static const bool dropAtExit = [] {
        qAddPostRoutine(forgetDrawingRows);
        return true;
    }();
    (void)dropAtExit;
    if (key.values != g_values) return;
    std::vector<KeptRow>& kept = keptRows();
    std::erase_if(kept, [&](const KeptRow& k) { return k.key.progId == key.progId; });
    row->setParent(nullptr);
    kept.push_back({key, std::move(row)});
}

void forgetDrawingRows() {
    ++g_values;
    keptRows().clear();
}

}  // namespace repeater
