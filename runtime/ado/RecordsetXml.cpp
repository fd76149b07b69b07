/*
 * Turns fields and rows into an XML rowset file and back. save builds the whole text in memory,
 * the schema first and then one element per row, with the attribute names from xmlNamesOf tying
 * the two together. load runs a Reader over the file in one forward pass: schema elements add
 * fields to a new store, and row elements are matched to those fields by attribute name. The
 * schema therefore has to come before the rows. Null values are left out when writing and filled
 * in again when reading.
 */
#include "runtime/ado/RecordsetXml.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <charconv>

#include "runtime/ado/Errors.h"
#include "runtime/ado/ValueCoercion.h"
#include "runtime/ado/XmlDataTypes.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace ado::RecordsetXml {

namespace {

const QString kSchemaNs = u"uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"_s;
const QString kTypeNs = u"uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"_s;
const QString kRowsetNs = u"urn:schemas-microsoft-com:rowset"_s;

// ---- Writing --------------------------------------------------------------------------------

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
            case u'&':
                out += u"&amp;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            case u'\'':
                out += u"&apos;";
                break;
            case u'"':
                out += u"&quot;";
                break;
            // Written as references because an XML parser turns a plain tab or line break inside
            // an attribute value into a space.
            case u'\t':
                out += u"&#x9;";
                break;
            case u'\n':
                out += u"&#xA;";
                break;
            case u'\r':
                out += u"&#xD;";
                break;
            default:
                if (c.unicode() >= 0x20) out += c;  // other control characters cannot stand in XML
        }
    }
    return out;
}

// Letters of any script, digits, '_', '-' and '.', not starting with a digit, '-', '.' or "xml".
bool isPlainXmlName(const QString& name) {
    // Names beginning with "xml" in any case are reserved by the XML standard.
    if (name.isEmpty() || name.startsWith(u"xml", Qt::CaseInsensitive)) return false;
    const QChar first = name[0];
    if (!first.isLetter() && first != u'_') return false;
    for (QChar c : name) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.') return false;
    }
    return true;
}

// The attribute name of each field: its own name, or c<n> (made unique) for one that cannot be.
std::vector<QString> xmlNamesOf(const std::vector<FieldDef>& fields) {
    // The plain names are collected first, so that a made-up name cannot take one that a later
    // field owns: for the fields "First Name" and "c0", the first becomes "c0_".
    QSet<QString> used;
    for (const FieldDef& f : fields) {
        if (isPlainXmlName(f.name)) used.insert(f.name);
    }
    std::vector<QString> names;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (isPlainXmlName(fields[i].name)) {
            names.push_back(fields[i].name);
            continue;
        }
        QString name = u"c"_s + QString::number(i);
        while (used.contains(name)) name += u'_';
        used.insert(name);
        names.push_back(name);
    }
    return names;
}

QString doubleText(double d) {
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same double, with a point whatever
    // the locale. That text needs at most 24 characters, so the buffer is large enough.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString valueText(const vb::Variant& value) {
    switch (value.type()) {
        case vb::VarType::Date:
            // Always the same form, whatever the regional settings: 2 January 2003, 4:05 pm gives
            // 2003-01-02T16:05:00.
            return vb::qDateTimeFromSerial(value.asDateSerial()).toString(u"yyyy-MM-ddTHH:mm:ss"_s);
        case vb::VarType::Boolean:
            return value.asBoolean() ? u"True"_s : u"False"_s;
        case vb::VarType::Double:
            return doubleText(value.asDouble());
        case vb::VarType::Single:
            return doubleText(double(value.asSingle()));
        case vb::VarType::Currency:
            return value.asCurrency().toString();
        default:
            return vb::CStr(value);
    }
}

QString attributeType(const FieldDef& f, int number, const QString& xmlName) {
    QString s = u"\t\t<s:AttributeType name='"_s + escaped(xmlName) + u"'"_s;
    // The real name is added only when the attribute name had to be made up; attributeType of
    // Reader falls back to the plain name without it.
    if (xmlName != f.name) s += u" rs:name='"_s + escaped(f.name) + u"'"_s;
    s += u" rs:number='"_s + QString::number(number) + u"'"_s;
    if (f.attributes & adFldIsNullable) s += u" rs:nullable='true'"_s;
    if (f.attributes & adFldUnknownUpdatable) s += u" rs:writeunknown='true'"_s;
    if (f.attributes & adFldKeyColumn) s += u" rs:keycolumn='true'"_s;
    s += u">\n\t\t\t<s:datatype"_s;
    const xmltypes::XmlType t = xmltypes::forField(f.type);
    s += u" dt:type='"_s + t.dtType + u"'"_s;
    if (!t.dbType.isEmpty()) s += u" rs:dbtype='"_s + t.dbType + u"'"_s;
    s += u" dt:maxLength='"_s + QString::number(f.definedSize) + u"'"_s;
    // Precision is written only for types that have one in the type table; the field's own value
    // wins, and 0 there means the table's default.
    if (t.precision > 0)
        s += u" rs:precision='"_s + QString::number(f.precision ? f.precision : t.precision) + u"'"_s;
    if (f.numericScale > 0) s += u" rs:scale='"_s + QString::number(f.numericScale) + u"'"_s;
    // Fixed length follows from the flag or from the type itself, so a field of a fixed-size type
    // gets it without the flag.
    if ((f.attributes & adFldFixed) || fixedSizeOf(f.type) > 0) s += u" rs:fixedlength='true'"_s;
    if (f.attributes & adFldLong) s += u" rs:long='true'"_s;
    if (!(f.attributes & adFldMayBeNull)) s += u" rs:maybenull='false'"_s;
    s += u"/>\n\t\t</s:AttributeType>\n"_s;
    return s;
}

// ---- Reading --------------------------------------------------------------------------------

[[noreturn]] void invalidFile() {
    // Used for malformed XML, a file with no schema and a date that cannot be parsed. It does not
    // return, so callers need no value to fall back on.
    err::raise(err::kProviderFailure, u"Recordset を作成できません。ソース XML が不完全か無効です。"_s);
}

// A missing attribute arrives as empty text and so counts as false.
bool isTrue(QStringView v) { return v.compare(u"true", Qt::CaseInsensitive) == 0 || v == u"1"; }

bool isDateType(int32_t type) {
    return type == adDate || type == adDBDate || type == adDBTime || type == adDBTimeStamp;
}

vb::Variant readValue(const FieldDef& field, const QString& text) {
    if (isDateType(field.type)) {
        const std::optional<vb::Variant> date = parseDateText(text);
        if (!date) invalidFile();
        return *date;
    }
    // These fields keep the text as it stands; the others are converted to the field's type.
    if (field.type == adVariant || field.chapter) return text;
    return coerceToField(field, text);
}

// Collects one store from one file. The state lives as long as the pass: the name map grows with
// the schema, and skipping_ and inAttribute_ say which element the parser is inside.
class Reader {
public:
    explicit Reader(QIODevice* device) : xml_(device) {}

    std::shared_ptr<RowStore> read() {
        auto store = std::make_shared<RowStore>();
        // A plain pointer is enough for the helper methods, as the local shared pointer owns the
        // store until read returns.
        store_ = store.get();
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isStartElement()) startElement();
            // The start handlers do not advance the parser, so this still tests the same token.
            if (xml_.isEndElement()) endElement();
        }
        // Parsing also stops at the first XML error; the rows read up to there are then dropped
        // with the store.
        if (xml_.hasError() || !sawSchema_) invalidFile();
        return store;
    }

private:
    void startElement() {
        const QStringView name = xml_.name();
        // Names are compared without their prefix, so a file may bind other prefixes to the same
        // namespaces.
        if (name == u"Schema") sawSchema_ = true;
        if (name == u"AttributeType") attributeType();
        if (name == u"datatype" && inAttribute_) dataType(xml_.attributes());
        // A depth rather than a flag. In an update element the row inside "original" is passed
        // over and the row after it, with the current values, is read.
        if (name == u"original" || name == u"delete") ++skipping_;
        if (name == u"row" && xml_.namespaceUri() != kSchemaNs && skipping_ == 0) row();
    }

    void endElement() {
        const QStringView name = xml_.name();
        if (name == u"AttributeType") inAttribute_ = false;
        if (name == u"original" || name == u"delete") --skipping_;
    }

    void attributeType() {
        const QXmlStreamAttributes a = xml_.attributes();
        FieldDef def;
        const QString xmlName = a.value(u"name"_s).toString();
        // The name shown to callers comes from rs:name if it is there, while the map below keeps
        // the attribute name that the rows use.
        def.name = a.hasAttribute(kRowsetNs, u"name"_s) ? a.value(kRowsetNs, u"name"_s).toString() : xmlName;
        def.attributes = adFldUpdatable | adFldIsNullable | adFldMayBeNull;
        if (isTrue(a.value(kRowsetNs, u"writeunknown"_s))) def.attributes |= adFldUnknownUpdatable;
        if (isTrue(a.value(kRowsetNs, u"keycolumn"_s))) def.attributes |= adFldKeyColumn;
        // Stands until a dt:type is found, so a column without one is read as text.
        def.type = adVarWChar;
        // Inserted before the field is added, so the current size is the new field's index: 0 for
        // the first column.
        columnByXmlName_.insert(xmlName, int(store_->fields().size()));
        store_->editFields().push_back(def);
        inAttribute_ = true;
        // The type may stand on the AttributeType element itself; a nested datatype element is
        // read later by the same method.
        dataType(a);
    }

    void dataType(const QXmlStreamAttributes& a) {
        // Without a type nothing is touched, so the call for an AttributeType that leaves it to
        // its datatype child does no harm.
        if (!a.hasAttribute(kTypeNs, u"type"_s)) return;
        // The last field is the one whose AttributeType was opened most recently.
        FieldDef& def = store_->editFields().back();
        const bool isLong = isTrue(a.value(kRowsetNs, u"long"_s));
        const bool isFixed = isTrue(a.value(kRowsetNs, u"fixedlength"_s));
        def.type = xmltypes::adoTypeOf(a.value(kTypeNs, u"type"_s).toString(),
                                       a.value(kRowsetNs, u"dbtype"_s).toString(), isLong, isFixed);
        // A missing or unreadable number becomes 0.
        def.definedSize = a.value(kTypeNs, u"maxLength"_s).toInt();
        def.precision = uint8_t(a.value(kRowsetNs, u"precision"_s).toInt());
        def.numericScale = uint8_t(a.value(kRowsetNs, u"scale"_s).toInt());
        if (isLong) def.attributes |= adFldLong;
        if (isFixed) def.attributes |= adFldFixed;
    }

    void row() {
        // Starts as all Null because a Null value has no attribute in the file.
        std::vector<vb::Variant> values(store_->fields().size(), vb::Variant::null());
        for (const QXmlStreamAttribute& attribute : xml_.attributes()) {
            auto it = columnByXmlName_.constFind(attribute.name().toString());
            // An attribute that the schema does not name is ignored.
            if (it == columnByXmlName_.constEnd()) continue;
            values[size_t(*it)] = readValue(store_->fields()[size_t(*it)], attribute.value().toString());
        }
        store_->append(std::move(values));
    }

    QXmlStreamReader xml_;
    RowStore* store_ = nullptr;
    QHash<QString, int> columnByXmlName_;
    bool sawSchema_ = false;
    bool inAttribute_ = false;
    int skipping_ = 0;
};

}  // namespace

void save(const QString& path, const std::vector<FieldDef>& fields,
          const std::vector<std::shared_ptr<Row>>& rows) {
    // Worked out once for both the schema and the rows, as load can match a value only if both use
    // the same name.
    const std::vector<QString> xmlNames = xmlNamesOf(fields);
    QString text = u"<xml xmlns:s='"_s + kSchemaNs + u"'\n\txmlns:dt='"_s + kTypeNs + u"'\n\txmlns:rs='"_s +
                   kRowsetNs + u"'\n\txmlns:z='#RowsetSchema'>\n<s:Schema id='RowsetSchema'>\n"_s +
                   u"\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n"_s;
    for (size_t i = 0; i < fields.size(); ++i) text += attributeType(fields[i], int(i) + 1, xmlNames[i]);
    text += u"\t\t<s:extends type='rs:rowbase'/>\n\t</s:ElementType>\n</s:Schema>\n<rs:data>\n"_s;
    for (const auto& row : rows) {
        text += u"\t<z:row"_s;
        for (size_t i = 0; i < fields.size(); ++i) {
            const vb::Variant& value = row->values[i];
            // Empty is left out like Null, so it comes back as Null after loading.
            if (value.isNull() || value.isEmpty() || value.isObject()) continue;
            text += u" "_s + xmlNames[i] + u"='"_s + escaped(valueText(value)) + u"'"_s;
        }
        text += u"/>\n"_s;
    }
    text += u"</rs:data>\n</xml>"_s;

    // Written aside and renamed, so a failure never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw vb::Error(vb::err::kPathFileAccess);
    // UTF-8 is what XML readers assume when there is no declaration, and none is written.
    const QByteArray bytes = text.toUtf8();
    // After a short write commit is not called, and the file that was there before stays as it is.
    if (file.write(bytes) != bytes.size() || !file.commit()) throw vb::Error(vb::err::kPathFileAccess);
}

std::shared_ptr<RowStore> load(const QString& path) {
    QFile file(path);
    // Tested apart from opening, so that a missing file raises a different error from one that
    // cannot be opened.
    if (!file.exists()) throw vb::Error(vb::err::kFileNotFound);
    if (!file.open(QIODevice::ReadOnly)) throw vb::Error(vb::err::kPathFileAccess);
    // The Reader only points to the file, which stays open until read has finished.
    return Reader(&file).read();
}

}  // namespace ado::RecordsetXml
