#pragma once

#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "client/payables/CB取引.h"
#include "client/payables/CRecordForm.h"
#include "runtime/forms/OpenedForm.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Event.h"

namespace forms {
class ComboBox;
class DataGrid;
class Frame;
class Label;
class TextBox;
}  // namespace forms
namespace fennick {
class ControlSPCheck;
}
namespace garvent {
class ControlCmdButton;
}
namespace sorvik {
class ControlHizuke;
}
class C仕訳作成;
class frmCSV;
class frmプリンタの設定;
class frm事前登録選択;
class frm履歴;

// The payables transaction screen in one of four modes, set once by setキャプション before it is
// shown: "費用" (expenses), "支払" (payments), "費用事前登録" and "支払事前登録" (their templates).
// One record of the mode's header table at a time on the record-form pattern, its lines in the grid
// with the count and the total; the supplier and payment-method columns are chosen in lists that
// float over the grid; in mode 支払 the header's payment method fills the fee accounts and shows the
// bill options when it pays by bill. While a record is edited or added, 登録 offers the templates of
// the mode's kind in a picker and copies the chosen one into the lines. A record another operator
// holds is edited only when the operator says so, and its save is refused when the stored row changed
// meanwhile; deleting a posted record says that its slips stay and asks first.
//
// The toolbar's buttons are raised through ToolbarClick, which runs ControlCmdButton1_Click: posting,
// reading lines from a file, payments from an expense or the transfer file of a payment, the printer
// settings of the document, the history of the current line's supplier (it follows the grid's line
// until it closes), the lines as text, and the lists read again. The settings and history windows
// close themselves; the screen holds each only while it is open.
class frm取引 : public CRecordForm, private I取引画面 {
public:
    explicit frm取引(QWidget* parent = nullptr);
    ~frm取引() override;

    void setキャプション(const QString& mode);
    const QString& キャプション() const { return mode_; }
    int32_t 件数() const { return 件数_; }
    vb::Currency 合計金額() const { return 合計金額_; }

    QString sfSetTag();
    QString sfSetCol支払方法(vb::CollectionPtr& methods);
    QString sfSetCol取引先(vb::CollectionPtr& suppliers);
    void FormControlInit(bool fill);
    void sfSetCol再読込();
    // The count and the total of the lines and, in mode 支払, the fee and net amount of the current
    // line; `typed` is the amount being committed in the current line's amount cell.
    void sfRst取引明細合計(const std::optional<QString>& typed = std::nullopt);
    void 明細セル追従();
    void 取引先名確定(bool commit);
    void 支払方法確定(bool commit);
    QString sfInspect_保存();
    // The operator who posts, and whether the operator holds the entry or administration right.
    void setOperator(int32_t id, bool mayPost);
    // The toolbar command of the button; nothing while the title label is empty (no mode set).
    void ControlCmdButton1_Click(int16_t index);
    // What 印刷 runs: the printed forms live in a library above the screen's.
    void setPrintCommand(std::function<void()> print) { printCommand_ = std::move(print); }

    vb::Event<int16_t> ToolbarClick;

    CB取引& transactions() { return *business_; }
    C仕訳作成& posting() { return *posting_; }
    const vb::CollectionPtr& col支払方法() const { return methods_; }
    const vb::CollectionPtr& col取引先() const { return suppliers_; }
    lumeno::SuperTB* field(int index) const { return fields_[index]; }
    forms::TextBox* key(int index) const { return keys_[index]; }
    forms::Label* title() const { return title_; }
    forms::ComboBox* methodCombo() const { return method_; }
    forms::ComboBox* printChoice() const { return print_; }
    forms::ComboBox* supplierList() const { return supplierList_; }
    forms::ComboBox* methodList() const { return methodList_; }
    fennick::ControlSPCheck* check(int index) const { return checks_[index]; }
    sorvik::ControlHizuke* date() const { return date_; }
    forms::DataGrid* grid() const { return grid_; }
    forms::Frame* headerFrame() const { return frame1_; }
    forms::Frame* feeFrame() const { return feeFrame_; }
    forms::Frame* billFrame() const { return billFrame_; }
    forms::Label* methodLabel() const { return methodLabel_; }
    garvent::ControlCmdButton* toolbarButton(int index) const { return toolbar_[index]; }
    frm事前登録選択* picker() const { return picker_.get(); }
    // The settings and history windows while they are open, else nullptr.
    frmプリンタの設定* printerSettings() const;
    frm履歴* historyWindow() const;
    frmCSV* textViewer() const;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;
    IRecordBusiness& business() override;
    vb::Variant currentID() override;
    void setDefaults() override;
    bool beforeEdit() override;
    void afterCancel(bool wasAdding) override;
    QString checkBeforeSave() override;
    void deleteCommand() override;
    void rows() override;
    bool handleFailure(const QString& failure) override;

private:
    class Records;
    // I取引画面
    void set合計金額(vb::Currency total) override;
    void set件数(int32_t count) override;
    void setDataSource(const std::shared_ptr<ado::Recordset>& lines) override;
    void setColumn(int column, int twips, bool rightAligned, bool amount) override;

    void build();
    void buildHeader();
    void buildGridAndLists();
    void buildToolbar();
    lumeno::SuperTB* makeField(QWidget* parent, int index, const QString& caption, int32_t type, int left,
                               int top, int width, int captionWidth);
    bool firstActivation();
    void fillLists();
    bool isPastDate() const;
    bool changeLocked() const;
    bool deleteAfterQuestion();
    void showAfterDelete();
    bool isPayment() const { return mode_ == u"支払"; }
    bool isExpense() const { return mode_ == u"費用"; }
    bool isTemplate() const;
    bool atLastLine() const;
    void addLine();
    vb::Variant supplierByCode(const QString& code);
    vb::Variant methodByID(const vb::Variant& id) const;

    // The grid's handlers.
    void beforeColEdit(int16_t column, int16_t& cancel);
    void beforeColUpdate(int16_t column, int16_t& cancel);
    void gridDoubleClicked();
    void gridKeyPress(int16_t& keyAscii);
    void placeList(forms::ComboBox* list, int extraTwips);
    void openList(forms::ComboBox* list, int extraTwips, bool dropDown);
    void showCodeInformation();
    void method_Click();
    void fieldGotFocus(int index);
    void fieldLostFocus(int index);
    void closePicker();
    void offerTemplates();
    void templateChosen();

    // The toolbar's commands.
    bool hasSupplierLine() const;
    bool hasLines() const;
    void toolbarPost();
    QString post();
    void toolbarImport();
    void toolbarPayments();
    void toolbarPrinterSettings();
    void toolbarHistory();
    void toolbarText();

    QString mode_;
    QString header_, headerKey_;
    QString path_;
    int32_t 件数_ = 0;
    vb::Currency 合計金額_;
    std::unique_ptr<CB取引> business_;
    std::unique_ptr<C仕訳作成> posting_;
    std::unique_ptr<Records> records_;
    vb::CollectionPtr methods_;
    vb::CollectionPtr suppliers_;
    CB取引::RowIndex supplierNumbers_;  // by 順番
    std::unique_ptr<frm事前登録選択> picker_;
    bool 設定中 = false;
    bool 保存エラー = false;
    QString 編集前順番;
    bool lockTaken_ = false;
    bool activated_ = false;
    std::function<void()> printCommand_;
    int32_t operatorID_ = 0;
    bool mayPost_ = false;
    forms::OpenedForm<frmプリンタの設定> printerSettings_;
    forms::OpenedForm<frm履歴> history_;
    QPointer<frmCSV> viewer_;  // the last text viewer, which lives on by itself
    std::array<lumeno::SuperTB*, 8> fields_{};
    std::array<forms::TextBox*, 2> keys_{};
    std::array<fennick::ControlSPCheck*, 3> checks_{};
    std::array<garvent::ControlCmdButton*, 8> toolbar_{};
    forms::Label* title_ = nullptr;
    forms::Label* keyLabel_ = nullptr;
    forms::Label* methodLabel_ = nullptr;
    forms::ComboBox* method_ = nullptr;
    forms::ComboBox* print_ = nullptr;
    forms::ComboBox* supplierList_ = nullptr;
    forms::ComboBox* methodList_ = nullptr;
    sorvik::ControlHizuke* date_ = nullptr;
    forms::DataGrid* grid_ = nullptr;
    forms::Frame* frame1_ = nullptr;
    forms::Frame* feeFrame_ = nullptr;
    forms::Frame* billFrame_ = nullptr;
};
