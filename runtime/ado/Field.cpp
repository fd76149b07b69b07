/*
 * Forwards each access to the owning recordset by column index, so the owner must still exist
 * whenever a field is used.
 */
#include "runtime/ado/Field.h"

#include "runtime/ado/Recordset.h"

namespace ado {

const FieldDef& Field::def() const { return owner_->fieldDef(index_); }

vb::Variant Field::value() const { return owner_->readField(index_); }

void Field::setValue(const vb::Variant& value) { owner_->writeField(index_, value); }

vb::Variant Field::kept(const vb::Variant& value) const { return owner_->keptValue(index_, value); }

}  // namespace ado
