#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <memory>

#include "client/context/ui/Mプリンタ.h"
#include "client/tax/消費税出力.h"
#include "runtime/forms/Form.h"

class QPlainTextEdit;
class QProgressBar;
class frm月選択からまで;
class frmプリンタの設定;
namespace ado {
class Recordset;
}
namespace fennick {
class ControlSPCheck;
}
namespace forms {
class FlexGrid;
class Frame;
class Label;
class ListBox;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace lumeno {
class SuperTB;
}
namespace ravisco {
class ControlSPOption;
}
namespace report {
class Report;
}
namespace sorvik {
class ControlHizuke;
}

// The consumption-tax screen ("消費税"): a period, optionally a range of journal types and the
// simplified method; the buttons build the return, the computation statement (or, simplified, the
// statement of deductible input tax), the taxable sales ratio and the taxable amounts by account
// into their work tables and show them in the grid. On the return the two interim payments are
// typed into boxes laid over their cells, and the lines that depend on them are recomputed.
class frm消費税 : public forms::Form, private I消費税画面 {
public:
    explicit frm消費税(QWidget* parent = nullptr);
    ~frm消費税() override;

    // For the tests: the controls by their form names.
    sorvik::ControlHizuke* date(int i) const { return dates_[i]; }
    fennick::ControlSPCheck* check(int i) const { return checks_[i]; }
    forms::ListBox* list(int i) const { return lists_[i]; }
    garvent::ControlCmdButton* button(int i) const { return buttons_[i]; }
    lumeno::SuperTB* box(int i) const { return boxes_[i]; }
    forms::FlexGrid* grid() const { return grid_; }
    QString 表名() const;
    QString 説明() const;
    bool 説明表示() const;
    // The report last shown by 印刷.
    const std::shared_ptr<report::Report>& shownReport() const { return report_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    // I消費税画面
    QString 条件(消費税条件& out) override;
    控除設定 会社設定() override;
    税勘定 消費税勘定() override;
    jet::Database& 会社データ() override;
    jet::Database& ワーク() override;

    void build();
    void buildConditions();
    void buildButtons();
    void buildEditor();
    void sfSetTag();
    void FormControlInit();
    void showLists();
    void listClicked(int index);
    void listKeyDown(int index, int16_t& key);
    void clicked(int index);
    void runOutput(int index);
    void openMonthPicker();
    void openPrinterDialog();
    void set表名(const QString& name);

    // Printing: the two grouped statements, the return, schedule 5 and the table by account.
    QString sfRst印刷データ設定(const QString& name, const QString& sql);
    QString sfRstShape印刷データ設定(const QString& name, const QString& shape, const QString& chapter);
    bool preparePrint();
    void showReport(const 消費税条件& condition);

    // The grid from a work table: headings and widths, each column filled from the field of its
    // heading; the amount columns formatted "#,###,###,##0", negative ones red.
    struct Column {
        const char16_t* heading;
        int width;
        bool amount;
    };
    void showTable(const QString& sql, std::initializer_list<Column> columns, int heightTwips);
    // The rate column (3) of the grid's rows in the rates' own names, row n from the n-th name.
    void showRateNames(const QStringList& names);
    void display申告書();
    void show計算書();
    void show付表5();
    void show課税売上割合();
    void show科目別();

    // The return editor.
    bool 申告書表示中() const;
    void gridClick();
    void gridEnterCell();
    void Set編集欄();
    void boxLostFocus(int index);
    void boxOut(int16_t key);
    void hideBoxes();

    std::unique_ptr<消費税計算> 計算_;
    std::unique_ptr<jet::Database> company_;
    bool activated_ = false;
    int m編集欄番号 = 0;
    bool mクリック無視 = false;
    bool m再計算中 = false;
    bool 申告書簡易_ = false;  // the return on the screen was built by the simplified method

    std::array<sorvik::ControlHizuke*, 2> dates_{};
    ravisco::ControlSPOption* option_ = nullptr;
    std::array<fennick::ControlSPCheck*, 3> checks_{};
    std::array<forms::ListBox*, 2> lists_{};
    forms::Label* listLabel_ = nullptr;
    std::array<garvent::ControlCmdButton*, 8> buttons_{};
    forms::Label* label表名_ = nullptr;
    forms::FlexGrid* grid_ = nullptr;
    QPlainTextEdit* text説明_ = nullptr;
    std::array<lumeno::SuperTB*, 2> boxes_{};
    QProgressBar* progress_ = nullptr;
    QPointer<frm月選択からまで> monthPicker_;
    QPointer<frmプリンタの設定> printerDialog_;
    std::shared_ptr<ado::Recordset> rst印刷_;
    プリンタ設定DataType 印刷設定_;
    std::shared_ptr<report::Report> report_;
};
