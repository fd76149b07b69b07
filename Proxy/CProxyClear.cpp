#include "Proxy/CProxy.h"
#include "Server/Iテーブル.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Error.h"

// Clearing a recordset to one blank row (or none when it had none), as a new record starts.

namespace {

const QString kFromFront = QStringLiteral("IProxy_sfAllRstDelete ");
const QString kFromEnd = QStringLiteral("IProxy_sfAllRstDeleteFromEnd ");

struct BlankFailure {
    int32_t step;
    const char* message;
};

BlankFailure blankFailureOf(const QString& typeName) {
    if (typeName == QLatin1String("adLongVarWChar") || typeName == QLatin1String("adVarWChar"))
        return {-2, "空の文字の書き込みに失敗しました"};
    if (typeName == QLatin1String("adDate")) return {-4, "日付の書き込みに失敗しました"};
    return {-5, "数値データ等の書き込みに失敗しました"};
}

// Every field of the current row set to Null, the first refusal answered with the step of its
// field's type.
QString blankRow(ado::Recordset& rst, Iテーブル& types, const QString& procedure) {
    for (int f = 0; f < rst.fields().count(); ++f) {
        const QString written = sfEditField(rst, f, vb::Variant::null());
        if (written.isEmpty()) continue;
        const BlankFailure failure = blankFailureOf(types.FieldType(int16_t(rst.fields()[f].type())));
        return chainError(written, procedure, failure.step, QString::fromUtf8(failure.message));
    }
    return QString();
}

// Writes a value and forgets any refusal.
void writeIgnoringErrors(ado::Recordset& rst, const QString& name, const vb::Variant& value) {
    try {
        rst.setValue(name, value);
    } catch (const vb::Error&) {
        // A table without the column, or a field that refuses the value, is cleared all the same.
    }
}

}  // namespace

QString CProxy::clearAll(const vb::Variant& rstVariant, bool SubRst, bool fromEnd) {
    const QString procedure = fromEnd ? kFromEnd : kFromFront;
    return vb::trap(procedure, [&] {
        const std::shared_ptr<ado::Recordset> rst = rst_detail::recordsetIn(rstVariant);
        rst->setFilter(QString());
        if (fromEnd) {
            if (dfIsEmptyRst(rstVariant)) return QString();
            while (rst->recordCount() > 1) {
                rst->moveLast();
                rst->deleteRecord();
                rst->moveLast();
            }
        } else {
            if (rst->recordCount() == 0) return QString();
            rst->moveFirst();
            while (!rst->eof() && rst->recordCount() > 1) {
                rst->moveFirst();
                rst->deleteRecord();
            }
        }
        if (rst->recordCount() != 1) return QString();
        // The surviving row: every field Null, and a detail line numbered 1 and live.
        rst->moveFirst();
        if (const QString blanked = blankRow(*rst, *serverテーブル_, procedure); !blanked.isEmpty())
            return blanked;
        if (SubRst) {
            writeIgnoringErrors(*rst, QStringLiteral("順番"), int16_t(1));
            writeIgnoringErrors(*rst, QStringLiteral("削除"), int16_t(2));
        }
        rst->update();
        return QString();
    });
}

QString CProxy::sfAllRstDelete(const vb::Variant& rst, bool SubRst) { return clearAll(rst, SubRst, false); }

QString CProxy::sfAllRstDeleteFromEnd(const vb::Variant& rst, bool SubRst) {
    return clearAll(rst, SubRst, true);
}

QString CProxy::emptyForRefill(const std::shared_ptr<ado::Recordset>& rst, bool subRst, int16_t FrontorEnd) {
    return FrontorEnd == 0 ? sfAllRstDelete(rst, subRst) : sfAllRstDeleteFromEnd(rst, subRst);
}
