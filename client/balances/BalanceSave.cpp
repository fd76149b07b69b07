/*
 * Saves one account through the proxy in a fixed order, stopping at the first step that fails; an
 * empty string means success.
 */
#include "client/balances/BalanceSave.h"

#include "Proxy/IProxy.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/vb/Array.h"

QString saveBalanceAccount(IProxy& proxy, const QString& name,
                           const std::function<QString(IProxy&)>& writeScreen, const QString& headerTable,
                           const QString& subTable, const QString& 命令, int16_t SubData) {
    const auto one = [](const QString& text) { return vb::Variant(vb::Array::of({vb::Variant(text)})); };
    QString r = proxy.sfSetAutoFieldName(one(QStringLiteral("主科目ID")), one(QStringLiteral("副科目ID")), 0);
    if (!r.isEmpty())
        return chainError(r, name, -1, QStringLiteral("Proxy.sfSetAutoFieldNameの呼び出しでエラー"));
    // The screen's values go into the header's current row, so that must be the first row before
    // writeScreen runs.
    proxy.sfRstMoveFirst(proxy.rstHeader());
    if (writeScreen) {
        r = writeScreen(proxy);
        if (!r.isEmpty())
            return chainError(r, name, -2,
                              QStringLiteral("Proxy.sfSetDataToFieldFromControlの呼び出しでエラー"));
    }
    // A copy, since the caller's 命令 is const and the call is handed a variable of its own.
    QString mode = 命令;
    r = proxy.sfDataSetSave(headerTable, one(subTable), vb::Array::of({vb::Variant(int16_t{0})}), mode,
                            QString(), vb::Array::of({SubData == 2}));
    if (!r.isEmpty()) return chainError(r, name, -3, QStringLiteral("Proxy.sfDatasetSaveの呼び出しでエラー"));
    return QString();
}
