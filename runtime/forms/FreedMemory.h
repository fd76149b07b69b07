#pragma once

#include <cstddef>

namespace forms {

// Hands the memory the heap keeps free back to the system once the events running now have run,
// when it keeps more than kKeptFreeBytes free: a closed screen or preview that held a large set of
// rows leaves that much, which the heap would otherwise keep for the program's whole run. Calls
// made before the hand-back are one.
void giveFreedMemoryBack();

inline constexpr size_t kKeptFreeBytes = size_t{32} << 20;

}  // namespace forms
