#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "client/context/ui/Mプリンタ.h"
#include "client/context/ui/frmCSV.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "runtime/forms/Form.h"

class Report相手科目集計表;
namespace ado {
class Recordset;
}
namespace forms {
class ComboBox;
class FlexGrid;
class Frame;
class Label;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}

// The counter-account totals ("相手科目集計表"): the rows of T_相手科目集計 in a grid, all of them or
// one department's, ordered by the counter account; a preview or print of Report相手科目集計表 with
// the document "相手科目印刷"'s own printer settings (the program's printer is never changed); the
// rows as tab-separated text; and the slip screen over the slips still behind the 諸口 rows. Every
// hand-over of a run rebuilds the department choice and the grid.
class frm相手科目集計表 : public forms::Form {
public:
    static inline const QString k文書名 = QStringLiteral("相手科目印刷");

    explicit frm相手科目集計表(QWidget* parent = nullptr);
    ~frm相手科目集計表() override;

    // The one screen the inquiry shows: the open one, or a new one when none is open.
    static frm相手科目集計表* shared();
    // Opens (or refreshes) the continuous-search slip screen over T_仕訳ID; set by the program.
    static void set伝票画面Opener(std::function<void()> opener);

    // ---- A run's hand-over, in this order ----
    // The chosen departments ("順番 名", 順番) of a run per department; none for a company-wide run.
    void set部門(const std::optional<std::vector<std::pair<QString, int32_t>>>& departments);
    void setWhere句(const QString& text) { Where句_ = text; }
    // The slips behind the remaining 諸口 amounts; the grid is refilled.
    void setArry諸口伝票ID(const std::vector<int32_t>& ids);
    const std::vector<int32_t>& Arry諸口伝票ID() const { return 諸口伝票ID_; }
    const QString& Where句() const { return Where句_; }

    // ---- For the tests ----
    forms::ComboBox* combo() const { return combo_; }
    forms::Label* departmentLabel() const { return labelDepartment_; }
    forms::FlexGrid* grid() const { return grid_; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[size_t(index)]; }
    const std::shared_ptr<Report相手科目集計表>& shownReport() const { return report_; }
    frmCSV* viewer() const { return viewer_; }
    QString strSQL() const { return strSQL_; }

    void SetMSFlexGrid();
    QString sfRst相手科目印刷データ設定();
    QString sf諸口伝票();

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void clicked(int index);
    void print(bool preview);
    void writeData();
    void openPrinterDialog();

    std::optional<std::vector<std::pair<QString, int32_t>>> 部門_;
    QString Where句_;
    std::vector<int32_t> 諸口伝票ID_;
    QString strSQL_;
    std::shared_ptr<ado::Recordset> rst印刷_;
    std::shared_ptr<Report相手科目集計表> report_;
    プリンタ設定DataType 印刷設定_;
    QPointer<frmプリンタの設定> printerDialog_;
    QPointer<frmCSV> viewer_;
    bool 初回済_ = false;
    bool filling_ = false;

    forms::Label* labelTitle_ = nullptr;
    forms::Label* labelDepartment_ = nullptr;
    forms::ComboBox* combo_ = nullptr;
    forms::FlexGrid* grid_ = nullptr;
    forms::Frame* frame_ = nullptr;
    std::array<garvent::ControlCmdButton*, 6> buttons_{};
};
