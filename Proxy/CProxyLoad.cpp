#include "Proxy/CProxy.h"

// Loading a dataset, undo from the raw rows, and writing raw rows into a recordset.

QString CProxy::sfDataSetLoad(const vb::Variant&, vb::Variant&, const vb::Variant&, int16_t) {
    return QStringLiteral("未実装");
}
QString CProxy::sfDataSetFrom一次(const vb::Variant&, const vb::Variant&, int16_t) {
    return QStringLiteral("未実装");
}
QString CProxy::sfClear一次Data(const vb::Variant&) { return QStringLiteral("未実装"); }
QString CProxy::sfSetRst(const vb::Variant&, const vb::Variant&, const vb::Variant&, int16_t) {
    return QStringLiteral("未実装");
}
