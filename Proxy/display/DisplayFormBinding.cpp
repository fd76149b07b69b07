/*
 * Gives the proxy an IFormBinding that knows the real form type, and passes the write-back on to
 * CFieldWriter.
 */
#include "Proxy/display/DisplayFormBinding.h"

#include "Proxy/FormBinding.h"
#include "Proxy/display/CFieldWriter.h"
#include "runtime/forms/Form.h"

namespace {

class DisplayFormBinding : public IFormBinding {
public:
    bool isForm(const vb::Variant& value) const override { return value.objectAs<forms::Form>() != nullptr; }

    QString sfSetDataToFieldFromControl(CHeaderWriter& writer, const vb::Variant& frmTarget,
                                        const QString& strTableName, const vb::Variant& rst) override {
        // The field writer lives only for this call and merely refers to the caller's header
        // writer, so no state remains afterwards.
        return CFieldWriter(writer).sfSetDataToFieldFromControl(frmTarget, strTableName, rst);
    }
};

}  // namespace

void installProxyFormBinding() { setProxyFormBinding(std::make_shared<DisplayFormBinding>()); }
