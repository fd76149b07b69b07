#pragma once

#include <QString>
#include <vector>

#include "runtime/vb/Variant.h"

// The sub-account 1 of main account 5 as the rows' sub-account collection lists it, up to its
// rounding name: 仕入A (ID 9001, main ID 501), 課税仕入10 at 10 %, 税別自動, 四捨五入. The tests add the
// department and business-kind elements their row reads.
inline std::vector<vb::Variant> subAccount仕入A() {
    using namespace Qt::StringLiterals;
    return {9001,
            u"仕入A"_qs,
            5,
            501,
            1,
            u"0001 仕入A"_qs,
            u"00050001"_qs,
            32,
            u"課税仕入10"_qs,
            10,
            0,
            u"対象外"_qs,
            0,
            2,
            u"税別自動"_qs,
            2,
            u"四捨五入"_qs};
}
