#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "runtime/ado/Constants.h"
#include "runtime/ado/Field.h"
#include "runtime/vb/Object.h"
#include "runtime/vb/Variant.h"

namespace ado {

class Recordset;

// The fields of a recordset in field order. Items are found by position (0-based, a number) or by
// name (a text, without regard to case); a missing item raises error 3265.
class Fields : public vb::Object {
public:
    explicit Fields(Recordset* owner) : owner_(owner) {}

    QString typeName() const override { return QStringLiteral("Fields"); }

    int count() const { return count_; }
    Field& item(const vb::Variant& nameOrIndex) const;
    // Error 3265 when there is no such field, as item() raises it.
    Field& operator[](int index) const;
    Field& operator[](const QString& name) const { return item(name); }
    // The field as an object a Variant can hold.
    std::shared_ptr<Field> itemObject(const vb::Variant& nameOrIndex) const;
    // Position of the field of that name (without regard to case), -1 when there is none.
    int indexOf(const QString& name) const;
    // Position of the item as item() finds it (error 3265 when there is none): callers that touch
    // the same fields row after row look them up once.
    int position(const vb::Variant& nameOrIndex) const { return resolve(nameOrIndex); }
    // The value as the field at the position would keep it (Field::kept), without the field's own
    // object: error 3265 when there is no such field, as operator[] raises it.
    vb::Variant kept(int index, const vb::Variant& value) const;

    // Appends a field to a recordset that is not open (error 3219 when it is; 3367 for a name
    // already present). Every appended field can hold Null and can be written, whatever the
    // attributes say; a fixed-length type gets its own size when definedSize is 0.
    void append(const QString& name, int32_t type, int32_t definedSize = 0,
                int32_t attributes = adFldUnspecified);

    auto begin() const { return made().begin(); }
    auto end() const { return made().end(); }

private:
    friend class Recordset;
    // Takes the owner's definitions, fieldCount of them; their Field objects are made at the first
    // use of one (a clone read by position and value alone never makes them).
    void rebuild(int fieldCount);
    // The Field objects, made now when they are not yet.
    const std::vector<std::shared_ptr<Field>>& made() const;
    int resolve(const vb::Variant& nameOrIndex) const;
    // indexOf without the names found last.
    int lookUp(const QString& name) const;
    // The first field of the same name as a field named so, -1 when none is known.
    int knownIndexOf(const QString& name) const;

    Recordset* owner_;
    int count_ = 0;
    // The Field objects: none until made().
    mutable std::vector<std::shared_ptr<Field>> items_;
    mutable int lookups_ = 0;  // by name, before the store's names are indexed
    // The names found last, each known by the identity of its text, which the entry keeps alive so
    // that no other text can take its place: a name the code writes as a literal finds its field
    // again without being hashed or compared.
    struct Found {
        QString name;
        int index = -1;
    };
    mutable std::array<Found, 8> found_;
    mutable size_t nextFound_ = 0;
};

}  // namespace ado
