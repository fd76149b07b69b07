#pragma once

#include <QPointer>
#include <memory>

#include "Proxy/display/IDisplay.h"
#include "runtime/forms/Form.h"

namespace ado {
class Recordset;
}
namespace forms {
class Control;
}

// The display of one form. It holds references only: the recordsets stay owned by the proxy that
// built them, the form by its screen. It never changes a recordset's data; it only moves cursors.
class CDisplay : public IDisplay {
public:
    vb::Variant frmTarget() const override { return vb::Variant::nothing(); }
    void setFrmTarget(const vb::Variant& form) override;
    vb::Variant rstHeader() const override { return vb::Variant(); }
    void setRstHeader(const vb::Variant& rst) override { rstHeader_ = rst; }
    vb::Variant rstSub() const override { return vb::Variant(); }
    void setRstSub(const vb::Variant& rst) override { rstSub_ = rst; }

    QString sfSetForm(const vb::Variant& Target) override;
    QString sfSetrstHeader(const vb::Variant& rst) override;
    QString sfSetrstSub(const vb::Variant& rst) override;
    QString sfDatasetShow(const QString& strDataset) override;
    QString sfGetTagStr(TagStr& Tag) override;
    QString sfSet白紙() override;

private:
    // Marks of one showing: whether a bound control met rows, and whether anything was shown.
    struct Marks {
        bool headerBound = false;
        bool headerShown = false;
        bool listBound = false;
        bool listShown = false;
    };

    QString showControl(forms::Control& control, const TagStr& tag, Marks& marks);
    QString showHeader(forms::Control& control, const TagStr& tag, Marks& marks);
    void showDetail(forms::Control& control, const TagStr& tag, Marks& marks);
    QString writeHeaderValue(forms::Control& control, const TagStr& tag, const vb::Variant& value,
                             Marks& marks);
    void fillList(forms::Control& list, ado::Recordset& rst, const TagStr& tag, Marks& marks);
    void fillGrid(forms::Control& grid, ado::Recordset& rst, Marks& marks);
    static void blankControl(forms::Control& control);

    QPointer<forms::Form> frmTarget_;
    vb::Variant rstHeader_;  // Empty until set; Null once set to nothing
    vb::Variant rstSub_;
};
