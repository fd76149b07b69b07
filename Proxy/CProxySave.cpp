#include <utility>

#include "Proxy/CProxy.h"
#include "Server/CMeisai.h"
#include "Server/IServer.h"
#include "Server/Iテーブル.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

// Saving the dataset through the server and writing a new header key back.

namespace {

const QString kSave = QStringLiteral("IProxy_sfDataSetSave ");

// An erased array, made once and shared: whoever writes into an array gets its own copy first.
const vb::Variant& erasedArray() {
    static const vb::Variant erased{vb::Array()};
    return erased;
}

// Is the name an element of the list? A list that is no array holds nothing.
bool listed(const vb::Variant& list, const QString& name) { return dfIsInDims(list, vb::Variant(name)); }

vb::Variant entryOf(const std::map<int16_t, vb::Variant>& lists, int16_t number) {
    const auto found = lists.find(number);
    return found == lists.end() ? vb::Variant() : found->second;
}

// The value compares equal to True: the Boolean True or the number -1.
bool isTrue(const vb::Variant& value) {
    if (value.type() == vb::VarType::Boolean) return value.asBoolean();
    return value.isNumber() && vb::CDbl(value) == -1.0;
}

// Two key or auto-number lists are the same: the same kind of value, texts and numbers equal, list
// by list element. Anything else never counts as the same.
bool sameEntry(const vb::Variant& a, const vb::Variant& b) {
    if (a.type() != b.type()) return false;
    if (a.isString()) return a.asString() == b.asString();
    if (a.isNumber()) return vb::CDbl(a) == vb::CDbl(b);
    return a.isEmpty() || a.isNull() || a.isMissing();
}

bool sameList(const vb::Variant& a, const vb::Variant& b) {
    if (!a.isArray() || !b.isArray()) return sameEntry(a, b);
    const vb::Array& x = a.asArray();
    const vb::Array& y = b.asArray();
    // Copies of one list not written to since (the list kept and the one set again) share their
    // elements: what follows from one follows from the other.
    if (x.sharesWith(y)) return true;
    if (x.dims() != 1 || y.dims() != 1 || x.lbound(1) != y.lbound(1) || x.ubound(1) != y.ubound(1))
        return false;
    for (int32_t k = x.lbound(1); k <= x.ubound(1); ++k)
        if (!sameEntry(x(k), y(k))) return false;
    return true;
}

std::vector<vb::Variant> entriesOf(const vb::Variant& list) {
    if (!list.isArray()) return {list};
    const vb::Array& a = list.asArray();
    std::vector<vb::Variant> entries;
    for (int32_t k = 0; k <= a.ubound(1); ++k) entries.push_back(a(k));
    return entries;
}

// The kind the server reads: numbered by the database, text, date, or number for anything else.
dataset::FieldKind kindOf(Iテーブル& types, const vb::Variant& autoNames, const ado::Field& field) {
    if (listed(autoNames, field.name())) return dataset::AutoNumber;
    const QString typeName = types.FieldType(int16_t(field.type()));
    if (typeName == QLatin1String("adVarWChar") || typeName == QLatin1String("adLongVarWChar"))
        return dataset::Text;
    if (typeName == QLatin1String("adDate")) return dataset::Date;
    return dataset::Number;
}

// The kind code as the dataset carries it: its number as text.
QString kindCode(Iテーブル& types, const vb::Variant& autoNames, const ado::Field& field) {
    return QString::number(kindOf(types, autoNames, field));
}

// The raw row of the save keeps the new key too, so that an undo after saving a new header does
// not bring back a header without key (whose next save would insert it a second time).
void keepSavedKey(vb::Variant& header, const QString& keyName, const vb::Variant& key) {
    if (!header.isArray() || header.asArray().dims() != 2) return;
    vb::Array& rows = header.asArray();
    for (int32_t f = 0; f <= rows.ubound(2); ++f) {
        if (vb::CStr(rows(dataset::Name, f)) == keyName) rows(dataset::Value, f) = key;
    }
}

}  // namespace

QString CProxy::sfSetIDName(const vb::Variant& strHeaderIDName, const vb::Variant& Meisai主Key,
                            const vb::Variant& Meisai副Key, int16_t MeisaiNo) {
    return vb::trap(QStringLiteral("IProxy_sfSetIDName "), [&] {
        一次Data_.HeaderIDName = strHeaderIDName;
        meisai主Key_[MeisaiNo] = Meisai主Key;
        meisai副Key_[MeisaiNo] = Meisai副Key;
        return QString();
    });
}

QString CProxy::sfSetAutoFieldName(const vb::Variant& strHeaderIDName, const vb::Variant& strMeisaiIDName,
                                   int16_t MeisaiNo) {
    return vb::trap(QStringLiteral("IProxy_sfSetAutoFieldName "), [&] {
        if (!strHeaderIDName.isNull()) 一次Data_.HeaderAutoFieldName = strHeaderIDName;
        if (strMeisaiIDName.isNull() || 一次Data_.Meisai2->count() == 0) return QString();
        if (dfIsCollectionKey(一次Data_.Meisai2, QString::number(MeisaiNo)))
            meisaiAutoFieldName_[MeisaiNo] = strMeisaiIDName;
        return QString();
    });
}

QString CProxy::sfRstMoveFirst(const std::shared_ptr<ado::Recordset>& rst) {
    return vb::trap(QStringLiteral("IProxy_sfRstMoveFirst "), [&] {
        if (!dfIsEmptyRst(rst)) rst->moveFirst();
        return QString();
    });
}

QString CProxy::sfCopyHeaderID() {
    return vb::trap(QStringLiteral("IProxy_sfCopyHeaderID "), [&] {
        if (pType_ != enumHS) return QString();
        std::vector<std::pair<QString, vb::Variant>> keys;
        for (int f = 0; f < rstHeader_->fields().count(); ++f) {
            const ado::Field& field = rstHeader_->fields()[f];
            if (listed(一次Data_.HeaderIDName, field.name())) keys.emplace_back(field.name(), field.value());
        }
        for (int32_t n = 0; n < 一次Data_.Meisai2->count(); ++n) {
            const std::shared_ptr<ado::Recordset> rst = rstSub(int16_t(n));
            if (dfIsEmptyRst(rst) || rst->recordCount() <= 0) continue;
            const vb::Variant mainKeys = entryOf(meisai主Key_, int16_t(n));
            for (rst->moveFirst(); !rst->eof(); rst->moveNext()) {
                for (int f = 0; f < rst->fields().count(); ++f) {
                    const QString name = rst->fields()[f].name();
                    if (!listed(mainKeys, name)) continue;
                    const auto key = std::find_if(keys.begin(), keys.end(),
                                                  [&](const auto& entry) { return entry.first == name; });
                    if (key != keys.end()) rst->setValue(f, key->second);
                }
            }
        }
        return QString();
    });
}

namespace {

// Each field's name and type, in field order: what a description of the fields follows from.
std::vector<std::pair<QString, int>> namesAndTypes(const ado::Recordset& rst) {
    const int count = rst.fields().count();
    std::vector<std::pair<QString, int>> fields;
    fields.reserve(size_t(count));
    for (int f = 0; f < count; ++f) fields.emplace_back(rst.fields()[f].name(), int(rst.fields()[f].type()));
    return fields;
}

// Are the recordset's fields, in order, of the names and types given?
bool sameFields(const std::vector<std::pair<QString, int>>& fields, const ado::Recordset& rst) {
    if (size_t(rst.fields().count()) != fields.size()) return false;
    for (int f = 0; f < rst.fields().count(); ++f) {
        const ado::Field& field = rst.fields()[f];
        if (int(field.type()) != fields[size_t(f)].second || field.name() != fields[size_t(f)].first)
            return false;
    }
    return true;
}

// The elements (i, 0) to (i, n) of a two-dimensional array: they lie side by side, the first index
// varying slowest.
vb::Variant* rowOf(vb::Array& array, int32_t i) { return &array(i, 0); }

}  // namespace

bool CProxy::SentDescription::follows(const std::shared_ptr<Iテーブル>& types_, const vb::Variant& autoNames_,
                                      const vb::Variant& mainKeys_, const vb::Variant& subKeys_,
                                      const ado::Recordset& rst) const {
    if (types != types_ || !sameList(autoNames, autoNames_) || !sameList(mainKeys, mainKeys_) ||
        !sameList(subKeys, subKeys_))
        return false;
    return sameFields(fields, rst);
}

vb::Variant CProxy::describeSentHeader() {
    const vb::Variant& ids = 一次Data_.HeaderIDName;
    const vb::Variant autoNames =
        isNullOrEmpty(一次Data_.HeaderAutoFieldName) ? vb::Variant() : 一次Data_.HeaderAutoFieldName;
    if (sentHeader_ && sentHeader_->follows(serverテーブル_, autoNames, ids, vb::Variant(), *rstHeader_))
        return sentHeader_->rows;
    const int count = rstHeader_->fields().count();
    vb::Array header({{0, dataset::kHeaderLastRow}, {0, count - 1}});
    for (int f = 0; f < count; ++f) {
        const ado::Field& field = rstHeader_->fields()[f];
        const QString name = field.name();
        header(dataset::Kind, f) = kindCode(*serverテーブル_, autoNames, field);
        if (listed(ids, name))
            header(dataset::Marker, f) = vb::CStr(ids(0)) == name ? dataset::kKey : dataset::kKey2;
        header(dataset::Name, f) = name;
    }
    vb::Variant rows(std::move(header));
    sentHeader_ =
        SentDescription{serverテーブル_, autoNames, ids, vb::Variant(), namesAndTypes(*rstHeader_), rows};
    return rows;
}

void CProxy::buildSaveHeader() {
    // The kept description is shared until the row's values are written into this copy of it.
    vb::Variant& header = 一次Data_.Header;
    header = describeSentHeader();
    if (rstHeader_->fields().count() == 0) return;
    const std::vector<vb::Variant>& values = rstHeader_->currentValuesInPlace();
    vb::Variant* row = rowOf(header.asArray(), dataset::Value);
    for (size_t f = 0; f < values.size(); ++f) row[f] = values[f];
}

vb::Variant CProxy::describeSentFields(int16_t n, const ado::Recordset& lines) {
    const vb::Variant autoNames = entryOf(meisaiAutoFieldName_, n);
    const vb::Variant mainKeys = entryOf(meisai主Key_, n);
    const vb::Variant subKeys = entryOf(meisai副Key_, n);
    if (const auto kept = sentDescriptions_.find(n);
        kept != sentDescriptions_.end() &&
        kept->second.follows(serverテーブル_, autoNames, mainKeys, subKeys, lines))
        return kept->second.rows;
    const int count = lines.fields().count();
    vb::Array fieldData({{0, dataset::kFieldDescriptionLastRow}, {0, count - 1}});
    bool mainKeySeen = false;
    for (int g = 0; g < count; ++g) {
        const ado::Field& field = lines.fields()[g];
        const vb::Variant name(field.name());
        fieldData(dataset::Kind, g) = kindCode(*serverテーブル_, autoNames, field);
        if (dfIsInDims(mainKeys, name)) {
            fieldData(dataset::Marker, g) = mainKeySeen ? dataset::kMainKey2 : dataset::kMainKey;
            mainKeySeen = true;
        } else if (dfIsInDims(subKeys, name)) {
            fieldData(dataset::Marker, g) = dataset::kSubKey;
        }
        fieldData(dataset::Name, g) = name;
    }
    vb::Variant rows(std::move(fieldData));
    sentDescriptions_[n] = {serverテーブル_, autoNames, mainKeys, subKeys, namesAndTypes(lines), rows};
    return rows;
}

void CProxy::buildSaveDetail(int16_t n) {
    // The lines in their stored order, whatever the table's own sort and filter: as a clone shows
    // them, read without making one.
    const std::shared_ptr<ado::Recordset> lines = rstSub(n);
    CMeisai::Rows rows = lines->storedRowValues();
    if (rows.empty()) return;
    const vb::Variant fieldData = describeSentFields(n, *lines);
    const auto meisai = 一次Data_.Meisai2->item(QString::number(n)).objectAs<CMeisai>();
    meisai->一次MeisaiFieldData = fieldData;
    meisai->setRows(std::move(rows));
}

QString CProxy::sfDataSetSave(const QString& strHeaderTableName, const vb::Variant& SubTableName,
                              const vb::Variant& SubTableNo, QString& 新規編集, const vb::Variant& AllSQL,
                              const vb::Variant& OnlyHS) {
    return vb::trap(kSave, [&] {
        if (!dfIsRstOk())
            return dfSemCreate(kSave, -1, QStringLiteral("IProxy_dfIsRstOkの呼び出しでエラー"), QString());
        if (pType_ == enumHS || pType_ == enumOne) buildSaveHeader();
        vb::Variant sentNumbers = SubTableNo;
        if (!SubTableNo.isNull() && (pType_ == enumHS || pType_ == enumAll)) {
            const std::vector<vb::Variant> numbers = entriesOf(SubTableNo);
            std::vector<vb::Variant> saved;
            for (size_t k = 0; k < numbers.size(); ++k) {
                const int16_t n = vb::CInt(numbers[k]);
                const auto meisai = 一次Data_.Meisai2->item(QString::number(n)).objectAs<CMeisai>();
                if (!meisai) throw vb::Error(vb::err::kTypeMismatch);
                // Erased arrays tell the server the table has no lines.
                meisai->一次MeisaiFieldData = erasedArray();
                meisai->set一次Meisai(erasedArray());
                if (!OnlyHS.isMissing() && isTrue(OnlyHS(int32_t(k)))) continue;
                saved.push_back(numbers[k]);
                if (dfIsEmptyRst(rstSub(n))) continue;
                buildSaveDetail(n);
            }
            // A table saved header-only is not handed to the server at all: its stored lines stay
            // as they are (a table without lines would delete them).
            if (saved.size() < numbers.size()) sentNumbers = vb::Variant(vb::Array::of(saved));
        }
        const vb::Variant headerTable(strHeaderTableName);
        const QString saved =
            server_->sfDatasetSave(pType_, 一次Data_, headerTable, SubTableName, sentNumbers, 新規編集,
                                   AllSQL, autoNumberIsMyAutoNumber_);
        if (saved.isEmpty()) return QString();
        if (!saved.startsWith(QLatin1String("ID")))
            return chainError(saved, kSave, -1, QStringLiteral("m_Server.sfDataSetSaveの呼び出しでエラー"));
        if (pType_ == enumHS || pType_ == enumOne) {
            rstHeader_->moveFirst();
            const QString keyName = vb::CStr(一次Data_.HeaderIDName(0));
            vb::Variant key(vb::Val(saved.mid(2)));
            const QString written = sfSetValue(vb::Variant(keyName), key);
            if (!written.isEmpty())
                return chainError(written, kSave, -3, QStringLiteral("IProxy_sfSetValueの呼び出しでエラー"));
            keepSavedKey(一次Data_.Header, keyName, key);
        }
        return QString();
    });
}
