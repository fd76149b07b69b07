/*
 * Builds the error lines that result strings consist of. dfSemCreate cleans its arguments through
 * the Null-safe converters and falls back to a fixed line if building fails; chainError appends a
 * caller's line made the same way.
 */
#include "common/M安全なプロシージャ_Result.h"

#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/vb/Error.h"

namespace sem_detail {

QString fallbackLine(int32_t number) {
    return vb::errorLine(QStringLiteral("dfSemCreate"), number,
                         QStringLiteral("安全なエラーメッセージを作成できませんでした"));
}

}  // namespace sem_detail

QString dfSemCreate(const vb::Variant& procedureName, const vb::Variant& number,
                    const vb::Variant& description, const vb::Variant& prefix) {
    try {
        return dfNullToTrimStr(prefix) + vb::errorLine(dfNullToTrimStr(procedureName), dfNullToLong(number),
                                                       dfNullToTrimStr(description));
    } catch (...) {
        return sem_detail::fallbackLine(vb::currentError().number());
    }
}

QString chainError(const QString& received, const QString& procedureName, int32_t step,
                   const QString& message) {
    // The received text comes first and keeps its closing line feed, so " | " starts a new line.
    return received + QStringLiteral(" | ") + dfSemCreate(procedureName, step, message, QString());
}
