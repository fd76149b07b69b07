#pragma once

#include <memory>

#include "runtime/forms/Form.h"
#include "runtime/forms/OpenedForm.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado
class frmCSV;
namespace forms {
class DataGrid;
class Label;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}

// The history of one supplier, newest first: its expense lines ("費用履歴") or its payment lines
// ("支払履歴"), in a grid, and as text in the viewer ("データ"), which gets a file of its own. A
// supplier without lines shows an empty grid. The opener creates one, sets キャプション, 取引先ID and
// 取引先名, and calls showForm(); Out is raised whenever it closes.
class frm履歴 : public forms::Form {
public:
    explicit frm履歴(QWidget* parent = nullptr);
    ~frm履歴() override;

    void 終了();
    void set取引先名(const QString& text);
    // Stored as its numeric value; once rows were loaded, the new supplier's rows are loaded at once.
    void set取引先ID(const vb::Variant& id);
    void setキャプション(const QString& kind);
    QString sfDataGrid1表示(const vb::Variant& id);

    forms::DataGrid* grid() const { return grid_; }
    garvent::ControlCmdButton* dataButton() const { return button_; }
    // The viewer of the last データ while it is open, else nullptr.
    frmCSV* viewer() const;

    vb::Event<> Out;

protected:
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void showData();
    void showRowsFailure(const QString& failed);
    int amountWidth() const;

    QString kind_;
    int32_t id_ = 0;
    std::shared_ptr<ado::Connection> connection_;
    std::shared_ptr<ado::Recordset> rows_;
    bool loaded_ = false;
    bool activated_ = false;
    forms::Label* kindLabel_ = nullptr;
    forms::Label* supplier_ = nullptr;
    forms::DataGrid* grid_ = nullptr;
    garvent::ControlCmdButton* button_ = nullptr;
    forms::OpenedForm<frmCSV> viewer_;  // each データ opens a viewer of its own
};

// The history query of the kind for the supplier ID ("" for an unknown kind).
QString dfHistorySQL(const QString& kind, int32_t id);
