#include <algorithm>
#include <cmath>
#include <vector>

#include "Proxy/CProxy.h"
#include "Server/CMeisai.h"
#include "Server/IServer.h"
#include "Server/Iテーブル.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

// Loading a dataset, undo from the raw rows, and writing raw rows into a recordset.

namespace {

const QString kLoad = QStringLiteral("IProxy_sfDataSetLoad ");
const QString kFrom一次 = QStringLiteral("IProxy_sfDataSetFrom一次 ");
const QString kClear = QStringLiteral("IProxy_sfClear一次Data ");
const QString kSetRst = QStringLiteral("IProxy_sfSetRst ");
const QString kEmptyAnswer = QStringLiteral("Recordset is Empty");
const QString kEmptyingFailed = QStringLiteral("sfAllRstDeleteFromEndが出来ません");
const QString kSetRstFailed = QStringLiteral("内部メモリにデータを設定出来ません");

// What sfClear一次Data leaves in a block of raw rows: one element, Empty.
vb::Variant clearedMarker() { return vb::Variant(vb::Array({{0, 0}})); }

bool isClearedMarker(const vb::Array& a) {
    if (a.dims() == 1) return a(0).isEmpty();
    return a(0, 0).isEmpty();
}

// An array with at least one element.
bool hasElements(const vb::Variant& data) { return data.isArray() && data.asArray().size() > 0; }

std::shared_ptr<CMeisai> meisaiAt(const ServerDataType& data, const QString& key) {
    const auto meisai = data.Meisai2->item(key).objectAs<CMeisai>();
    if (!meisai) throw vb::Error(vb::err::kTypeMismatch);
    return meisai;
}

// Does the description name the recordset's leading fields, in order?
bool describes(const vb::Variant& description, const ado::Recordset& rst) {
    if (!description.isArray() || description.asArray().dims() != 1) return false;
    const vb::Array& list = description.asArray();
    const int32_t groups = (list.ubound(1) - list.lbound(1) + 1) / dataset::kFieldListStride;
    if (groups > rst.fields().count()) return false;
    for (int32_t k = 0; k < groups; ++k) {
        const int32_t at = list.lbound(1) + dataset::kFieldListStride * k + dataset::FieldName;
        if (vb::CStr(list(at)) != rst.fields()[k].name()) return false;
    }
    return true;
}

// A raw value as a number: the leading number of its text, a Yes/No as the -1/0 the file stores.
double numberOf(const vb::Variant& value) {
    if (value.type() == vb::VarType::Boolean) return value.asBoolean() ? -1.0 : 0.0;
    return vb::Val(value);
}

// How a field of a type takes a raw value.
enum class WriteKind { text, date, number };

WriteKind writeKindOf(const QString& typeName) {
    if (typeName == QLatin1String("adVarWChar") || typeName == QLatin1String("adLongVarWChar"))
        return WriteKind::text;
    return typeName == QLatin1String("adDate") ? WriteKind::date : WriteKind::number;
}

// A raw value as text: a text as it is, any other value its text.
QString textOf(const vb::Variant& value) { return value.isString() ? value.asString() : vb::CStr(value); }

// A raw date as a date field reads it from its text: a day without a time of day is that day (its
// text names the same day), any other value goes as its text.
vb::Variant dateOf(const vb::Variant& value) {
    if (value.type() == vb::VarType::Date && value.asDateSerial() == std::floor(value.asDateSerial()))
        return value;
    return vb::Variant(vb::CStr(value));
}

struct WriteStep {
    int32_t step = 0;
    const char* message = nullptr;
    vb::Variant value;
};

// Which value goes into a field of the given kind, and the step that reports its failure; no step
// when nothing is written.
WriteStep valueToWrite(WriteKind kind, const vb::Variant& value, bool oneRecord) {
    if (kind == WriteKind::text) {
        if (!value.isNull() && textOf(value).isEmpty())
            return {-2, "空の文字の書き込みに失敗しました", vb::Variant(QString())};
        if (oneRecord)
            return {-3, "文字の書き込みに失敗しました",
                    vb::Variant(value.isNull() ? QString() : textOf(value))};
        if (value.isNull()) return {};
        return {-3, "文字の書き込みに失敗しました", vb::Variant(textOf(value))};
    }
    if (kind == WriteKind::date) {
        if (value.isNull() || (value.type() != vb::VarType::Date && vb::CStr(value).isEmpty())) return {};
        return {-4, "日付の書き込みに失敗しました", dateOf(value)};
    }
    if (value.isNull()) return {};
    return {-5, "数値データ等の書き込みに失敗しました", vb::Variant(numberOf(value))};
}

// One column of a field description: how its values are written, and the field they go into.
struct Column {
    WriteKind kind;
    int field;  // -1: the recordset lacks it; its values go by its name, whose write then reports that
    vb::Variant name;
};

// Writes raw values into the current row of a recordset by a field description, whose k-th group
// describes the k-th raw value of a row (field names in the raw rows play no part). Each value is
// written in turn, so that a failure leaves the values before it written. A column is described
// when a row first reaches it: one that cannot be described fails after the values before it.
class RawValueWriter {
public:
    RawValueWriter(const vb::Variant& description, Iテーブル& types, const vb::Variant& rstVariant,
                   ado::Recordset& rst)
        : description_(description), types_(types), rstVariant_(rstVariant), rst_(rst) {}

    // The upper bound of the description, as the toolkit reads it (step -1 when it cannot).
    QString upperBound(int32_t& upper) const {
        vb::Variant bound;
        const QString answer = sfArrayUB(description_, bound);
        if (!answer.isEmpty()) return chainError(answer, kSetRst, -1, QStringLiteral("テーブル配列にエラー"));
        upper = vb::CLng(bound);
        return QString();
    }

    // Writes the raw value of column k by its field's kind; a value the kind leaves out is not
    // written. A refusal answers with the kind's step.
    QString write(int32_t k, const vb::Variant& raw, bool oneRecord) {
        const Column& target = column(k);
        const WriteStep w = valueToWrite(target.kind, raw, oneRecord);
        if (w.step == 0) return QString();
        const QString written = target.field >= 0 ? sfEditField(rst_, target.field, w.value)
                                                  : sfEditField(rstVariant_, target.name, w.value);
        return written.isEmpty() ? written
                                 : chainError(written, kSetRst, w.step, QString::fromUtf8(w.message));
    }

private:
    // Columns are reached in order, from 0, by every row.
    const Column& column(int32_t k) {
        while (columns_.size() <= size_t(k)) columns_.push_back(describe(int32_t(columns_.size())));
        return columns_[size_t(k)];
    }

    Column describe(int32_t k) const {
        const int32_t e = k * dataset::kFieldListStride;
        const QString typeName = types_.FieldType(vb::CInt(description_(e + dataset::FieldType)));
        const vb::Variant name = description_(e + dataset::FieldName);
        const int field = name.isString() ? rst_.fields().indexOf(name.asString()) : -1;
        return {writeKindOf(typeName), field, name};
    }

    const vb::Variant& description_;
    Iテーブル& types_;
    const vb::Variant& rstVariant_;
    ado::Recordset& rst_;
    std::vector<Column> columns_;
};

// How many raw values of a row are written: the description's groups up to its upper bound, no more
// than the raw rows have columns (which are not asked when the description has none).
int32_t columnsToWrite(int32_t upper, const vb::Array& data) {
    return upper < 0 ? 0 : std::min(upper / dataset::kFieldListStride, data.ubound(2)) + 1;
}

// The one record: the value row of the raw header written into the first row (a new one in an
// empty recordset), saved.
QString setOneRecord(RawValueWriter& writer, ado::Recordset& rst, const vb::Variant& rstVariant,
                     const vb::Array& data) {
    if (dfIsEmptyRst(rstVariant)) {
        rst.addNew();
    } else {
        rst.moveFirst();
    }
    int32_t upper = 0;
    if (const QString bound = writer.upperBound(upper); !bound.isEmpty()) return bound;
    const int32_t columns = columnsToWrite(upper, data);
    for (int32_t k = 0; k < columns; ++k)
        if (const QString written = writer.write(k, data(dataset::Value, k), true); !written.isEmpty())
            return written;
    rst.update();
    rst.moveFirst();
    return QString();
}

// Deletes rows from the end until the recordset holds `count` rows.
void deleteRowsBeyond(ado::Recordset& rst, int32_t count) {
    while (rst.recordCount() > count) {
        rst.moveLast();
        rst.deleteRecord();
        rst.moveLast();
    }
}

// One row for each raw row, in order: the recordset's rows reused from the first, rows added where
// it has too few, its surplus rows deleted. The cleared marker leaves the one row reached. A row is
// saved as the cursor leaves it.
QString setRows(RawValueWriter& writer, ado::Recordset& rst, const vb::Variant& rstVariant,
                const vb::Array& rows) {
    if (!dfIsEmptyRst(rstVariant)) rst.moveFirst();
    for (int32_t c = 0; c <= rows.ubound(1); ++c) {
        if (c >= rst.recordCount()) {
            rst.addNew();
        } else if (c > 0) {
            rst.moveNext();
        }
        rst.update();
        int32_t upper = 0;
        if (const QString bound = writer.upperBound(upper); !bound.isEmpty()) return bound;
        // Raw rows cleared to the marker stop at the one row reached, before a value is written.
        if (upper >= 0 && isClearedMarker(rows)) return QString();
        const int32_t columns = columnsToWrite(upper, rows);
        for (int32_t k = 0; k < columns; ++k)
            if (const QString written = writer.write(k, rows(c, k), false); !written.isEmpty())
                return written;
    }
    deleteRowsBeyond(rst, rows.ubound(1) + 1);
    rst.moveFirst();
    return QString();
}

}  // namespace

QString CProxy::sfDataSetLoad(const vb::Variant& strHeadSQL, vb::Variant& strSubSQL, const vb::Variant& subNo,
                              int16_t FrontorEnd) {
    return vb::trap(kLoad, [&] {
        const QString preLoaded = server_->sfDatasetPreLoad(pType_, strHeadSQL, strSubSQL);
        if (preLoaded == kEmptyAnswer) return kEmptyAnswer;
        if (!preLoaded.isEmpty())
            return chainError(preLoaded, kLoad, -1, QStringLiteral("サーバーからデータを受け取れません"));
        const QString cleared = sfClear一次Data(subNo);
        if (!cleared.isEmpty())
            return chainError(cleared, kLoad, -2, QStringLiteral("IProxy_sfClear一次Dataの呼び出しでエラー"));
        const QString loaded = server_->sfDatasetLoad(pType_, strHeadSQL, strSubSQL, 一次Data_, subNo);
        if (!loaded.isEmpty() && loaded != kEmptyAnswer)
            return chainError(loaded, kLoad, -3, QStringLiteral("サーバーからデータを受け取れません"));
        const vb::Variant missing = vb::Variant::missing();
        QString rebuilt;
        if (pType_ == enumHS || (pType_ == enumAll && !subNo.isMissing())) {
            rebuilt = sfDataSetFrom一次(subNo, strSubSQL, FrontorEnd);
        } else if (pType_ == enumOne || pType_ == enumAll) {
            rebuilt = sfDataSetFrom一次(missing, missing, FrontorEnd);
        } else {
            rebuilt = loaded;
        }
        if (!rebuilt.isEmpty())
            return chainError(rebuilt, kLoad, -4,
                              QStringLiteral("IProxy_sfDataSetFrom一次の呼び出しでエラー"));
        return loaded == kEmptyAnswer ? kEmptyAnswer : QString();
    });
}

QString CProxy::sfClear一次Data(const vb::Variant& subNo) {
    return vb::trap(kClear, [&] {
        if (!isNullOrEmpty(一次Data_.Header)) 一次Data_.Header = vb::Variant(vb::Array());
        const auto clear = [&](const QString& key) {
            const vb::Variant& item = 一次Data_.Meisai2->item(key);
            if (isNullOrEmpty(item)) return;
            const auto meisai = meisaiAt(一次Data_, key);
            if (meisai->holdsValues()) meisai->set一次Meisai(clearedMarker());
        };
        if (subNo.isMissing()) {
            for (int32_t i = 0; i < 一次Data_.Meisai2->count(); ++i) clear(QString::number(i));
        } else if (pType_ == enumAll && 一次Data_.Meisai2->count() > 0) {
            clear(vb::CStr(subNo));
        }
        return QString();
    });
}

QString CProxy::refillDetail(int16_t number, const vb::Variant& description, int16_t FrontorEnd,
                             int32_t emptyStep, int32_t setStep) {
    const std::shared_ptr<ado::Recordset> rst = rstSub(number);
    // The views that show the lines follow the refilled lines once, not each row removed and added.
    const ado::Recordset::ChangesHeld held(*rst);
    const QString emptied = emptyForRefill(rst, true, FrontorEnd);
    if (!emptied.isEmpty()) return chainError(emptied, kFrom一次, emptyStep, kEmptyingFailed);
    const vb::Variant rows = meisaiAt(一次Data_, QString::number(number))->一次Meisai();
    // Undo of one of several detail tables: the last description read may be another table's.
    const vb::Variant& used = describes(description, *rst) ? description : dataset::fieldListOf(*rst);
    const QString set = sfSetRst(used, rows, rst, 2);
    if (!set.isEmpty()) return chainError(set, kFrom一次, setStep, kSetRstFailed);
    return QString();
}

QString CProxy::sfDataSetFrom一次(const vb::Variant& subNo, const vb::Variant& strSubSQL,
                                  int16_t FrontorEnd) {
    return vb::trap(kFrom一次, [&] {
        const bool withSql = !strSubSQL.isMissing();
        if (pType_ == enumHS || pType_ == enumOne) {
            const QString emptied = emptyForRefill(rstHeader_, pType_ == enumOne, FrontorEnd);
            const int32_t base = pType_ == enumHS ? -1 : -5;
            if (!emptied.isEmpty()) return chainError(emptied, kFrom一次, base, kEmptyingFailed);
            const QString set = sfSetRst(テーブルHeader_, 一次Data_.Header, rstHeader_, 1);
            if (!set.isEmpty()) return chainError(set, kFrom一次, base - 1, kSetRstFailed);
        }
        if (pType_ == enumHS) {
            for (int32_t c = 0; c < 一次Data_.Meisai2->count(); ++c) {
                if (withSql) テーブルsub_ = describe(strSubSQL(c));
                const QString refilled = refillDetail(int16_t(c), テーブルsub_, FrontorEnd, -3, -4);
                if (!refilled.isEmpty()) return refilled;
                if (!dfIsEmptyRst(rstSub(int16_t(c)))) rstSub(int16_t(c))->moveFirst();
            }
        } else if (pType_ == enumAll) {
            int16_t n = int16_t(一次Data_.Meisai2->count() - 1);
            if (!subNo.isMissing()) {
                n = vb::CInt(subNo);
                // The texts of every table may come as an array: this table's is element n.
                if (withSql) テーブルsub_ = describe(strSubSQL.isArray() ? strSubSQL(n) : strSubSQL);
            }
            return refillDetail(n, テーブルsub_, FrontorEnd, -7, -8);
        }
        return QString();
    });
}

QString CProxy::sfSetRst(const vb::Variant& テーブル, const vb::Variant& data, const vb::Variant& rstVariant,
                         int16_t 層) {
    return vb::trap(kSetRst, [&] {
        const std::shared_ptr<ado::Recordset> rst = rst_detail::recordsetIn(rstVariant);
        if (isNullOrEmpty(data)) {
            if (層 == 1) {
                rst->addNew();
                rst->update();
            }
            return QString();
        }
        if (rst->recordCount() == 0) rst->addNew();
        if (!hasElements(data)) return QString();
        RawValueWriter writer(テーブル, *serverテーブル_, rstVariant, *rst);
        return 層 == 1 ? setOneRecord(writer, *rst, rstVariant, data.asArray())
                       : setRows(writer, *rst, rstVariant, data.asArray());
    });
}
