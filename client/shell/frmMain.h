#pragma once

#include <QPointer>
#include <functional>
#include <map>

#include "client/shell/CBMain.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/SSTab.h"

class QMenu;
class Frm摘要登録;
class frm伝票検索;
class frm仕訳帳印刷;
class frmデータ読込;
class frm決算書問い合わせ;
class frm問い合わせ;
class frm消費税;
class frm消費税2;
struct SlipOperator;
#include "client/shell/frmLogin.h"
namespace forms {
class ComboBox;
class Frame;
class Label;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}

// The main menu: the strip at the top of the frame that shows the operator, the company and its
// period, and seven tabs of command buttons that F1 to F7 and F12 press. Its first activation for a
// company loads the company record and the master data, checks the file's version, loads the month
// locks and hands over to the login; the operator's rights then decide which commands run.
class frmMain : public forms::Form {
public:
    explicit frmMain(QWidget* parent = nullptr);

    // The operator who logged in, and the rights read from T_社員 at the login.
    int32_t 入力者ID() const { return 入力者No_; }
    QString 氏名() const;
    int16_t 入力者権限入力_ = 0;
    int16_t 入力者権限資料_ = 0;
    int16_t 入力者権限管理_ = 0;
    int16_t 入力者権限管理() const { return 入力者権限管理_; }

    // False makes the next activation run the first-activation work again.
    void set起動時(bool started) { 起動時_ = started; }
    // Redraw the company label and the period label from the company record.
    void 決算期();
    void 会計期間();
    bool 起動完了() const { return 起動完了_; }

    // The first or a later activation, as the frame or a screen brings the menu up.
    void activated();
    // The button of the name on the page shown (nullptr when it has none).
    garvent::ControlCmdButton* pageButton(const QString& name) const;
    forms::SSTab* tabs() const { return tabs_; }
    // The right-click menu of the menu's own surface, with its one entry 色の設定.
    QMenu* popupMenu() const { return popup_; }
    forms::Frame* operatorFrame() const { return operatorFrame_; }
    forms::ComboBox* operatorBox() const { return operators_; }
    forms::Label* versionLabel() const { return fileVersion_; }
    frmLogin* loginDialog() const { return login_; }
    // The button name that a key presses on the page shown: Empty for none, Null for a key that is no
    // F-key.
    vb::Variant dfFキーボタン名(int16_t keyCode) const;

    // Set by the frame: ends the program (unloads the frame).
    std::function<void()> endProgram;

protected:
    void formKeyDown(int16_t& keyCode, int16_t& shift) override;
    void formResize() override;
    void queryUnload(int16_t& cancel, int16_t unloadMode) override;
    void formUnload(int16_t& cancel) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum Check { Admin = 1, Docs = 2, Ready = 4, Idle = 8 };
    struct Command {
        int checks = 0;
        std::function<void()> action;
    };

    void build();
    void fillPage(int page);
    void defineCommands();
    void run(const QString& name);
    bool passes(int checks);
    void firstActivation();
    bool loadCompany();
    void startLogin();
    void loginOut(bool accepted);
    void enterLoggedIn();
    void selectOperator(int32_t id);
    void Set月ロック();
    void openCompanyChoice();
    void openDescriptions();
    void openSlipWindow(int16_t 伝票タイプ);
    void openSlipSearch();
    void openDaybook();
    void openImport();
    void openStatements();
    void openInquiry(const QString& mode);
    void openConsumptionTax();
    void openConsumptionTaxV2();
    void restoreLook();
    void chooseColour();
    void applyColour(uint32_t colour);
    void quit();
    void 終了();
    SlipOperator slipOperator();
    bool otherScreenVisible() const;

    CBMain business_;
    forms::Frame* operatorFrame_ = nullptr;
    forms::ComboBox* operators_ = nullptr;
    forms::Label* company_ = nullptr;
    forms::Label* period_ = nullptr;
    forms::Label* fileVersion_ = nullptr;
    forms::SSTab* tabs_ = nullptr;
    QMenu* popup_ = nullptr;
    garvent::ControlCmdButton* memo_ = nullptr;
    std::map<QString, Command> commands_;
    QPointer<frmLogin> login_;
    QPointer<Frm摘要登録> descriptions_;
    QPointer<frm伝票検索> slipSearch_;
    QPointer<frm仕訳帳印刷> daybook_;
    QPointer<frmデータ読込> import_;
    QPointer<frm決算書問い合わせ> statements_;
    std::map<QString, QPointer<frm問い合わせ>> inquiries_;  // by mode
    QPointer<frm消費税> consumptionTax_;
    QPointer<frm消費税2> consumptionTaxV2_;
    int32_t 入力者No_ = 0;
    bool 起動時_ = false;
    bool 起動完了_ = false;
    bool 伝票起動中_ = false;
};
