#pragma once

#include <QPointer>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "client/context/ui/Mプリンタ.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"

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
namespace report {
class Report;
}
class frmCSV;
class frmプリンタの設定;

// The sub-account summary: the rows of T_副科目集計表 (local database) in one grid, for the whole
// company or the department chosen in its list, in the order of 主副コード; with 集計オプション N > 0
// the sub-accounts of a main account are summed by the first N characters of their names (ordered
// by main account and name). Subtotal lines show blue without number and negative amounts red.
// With ゼロ表示 2 the lines whose 前月残高, 借方 and 貸方 are all 0 are deleted from the table first.
//
// データ writes the shown query as tab-separated text and shows it; プレビュー shows the printed
// summary of every department and 印刷 prints it on the printer of the document
// "副科目集計表印刷"; 再集計 asks the owner for fresh rows (再表示) and fills again. A click on a
// sub-account line raises 帳面表示 (main-account number, code, title). Out follows the unload.
class frm副科目集計表 : public forms::Form {
public:
    explicit frm副科目集計表(QWidget* parent = nullptr);
    ~frm副科目集計表() override;

    enum { k印刷, kデータ, k再集計, k閉じる, k設定, kプレビュー };

    void set集計オプション(int16_t value) { 集計オプション_ = value; }
    void setゼロ表示(int16_t value) { ゼロ表示_ = value; }
    void setタイトル(const QString& text);
    void set税(const QString& text);
    void set対象期間(const QString& text);
    void setCol試算表部門(const std::vector<int32_t>& departments);
    const std::optional<std::vector<int32_t>>& col試算表部門() const { return departments_; }

    vb::Event<> Out;
    vb::Event<> 再表示;
    vb::Event<QString&, QString&, QString&> 帳面表示;

    void SetMSFlexGrid();
    QString sfRst副科目集計表印刷データ設定();
    void clicked(int index);
    void gridClicked(int row);

    forms::FlexGrid* grid() const { return grid_; }
    forms::ComboBox* departmentList() const { return combo_; }
    garvent::ControlCmdButton* button(int i) const { return buttons_[size_t(i)]; }
    const QString& csvSql() const { return csvSql_; }
    QString dataFileName() const;
    const std::shared_ptr<ado::Recordset>& printData() const { return print_; }
    report::Report* shownReport() const { return report_.get(); }
    frmCSV* viewer() const;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void buildQueries(QString& gridSql);
    void formatRows();
    bool preparePrint();
    void output(bool preview);
    void writeData();
    void openPrinterDialog();

    int16_t 集計オプション_ = 0;
    int16_t ゼロ表示_ = 0;
    std::optional<std::vector<int32_t>> departments_;
    bool activated_ = false;
    QString csvSql_;
    プリンタ設定DataType printer_;
    std::shared_ptr<ado::Recordset> print_;
    std::shared_ptr<report::Report> report_;

    forms::Label* title_ = nullptr;
    forms::Label* tax_ = nullptr;
    forms::Label* period_ = nullptr;
    forms::Label* departmentCaption_ = nullptr;
    forms::ComboBox* combo_ = nullptr;
    forms::FlexGrid* grid_ = nullptr;
    forms::Frame* frame_ = nullptr;
    std::array<garvent::ControlCmdButton*, 6> buttons_{};
    QPointer<frmCSV> viewer_;
    QPointer<frmプリンタの設定> printerDialog_;
};
