#pragma once

#include <QString>
#include <memory>

#include "runtime/vb/Variant.h"

class CHeaderWriter;

// What a proxy does with forms (taking its target form, writing bound controls back into its
// header) is done by the display library, so that the dataset code links no widgets. The program
// installs the display's binding at start (installProxyFormBinding in Proxy/display/DisplayFormBinding.h);
// without one no value is a form.
class IFormBinding {
public:
    virtual ~IFormBinding() = default;

    virtual bool isForm(const vb::Variant& value) const = 0;
    // Writes the controls of the form bound with ONE to the dataset into the fields of `rst` (the
    // header recordset) through the writer: IProxy::sfSetDataToFieldFromControl.
    virtual QString sfSetDataToFieldFromControl(CHeaderWriter& writer, const vb::Variant& frmTarget,
                                                const QString& strTableName, const vb::Variant& rst) = 0;
};

// The binding every proxy uses (nullptr until one is installed).
IFormBinding* proxyFormBinding();
void setProxyFormBinding(std::shared_ptr<IFormBinding> binding);
