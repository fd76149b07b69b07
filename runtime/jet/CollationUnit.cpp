#include "runtime/jet/CollationUnit.h"

#include <QString>
#include <atomic>

#include "runtime/vb/Cp932.h"

namespace jet {

namespace {

// A remembered unit: 0 while not yet encoded, else kKnown | kind | code.
using Packed = quint32;
constexpr Packed kKnown = 0x80000000;
constexpr Packed kOneByte = 0x00010000;
constexpr Packed kTwoBytes = 0x00020000;
constexpr Packed kUnmappable = 0x00030000;
constexpr Packed kKindMask = 0x00030000;
constexpr char32_t kPlaneSize = 0x10000;
constexpr uchar kUnmappableMark = 0xFF;

// Filled as characters are met; the same value is computed whichever thread gets there first.
std::atomic<Packed> remembered[kPlaneSize];

char16_t foldCase(char16_t u) {
    if ((u >= u'a' && u <= u'z') || (u >= u'ａ' && u <= u'ｚ')) return char16_t(u - (u'a' - u'A'));
    return u;
}

CollationUnit unmappableUnit(char32_t codePoint) {
    return {{kUnmappableMark, uchar((codePoint >> 16) & 0xFF), uchar((codePoint >> 8) & 0xFF),
             uchar(codePoint & 0xFF)},
            4};
}

// One character through the shared code page 932 encoder, so the remembered units agree with every
// other use of it.
Packed encode(char16_t u) {
    const vb::Cp932Encoded encoded = vb::encodeCp932(QString(QChar(foldCase(u))));
    if (!encoded.ok()) return kKnown | kUnmappable | encoded.unmappable.first().codePoint;
    const QByteArray& b = encoded.bytes;
    if (b.size() == 1) return kKnown | kOneByte | uchar(b[0]);
    Q_ASSERT(b.size() == 2);  // code page 932 codes are one or two bytes
    return kKnown | kTwoBytes | Packed(uchar(b[0])) << 8 | uchar(b[1]);
}

CollationUnit unpack(Packed p) {
    switch (p & kKindMask) {
        case kOneByte:
            return {{uchar(p & 0xFF)}, 1};
        case kTwoBytes:
            return {{uchar((p >> 8) & 0xFF), uchar(p & 0xFF)}, 2};
        default:
            return unmappableUnit(p & 0xFFFF);
    }
}

}  // namespace

CollationUnit collationUnit(char32_t codePoint) {
    // Code page 932 has no character beyond the Basic Multilingual Plane.
    if (codePoint >= kPlaneSize) return unmappableUnit(codePoint);
    std::atomic<Packed>& slot = remembered[codePoint];
    Packed p = slot.load(std::memory_order_relaxed);
    if (p == 0) {
        p = encode(char16_t(codePoint));
        slot.store(p, std::memory_order_relaxed);
    }
    return unpack(p);
}

}  // namespace jet
