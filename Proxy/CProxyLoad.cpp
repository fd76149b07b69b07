#include <cmath>
#include <optional>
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

bool isClearedMarker(const vb::Variant& data) {
    const vb::Array& a = data.asArray();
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

// One row's values waiting to be written together (sfEditFields), each with the step that reports
// its failure.
struct PendingRow {
    std::vector<int> fields;
    std::vector<vb::Variant> values;
    std::vector<WriteStep> steps;  // their values moved into `values`

    void add(int field, WriteStep&& w) {
        fields.push_back(field);
        values.push_back(std::move(w.value));
        steps.push_back(std::move(w));
    }

    // Writes the values; the answer is the one the first value that fails gives when each is written
    // in turn, the values before it written.
    QString write(ado::Recordset& rst) {
        size_t done = 0;
        const QString written = sfEditFields(rst, fields, values, done);
        const WriteStep failed = written.isEmpty() ? WriteStep{} : std::move(steps[done]);
        fields.clear();
        values.clear();
        steps.clear();
        return written.isEmpty()
                   ? written
                   : chainError(written, kSetRst, failed.step, QString::fromUtf8(failed.message));
    }
};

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
        const auto upperOf = [&](vb::Variant& upper) {
            const QString answer = sfArrayUB(テーブル, upper);
            return answer.isEmpty() ? answer
                                    : chainError(answer, kSetRst, -1, QStringLiteral("テーブル配列にエラー"));
        };
        // Each column's write kind and field are found once, with its first value: the field by its
        // position, which names the same field as its name does, for every row.
        struct ColumnTarget {
            WriteKind kind;
            int index;  // -1: not in the recordset, written by its name (which then fails as it did)
            vb::Variant name;
        };
        std::vector<std::optional<ColumnTarget>> targets;
        const auto targetOf = [&](int32_t e) -> const ColumnTarget& {
            const size_t k = size_t(e / dataset::kFieldListStride);
            if (targets.size() <= k) targets.resize(k + 1);
            if (!targets[k]) {
                const QString typeName =
                    serverテーブル_->FieldType(vb::CInt(テーブル(e + dataset::FieldType)));
                const vb::Variant name = テーブル(e + dataset::FieldName);
                const int index = name.isString() ? rst->fields().indexOf(name.asString()) : -1;
                targets[k] = ColumnTarget{writeKindOf(typeName), index, name};
            }
            return *targets[k];
        };
        const auto write = [&](int32_t e, const vb::Variant& value) {
            const ColumnTarget& target = targetOf(e);
            const WriteStep w = valueToWrite(target.kind, value, 層 == 1);
            if (w.step == 0) return QString();
            const QString written = target.index >= 0 ? sfEditField(*rst, target.index, w.value)
                                                      : sfEditField(rstVariant, target.name, w.value);
            return written.isEmpty() ? written
                                     : chainError(written, kSetRst, w.step, QString::fromUtf8(w.message));
        };
        if (層 == 1) {
            if (dfIsEmptyRst(rstVariant)) {
                rst->addNew();
            } else {
                rst->moveFirst();
            }
            vb::Variant upper;
            const QString bound = upperOf(upper);
            if (!bound.isEmpty()) return bound;
            const int32_t u = vb::CLng(upper);
            for (int32_t k = 0, e = 0; e <= u && k <= data.asArray().ubound(2);
                 ++k, e += dataset::kFieldListStride) {
                const QString written = write(e, data(dataset::Value, k));
                if (!written.isEmpty()) return written;
            }
            rst->update();
            rst->moveFirst();
            return QString();
        }
        if (!dfIsEmptyRst(rstVariant)) rst->moveFirst();
        const vb::Array& rows = data.asArray();
        // The raw rows do not change while they are written: whether they are the cleared marker and
        // their last column are asked once, where a row's first value asked them before.
        std::optional<bool> cleared;
        std::optional<int32_t> lastColumn;
        PendingRow pending;
        // A row's values in the order each was written in: a value by a field's name, or one whose
        // reading fails, comes after the values before it are written.
        const auto writeRow = [&](int32_t c, int32_t u) -> QString {
            for (int32_t k = 0, e = 0; e <= u; ++k, e += dataset::kFieldListStride) {
                if (!cleared) cleared = isClearedMarker(data);
                if (*cleared) return QString();
                if (!lastColumn) lastColumn = rows.ubound(2);
                if (k > *lastColumn) break;
                WriteStep w;
                const ColumnTarget* target = nullptr;
                try {
                    target = &targetOf(e);
                    w = valueToWrite(target->kind, rows(c, k), false);
                } catch (...) {
                    if (QString written = pending.write(*rst); !written.isEmpty()) return written;
                    throw;
                }
                if (w.step == 0) continue;
                if (target->index >= 0) {
                    pending.add(target->index, std::move(w));
                    continue;
                }
                if (QString written = pending.write(*rst); !written.isEmpty()) return written;
                const QString written = sfEditField(rstVariant, target->name, w.value);
                if (!written.isEmpty())
                    return chainError(written, kSetRst, w.step, QString::fromUtf8(w.message));
            }
            return pending.write(*rst);
        };
        for (int32_t c = 0; c <= rows.ubound(1); ++c) {
            if (c >= rst->recordCount()) {
                rst->addNew();
            } else if (c > 0) {
                rst->moveNext();
            }
            rst->update();
            vb::Variant upper;
            const QString bound = upperOf(upper);
            if (!bound.isEmpty()) return bound;
            if (const QString written = writeRow(c, vb::CLng(upper));
                !written.isEmpty() || cleared.value_or(false))
                return written;
        }
        while (rst->recordCount() > rows.ubound(1) + 1) {
            rst->moveLast();
            rst->deleteRecord();
            rst->moveLast();
        }
        rst->moveFirst();
        return QString();
    });
}
