#include "Proxy/CProxy.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Error.h"

// A private copy of the header record; pasting is offered but does nothing.

QString CProxy::sfCopy() {
    const QString procedure = QStringLiteral("IProxy_sfCopy ");
    return vb::trap(procedure, [&] {
        const QString copied = sfCopyRecordset(vb::Variant(rstHeader_), copyRstHeader_);
        if (copied.isEmpty()) return QString();
        return chainError(copied, procedure, -1, QStringLiteral("sfCopyRecordsetに失敗しました"));
    });
}

QString CProxy::sfPaste() { return QString(); }
