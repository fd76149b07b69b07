#pragma once

#include <array>
#include <cstdint>

// The four-entry history of a condition record (the ledger inquiry keeps its search conditions in
// it): a push appends after the newest entry, dropping the oldest when four are held; back and
// forward copy an entry into the live record. Forward works only once the screen has enabled it.
template <class Record>
class C条件履歴 {
public:
    static constexpr int kSlots = 4;

    std::array<Record, kSlots> 履歴{};
    int16_t 最終 = -1;  // index of the newest entry, -1 when empty
    int16_t 位置 = -1;  // the cursor
    bool 有効 = false;  // forward allowed

    // Pushes a copy of the live record; True when there is an entry to go back to.
    bool sf履歴追加(const Record& live) {
        if (++最終 >= kSlots) {
            最終 = kSlots - 1;
            for (int i = 1; i < kSlots; ++i) 履歴[i - 1] = 履歴[i];
        }
        履歴[最終] = live;
        位置 = static_cast<int16_t>(最終 - 1);
        return 位置 >= 0;
    }

    // Steps back into the live record; True while there is an older entry.
    bool sf履歴前へ(Record& live) {
        if (位置 < 0) return false;
        if (位置 == 最終) --位置;
        if (位置 >= 0) live = 履歴[位置--];
        return 位置 >= 0;
    }

    // Steps forward into the live record; True while there is a newer entry.
    bool sf履歴次へ(Record& live) {
        if (!有効) return false;
        if (位置 < 0) 位置 = 0;
        if (最終 - 位置 > 0) live = 履歴[++位置];
        return 最終 - 位置 > 0;
    }
};
