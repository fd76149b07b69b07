#include "runtime/ado/Errors.h"

#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace ado::err {

QString description(int32_t number) {
    switch (number) {
        case kBadArgument:
            return u"Arguments are of the wrong type, are out of acceptable range, or are in conflict with "
                   u"one "
                   u"another."_s;
        case kNoCurrentRecord:
            return u"Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                   u"requires a current record."_s;
        case kNotAllowedInContext:
            return u"Operation is not allowed in this context."_s;
        case kNotSupported:
            return u"Current Recordset does not support this operation. This may be a limitation of the "
                   u"provider, or of the selected locktype."_s;
        case kItemNotFound:
            return u"Item cannot be found in the collection corresponding to the requested name or ordinal."_s;
        case kNameExists:
            return u"Cannot append. An object with that name already exists in the collection."_s;
        case kObjectClosed:
            return u"Operation is not allowed when the object is closed."_s;
        case kObjectOpen:
            return u"Operation is not allowed when the object is open."_s;
        case kConnectionUnusable:
            return u"The connection cannot be used to perform this operation. It is either closed or invalid "
                   u"in this context."_s;
        case kMultipleStep:
            return u"Multiple-step operation generated errors. Check each status value."_s;
        case kRowChanged:
            return u"Row cannot be located for updating. Some values may have been changed since it was last "
                   u"read."_s;
        case kDeletedRow:
            return u"Row handle referred to a deleted row or a row marked for deletion."_s;
        case kFetchBackward:
            return u"Rowset does not support fetching backward."_s;
        case kNoTransaction:
            return u"No transaction is active."_s;
        case kTransactionExists:
            return u"Only one transaction can be active on this session."_s;
        default:
            return {};
    }
}

void raise(int32_t number) { throw vb::Error(number, description(number)); }

void raise(int32_t number, const QString& text) { throw vb::Error(number, text); }

}  // namespace ado::err
