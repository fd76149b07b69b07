#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "runtime/ado/Recordset.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Printers.h"

// Detail lines as the screens keep them: 順番 (Single), コード (text), 金額 (Currency).
inline std::shared_ptr<ado::Recordset> makeLines(const std::vector<std::pair<float, QString>>& lines) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->fields().append(u"順番"_s, ado::adSingle);
    rs->fields().append(u"コード"_s, ado::adVarWChar, 20);
    rs->fields().append(u"金額"_s, ado::adCurrency);
    rs->setLockType(ado::adLockOptimistic);
    rs->setCursorType(ado::adOpenDynamic);
    rs->open();
    for (const auto& [order, code] : lines) {
        rs->addNew();
        rs->setValue(u"順番"_s, order);
        rs->setValue(u"コード"_s, code);
        rs->update();
    }
    if (!lines.empty()) rs->moveFirst();
    return rs;
}

// The コード values of the rows shown, in their order; the position is left at EOF.
inline QString codes(ado::Recordset& rs) {
    QString out;
    if (rs.recordCount() == 0) return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out += vb::CStr(rs.value(u"コード"_s));
    return out;
}
