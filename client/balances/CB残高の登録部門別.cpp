/*
 * Gives the three proxies the same password, switch and path, and passes a change of the node kind
 * on to the host.
 */
#include "client/balances/CB残高の登録部門別.h"

#include "Proxy/CProxy.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/vb/Error.h"

CB残高の登録部門別::CB残高の登録部門別()
    : proxyHSグループ_(std::make_shared<CProxy>()),
      proxyHS項目_(std::make_shared<CProxy>()),
      proxyAll_(std::make_shared<CProxy>()) {
    for (const auto& proxy : {proxyHSグループ_, proxyHS項目_, proxyAll_})
        proxy->setBrelmarPassword(gDBPassword);
}

CB残高の登録部門別::~CB残高の登録部門別() = default;

void CB残高の登録部門別::setBumon種類(int16_t kind) {
    // Stored before the host is told, so a handler that asks Bumon種類 already gets the new kind.
    bumon種類_ = kind;
    if (host_) host_->LabelData_Change(1);
}

QString CB残高の登録部門別::sfSetDBPath(int16_t mdbOrSql, const QString& strDBPath) {
    const QString name = QStringLiteral("sfSetDBPath ");
    return vb::trap(name, [&]() -> QString {
        // A refusal ends the loop; the proxies before it have already been handed the new path.
        for (const auto& proxy : {proxyHSグループ_, proxyHS項目_, proxyAll_})
            if (!proxy->sfSetDBPath(mdbOrSql, strDBPath).isEmpty())
                return dfSemCreate(name, -1, QStringLiteral("Proxy勘定科目.sfSetDBPath Err"), QString());
        return QString();
    });
}
