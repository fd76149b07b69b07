#pragma once

#include <QString>

#include "Proxy/display/TagStr.h"
#include "runtime/vb/Variant.h"

namespace forms {
class Form;
}

// Shows the values of a dataset in the tagged controls of one form and blanks them again. A
// screen's business class names its form once, then before each showing hands over the header and
// detail recordsets (Variants holding ado::Recordset, or Null) and names the dataset. Every member
// returns "" on success or an error text.
class IDisplay {
public:
    virtual ~IDisplay() = default;

    // ---- Properties: the form and the recordsets are handed in, never handed back ----
    // Always Nothing.
    virtual vb::Variant frmTarget() const = 0;
    // Stores the form (a forms::Form as an object); Nothing, Null and Empty clear it; any other
    // value raises vb::Error 13.
    virtual void setFrmTarget(const vb::Variant& form) = 0;
    // Always Empty.
    virtual vb::Variant rstHeader() const = 0;
    // Stores the value as it is given: a recordset, or Null to show nothing.
    virtual void setRstHeader(const vb::Variant& rst) = 0;
    // Always Empty.
    virtual vb::Variant rstSub() const = 0;
    virtual void setRstSub(const vb::Variant& rst) = 0;

    // ---- Operations ----

    // `Target` holds the form (a forms::Form as an object).
    virtual QString sfSetForm(const vb::Variant& Target) = 0;
    // Empty or Null clear the reference; otherwise the Variant must hold a recordset object.
    virtual QString sfSetrstHeader(const vb::Variant& rst) = 0;
    virtual QString sfSetrstSub(const vb::Variant& rst) = 0;
    // Writes the header record into the controls bound with ONE to the dataset and the detail rows
    // into the lists and grids bound with ALL.
    virtual QString sfDatasetShow(const QString& strDataset) = 0;
    virtual QString sfGetTagStr(TagStr& Tag) = 0;
    // Blanks every control bound with ONE or ALL to any dataset.
    virtual QString sfSet白紙() = 0;
};

// A Variant that refers to a form without owning it (the screen owns its forms); Null for nullptr.
vb::Variant formReference(forms::Form* form);
