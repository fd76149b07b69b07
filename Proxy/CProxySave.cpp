#include "Proxy/CProxy.h"

// Saving the dataset through the server and writing a new header key back.

QString CProxy::sfSetIDName(const vb::Variant&, const vb::Variant&, const vb::Variant&, int16_t) {
    return QStringLiteral("未実装");
}
QString CProxy::sfSetAutoFieldName(const vb::Variant&, const vb::Variant&, int16_t) {
    return QStringLiteral("未実装");
}
QString CProxy::sfRstMoveFirst(const std::shared_ptr<ado::Recordset>&) { return QStringLiteral("未実装"); }
QString CProxy::sfCopyHeaderID() { return QStringLiteral("未実装"); }
QString CProxy::sfDataSetSave(const QString&, const vb::Variant&, const vb::Variant&, QString&,
                              const vb::Variant&, const vb::Variant&) {
    return QStringLiteral("未実装");
}
