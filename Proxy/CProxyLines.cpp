#include "Proxy/CProxy.h"

// The detail-line operations: they keep 順番 dense (1 … R) in display order.

QString CProxy::sf明細AddNew(int16_t) { return QStringLiteral("未実装"); }
QString CProxy::sf明細AddNew降順(int16_t, const vb::Variant&, const vb::Variant&) {
    return QStringLiteral("未実装");
}
QString CProxy::sf明細AddNewLast(int16_t) { return QStringLiteral("未実装"); }
QString CProxy::sf明細Delete(int16_t, int16_t&) { return QStringLiteral("未実装"); }
QString CProxy::sf明細Delete順番なし(int16_t) { return QStringLiteral("未実装"); }
QString CProxy::sf明細Delete降順(int16_t, int16_t&) { return QStringLiteral("未実装"); }
QString CProxy::sf明細Delete順番なしFilterOn(int16_t) { return QStringLiteral("未実装"); }
QString CProxy::sf明細Sort(int16_t, const QString&) { return QStringLiteral("未実装"); }
QString CProxy::sf明細下に行移動(int16_t) { return QStringLiteral("未実装"); }
QString CProxy::sf明細上に行移動(int16_t) { return QStringLiteral("未実装"); }
QString CProxy::sf明細下に行移動降順(int16_t) { return QStringLiteral("未実装"); }
QString CProxy::sf明細上に行移動降順(int16_t) { return QStringLiteral("未実装"); }
QString CProxy::sf明細MovePrevious(int16_t, int16_t&) { return QStringLiteral("未実装"); }
QString CProxy::sf明細MoveNext(int16_t, int16_t&) { return QStringLiteral("未実装"); }
QString CProxy::sf行番号整理降順(const vb::Variant&) { return QStringLiteral("未実装"); }
