/*
 * Runs the main menu strip: its pages of buttons, the F keys that press them, the commands behind
 * them and the opening of a company. pages() is the table from which the buttons, the key lookup
 * and the command map are made, and a click or key ends in run(), which tests the command's checks
 * before its action. The first activation loads the company and restores the look, then the login
 * decides: loginOut() either shows the menu with the operator's rights or goes back to
 * activated(), which quits or offers another company. Commands marked Ready wait for 起動完了_.
 */
#include "client/shell/frmMain.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QRect>
#include <QScopeGuard>

#include "client/balances/OpenBalanceScreen.h"
#include "client/context/COpenCompany.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_コード検索.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/departments/AccountListServices.h"
#include "client/descriptions/Frm摘要登録.h"
#include "client/import/ui/frmデータ読込.h"
#include "client/journal/I仕訳伝票画面.h"
#include "client/journal/frm仕訳帳印刷.h"
#include "client/journal/frm伝票検索.h"
#include "client/ledgerentry/ui/frm帳面入力.h"
#include "client/reports/frm帳面印刷.h"
#include "client/reports/frm帳面問い合わせ.h"
#include "client/reports/frm試算表問い合わせ.h"
#include "client/reports/frm預金推移表.h"
#include "client/reports/inquiry/frm問い合わせ.h"
#include "client/reports/inquiry/frm相手科目集計表.h"
#include "client/reports/statements/ui/frm決算書問い合わせ.h"
#include "client/reports/科目分類複写.h"
#include "client/shell/AccountScreens.h"
#include "client/shell/CommandButtons.h"
#include "client/shell/DepartmentTrees.h"
#include "client/shell/ICompanyScreens.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/MasterLists.h"
#include "client/shell/PayablesScreens.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/SlipWindows.h"
#include "client/shell/YearEndScreens.h"
#include "client/shell/frmLogin.h"
#include "client/shell/frmメモ.h"
#include "client/slips/ui/frm仕訳伝票.h"
#include "client/tax/ui/frm消費税.h"
#include "client/tax/ui/frm消費税2.h"
#include "client/templates/frm定時仕訳表.h"
#include "client/templates/frm自動仕訳伝票.h"
#include "client/templates/frm自動仕訳実行.h"
#include "client/templates/frm自動仕訳登録.h"
#include "client/version/MVersion適合.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommonDialogs.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/SSTab.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kHeight = 2925;
constexpr int kWidth = 15720;
constexpr int16_t kF1 = 112;
constexpr int16_t kF11 = 122;
constexpr int16_t kF12 = 123;
// Every page carries its own quit button under this one name; pages() does not list it, so
// fillPage(), defineCommands() and the key lookup each add it themselves.
const QString kQuit = QStringLiteral("cmd終了");

// Company information changes what the slip windows were opened with (departments, period, tax), so
// it waits until they are closed.
bool slipWindowOpen() {
    // A window that was never opened or is already closed is passed over. The first open one gives
    // the message and ends the search, so the user sees one message even with three slips open.
    for (const QPointer<frm仕訳伝票>& window : {gfrm入金伝票, gfrm出金伝票, gfrm振替伝票}) {
        if (!window || !window->isLoaded()) continue;
        forms::msgBox(u"伝票を閉じてください"_qs);
        return true;
    }
    return false;
}

// The buttons of each page, in F-key order (F1 first); an empty name leaves the key without a button.
struct Page {
    const char16_t* caption;
    std::vector<std::pair<QString, QString>> buttons;  // name, caption
};

// Built on the first call and kept, so references into it stay valid. The place in a page's list
// is the F key: the third entry answers F3. The key shown in a caption is plain text, so moving or
// inserting an entry means changing the captions after it too.
const std::vector<Page>& pages() {
    static const std::vector<Page> list = {
        {u"&1設定",
         {{u"cmd会社選択"_qs, u"会社選択 F1"_qs},
          {u"cmd接続"_qs, u"接続 F2"_qs},
          {u"cmd会社情報"_qs, u"会社情報 F3"_qs}}},
        {u"&2基本登録",
         {{u"cmd社員登録"_qs, u"オペレータ F1"_qs},
          {u"cmd勘定科目登録"_qs, u"勘定科目登録 F2"_qs},
          {u"cmd部門登録"_qs, u"部門登録 F3"_qs},
          {u"cmdグループ登録"_qs, u"グループ登録 F4"_qs},
          {u"cmd残高登録"_qs, u"残高登録 F5"_qs},
          {u"cmd摘要登録"_qs, u"摘要登録 F6"_qs},
          {u"cmd自動仕訳登録"_qs, u"自動仕訳登録 F7"_qs}}},
        {u"&3伝票入力",
         {{u"cmd振替伝票"_qs, u"振替伝票 F1"_qs},
          {u"cmd入金伝票"_qs, u"入金伝票 F2"_qs},
          {u"cmd出金伝票"_qs, u"出金伝票 F3"_qs},
          {u"cmd定時仕訳"_qs, u"定時仕訳 F4"_qs},
          {u"cmd定時仕訳一覧表"_qs, u"定時仕訳一覧表 F5"_qs},
          {u"cmd伝票検索"_qs, u"伝票検索 F6"_qs}}},
        {u"&4帳面",
         {{u"cmd仕訳帳印刷"_qs, u"仕訳帳印刷 F1"_qs},
          {u"cmd帳面"_qs, u"帳面 F2"_qs},
          {u"cmd帳面印刷"_qs, u"帳面印刷 F3"_qs},
          {u"cmd試算表"_qs, u"試算表 F4"_qs},
          {u"cmd決算書"_qs, u"決算書 F5"_qs},
          {u"cmd消費税"_qs, u"消費税 F6"_qs},
          {u"cmd消費税V2"_qs, u"消費税V2 F7"_qs}}},
        {u"&5分析",
         {{u"cmd推移表"_qs, u"推移表 F1"_qs},
          {u"cmd相手科目集計"_qs, u"相手科目集計 F2"_qs},
          {u"cmd預金推移表"_qs, u"預金推移表 F3"_qs},
          {u"cmd資料せん"_qs, u"資料せん F4"_qs}}},
        {u"&6支払業務",
         {{u"cmd支払方法"_qs, u"支払方法 F1"_qs},
          {u"cmd取引先登録"_qs, u"取引先登録 F2"_qs},
          {u"cmd費用登録"_qs, u"費用登録 F3"_qs},
          {u"cmd支払登録"_qs, u"支払登録 F4"_qs},
          {u"cmd費用事前登録"_qs, u"費用事前登録 F5"_qs},
          {u"cmd支払事前登録"_qs, u"支払事前登録 F6"_qs},
          {u"cmd支払設定"_qs, u"支払設定 F7"_qs}}},
        {u"&7特殊作業",
         {{u"cmd初期化"_qs, u"初期化 F1"_qs},
          {u"cmdデータ読込"_qs, u"データ読込 F2"_qs},
          {u"cmd年度繰越処理"_qs, u"年度繰越処理 F3"_qs},
          {u"cmd残高を繰越す"_qs, u"残高を繰越す F4"_qs},
          {u"cmd最適化"_qs, u"データベースの最適化 F5"_qs},
          {u"cmd変更ロック"_qs, u"変更ロック F6"_qs},
          {u"cmdバックアップ"_qs, u"バックアップ F7"_qs}}},
    };
    return list;
}

// Where a page's button stands (twips, in the design's page coordinates): the one at `index` in
// its row at 240 + 1680 × index, 1695 × 495 at top 420, but for the buttons the design placed on
// their own.
QRect buttonPlace(const QString& name, int index) {
    static const QHash<QString, QRect> own = {
        {u"cmd定時仕訳一覧表"_qs, {6960, 420, 2055, 495}}, {u"cmd伝票検索"_qs, {9000, 420, 1695, 495}},
        {u"cmd消費税V2"_qs, {8640, 420, 1575, 495}},       {u"cmd消費税"_qs, {10320, 540, 855, 375}},
        {u"cmd費用事前登録"_qs, {7080, 420, 1695, 495}},   {u"cmd支払事前登録"_qs, {8760, 420, 1695, 495}},
        {u"cmd支払設定"_qs, {10440, 420, 1695, 495}},      {u"cmd最適化"_qs, {6960, 420, 2295, 495}},
        {u"cmd変更ロック"_qs, {9240, 420, 1695, 495}},     {u"cmdバックアップ"_qs, {10920, 420, 1455, 495}},
    };
    // cmd会社情報, with index 2 and no place of its own, stands at left 240 + 1680 × 2 = 3600.
    return own.value(name, QRect(240 + 1680 * index, 420, 1695, 495));
}

// The caption of a button without its key ("会社選択 F1" -> "会社選択").
QString plainCaption(const QString& caption) {
    // The last blank is taken, so blanks inside a name survive. Text without a blank gives -1 and
    // comes back whole, as does text whose only blank is its first character.
    const int blank = caption.lastIndexOf(QLatin1Char(' '));
    return blank > 0 ? caption.left(blank) : caption;
}

void warn(const QString& text, const char* context) {
    forms::msgBox(text + QString::fromUtf8(context), forms::mb::Exclamation);
}

}  // namespace

frmMain::frmMain(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmMain"));
    setCaption(QStringLiteral("カイモ"));
    setMdiChild(true);
    // The strip keeps its size: its window has a title only, no minimise, maximise or close box.
    setSubWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setKeyPreview(true);
    setBackColor(0x00FFFFC0u);
    build();
    defineCommands();
    // The slip search and the journal list open their slip windows for the operator logged in.
    set仕訳伝票画面Maker([menu = QPointer<frmMain>(this)](const QString& caption, bool 連続検索) {
        // The maker can be called after this menu is gone; it then raises an error instead of
        // using a deleted form.
        if (!menu) throw vb::Error(vb::err::kObjectNotSet);
        return make仕訳伝票画面(caption, 連続検索, menu->slipOperator());
    });
}

void frmMain::build() {
    operatorFrame_ = new forms::Frame(this);
    operatorFrame_->setName(QStringLiteral("Frame入力者名"));
    operatorFrame_->setTitle(QStringLiteral("入力者名"));
    placeTwips(operatorFrame_, 120, 120, 2175, 735);
    operators_ = new forms::ComboBox(operatorFrame_, 2);
    operators_->setName(QStringLiteral("cmb入力者名"));
    operators_->setLocked(true);
    // The box shows who is logged in and stays locked. loadCompany() enables it and the tabs once
    // the company's lists are loaded; an opening that stops before that leaves both disabled.
    operators_->setEnabled(false);
    placeTwips(operators_, 120, 240, 1935, 300);
    // 15.75 points on the design's 96 dpi: 21 pixels, fitted to the labels' 25-pixel height.
    QFont labelFont = font();
    labelFont.setPixelSize(18);
    company_ = new forms::Label(this);
    company_->setName(QStringLiteral("Label会社名"));
    company_->setAlignment(Qt::AlignCenter);
    company_->setFrameShape(QFrame::Box);
    company_->setAutoFillBackground(true);
    company_->setFont(labelFont);
    placeTwips(company_, 2400, 240, 6615, 375);
    labelFont.setBold(true);
    period_ = new forms::Label(this);
    period_->setName(QStringLiteral("Label会計期間"));
    period_->setAlignment(Qt::AlignCenter);
    period_->setFrameShape(QFrame::Box);
    period_->setAutoFillBackground(true);
    period_->setFont(labelFont);
    placeTwips(period_, 9120, 240, 5535, 375);
    QFont noticeFont = font();
    noticeFont.setPixelSize(15);
    noticeFont.setBold(true);
    fileVersion_ = new forms::Label(this);
    fileVersion_->setName(QStringLiteral("LabelFileVersion"));
    fileVersion_->setFont(noticeFont);
    fileVersion_->setStyleSheet(QStringLiteral("color: #FF0000;"));
    fileVersion_->setVisible(false);
    placeTwips(fileVersion_, 2400, 645, 12255, 255);
    tabs_ = new forms::SSTab(this);
    tabs_->setName(QStringLiteral("SSTab1"));
    // The selected tab is kept per company with the control values.
    tabs_->setTag(QStringLiteral(";CTLNameSSTab;DTint;"));
    tabs_->setEnabled(false);
    // 300 twips for the row of tabs above a page 1095 high. fillPage() takes the same 300 off each
    // row button's top, so the two have to change together.
    placeTwips(tabs_, 0, 960, 15615, 1095 + 300);
    for (int page = 0; page < static_cast<int>(pages().size()); ++page)
        tabs_->addTab(new QWidget, QString::fromUtf16(pages()[page].caption));
    // A page's buttons are made when the page is first shown: most runs use a few pages only.
    fillPage(0);
    // Adding the first tab already made it current, before this connection was there, so the first
    // page is filled by hand and the later ones by this signal.
    QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) { fillPage(page); });
    memo_ = commandButton(this, QStringLiteral("cmdメモ"), QStringLiteral("メモ"));
    placeTwips(memo_, 14760, 120, 735, 495);
    memo_->Click.connect([this] { run(QStringLiteral("cmdメモ")); });
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mnuMyPopup"));
    QAction* colour = popup_->addAction(QStringLiteral("色の設定"));
    colour->setObjectName(QStringLiteral("mnu色の設定"));
    QObject::connect(colour, &QAction::triggered, this, [this] { chooseColour(); });
}

void frmMain::fillPage(int page) {
    if (page < 0 || page >= static_cast<int>(pages().size())) return;
    QWidget* sheet = tabs_->QTabWidget::widget(page);
    // The buttons themselves mark a page as filled. Each page gets at least its quit button, so
    // this works for a page of any length, and coming back to a page does not make its buttons
    // twice.
    if (!sheet->findChildren<garvent::ControlCmdButton*>().isEmpty()) return;
    const auto& buttons = pages()[page].buttons;
    for (size_t k = 0; k < buttons.size(); ++k) {
        const QString name = buttons[k].first;
        auto* button = commandButton(sheet, name, buttons[k].second);
        const QRect place = buttonPlace(name, static_cast<int>(k));
        // The page's widget starts below the tabs, which take the first 300 twips of the design's page.
        placeTwips(button, place.x(), place.y() - 300, place.width(), place.height());
        // Its place in buttonPlace() is 855 by 375 twips, about half the width of a row button, so
        // the caption needs the smaller font.
        if (name == u"cmd消費税") {
            QFont small = button->Font();
            small.setPixelSize(9);
            button->Font(small);
        }
        button->Click.connect([this, name] { run(name); });
        button->show();
    }
    auto* quitButton = commandButton(sheet, kQuit, QStringLiteral("終了 F12"));
    quitButton->setIndex(static_cast<int16_t>(page));
    // This top is already counted from the page's own edge: 120 is the same height as a row
    // button's 420 less 300.
    placeTwips(quitButton, 14280, 120, 1215, 495);
    quitButton->Click.connect([this] { run(kQuit); });
    quitButton->show();
}

QString frmMain::氏名() const { return operators_->currentText(); }

// The operator as the slip screens see it; the change-lock release checks the typed password
// against the operator's stored one.
SlipOperator frmMain::slipOperator() {
    // The ID, name and rights are taken as they stand now, while the two functions work when
    // called: a month lock changed later is seen through monthLocks by a slip window already open.
    SlipOperator op;
    op.id = 入力者ID();
    op.name = 氏名();
    op.入力権限 = 入力者権限入力_;
    op.管理権限 = 入力者権限管理_;
    op.passwordMatches = [this](const QString& typed) {
        const std::optional<int32_t> id = business_.verify(氏名(), typed);
        return id && *id == 入力者ID();
    };
    op.monthLocks = [] { return g月ロック; };
    return op;
}

// Fills commands_ in layers, and the order matters. First each command of pages() gets no checks
// and the not-built message, then the loops set the checks, then the real actions come in. An
// assignment to .action keeps the checks set before it, while one in braces replaces checks and
// action together, so it has to name all its checks itself. A button added to pages() shows the
// message until it is given an action here.
void frmMain::defineCommands() {
    // Every command of the pages; a screen that is not built yet says so.
    for (const Page& page : pages())
        for (const auto& [name, caption] : page.buttons) {
            const QString plain = plainCaption(caption);
            commands_[name] = {0, [plain] { showNotBuilt(plain); }};
        }
    const int admin = Admin;
    for (const char16_t* name :
         {u"cmd勘定科目登録", u"cmd部門登録", u"cmdグループ登録", u"cmd支払設定", u"cmd初期化",
          u"cmd年度繰越処理", u"cmd残高を繰越す", u"cmd最適化", u"cmdバックアップ"})
        commands_[QString::fromUtf16(name)].checks = admin;
    for (const char16_t* name : {u"cmd帳面", u"cmd帳面印刷", u"cmd試算表", u"cmd決算書", u"cmd消費税",
                                 u"cmd消費税V2", u"cmd推移表", u"cmd相手科目集計", u"cmd預金推移表"})
        commands_[QString::fromUtf16(name)].checks = Docs;
    for (const char16_t* name :
         {u"cmd残高登録", u"cmd自動仕訳登録", u"cmd伝票検索", u"cmd仕訳帳印刷", u"cmd資料せん",
          u"cmd取引先登録", u"cmdデータ読込", u"cmd振替伝票", u"cmd入金伝票", u"cmd出金伝票"})
        commands_[QString::fromUtf16(name)].checks |= Ready;
    commands_[QStringLiteral("cmd初期化")].checks |= Ready;
    commands_[QStringLiteral("cmdバックアップ")].checks |= Ready;
    commands_[QStringLiteral("cmd勘定科目登録")].checks |= Ready;
    // cmd最適化 ends with Admin | Idle, and the next line takes cmdデータ読込 from Ready to Ready | Idle.
    commands_[QStringLiteral("cmd最適化")].checks |= Idle;
    commands_[QStringLiteral("cmdデータ読込")].checks |= Idle;
    commands_[QStringLiteral("cmdデータ読込")].action = [this] { openImport(); };
    commands_[QStringLiteral("cmd決算書")].action = [this] { openStatements(); };
    commands_[QStringLiteral("cmd推移表")].action = [this] { openInquiry(frm問い合わせ::k推移表); };
    commands_[QStringLiteral("cmd相手科目集計")].action = [this] { openInquiry(frm問い合わせ::k相手科目); };
    commands_[QStringLiteral("cmd消費税")].action = [this] { openConsumptionTax(); };
    commands_[QStringLiteral("cmd消費税V2")].action = [this] { openConsumptionTaxV2(); };
    commands_[QStringLiteral("cmd試算表")].action = [] { open試算表問い合わせ(); };
    commands_[QStringLiteral("cmd帳面")].action = [] { open帳面問い合わせ(); };
    commands_[QStringLiteral("cmd預金推移表")].action = [] { open預金推移表(); };
    commands_[QStringLiteral("cmd帳面印刷")].action = [] { open帳面印刷(); };
    set帳面入力Hook(
        [self = QPointer<frmMain>(this)](const 帳面入力の帳面& ledger, std::function<void()> closed) {
            // The hook can be called after the menu has gone. False tells the caller that no entry
            // screen opened, and its closed callback is then not connected.
            if (!self) return false;
            frm帳面入力* screen = open帳面入力(ledger, self->slipOperator());
            if (screen) screen->Out.connect(std::move(closed));
            return screen != nullptr;
        });

    const std::pair<const char16_t*, int16_t> slips[] = {
        {u"cmd入金伝票", 1}, {u"cmd出金伝票", 2}, {u"cmd振替伝票", 3}};
    for (const auto& [name, type] : slips)
        commands_[QString::fromUtf16(name)].action = [this, type] { openSlipWindow(type); };
    commands_[QStringLiteral("cmd会社選択")] = {Idle, [this] { openCompanyChoice(); }};
    // Changing the data source under open screens would leave them on the old data.
    commands_[QStringLiteral("cmd接続")] = {Admin | Idle, [this] {
                                                // The menu goes first and stores its look as it
                                                // unloads; after that the action works through the
                                                // frame's static instance and touches no member of
                                                // this form.
                                                unload();
                                                if (auto* frame = MDIMain_Kaimo::instance())
                                                    frame->showDataSourceDialog();
                                            }};
    // The slip windows are checked before the other screens: their message is the one that says what to
    // close.
    commands_[QStringLiteral("cmd会社情報")] = {Admin, [this] {
                                                    if (slipWindowOpen() || !passes(Idle)) return;
                                                    companyScreens().openCompanyInformation();
                                                }};
    // The commands are defined in the constructor, before anyone is logged in here, so the lambdas
    // capture the form and read the right when the command runs.
    commands_[QStringLiteral("cmd社員登録")] = {Admin | Ready,
                                                [this] { companyScreens().openOperators(入力者権限管理_); }};
    commands_[QStringLiteral("cmd変更ロック")] = {Admin, [] { companyScreens().openMonthLocks(); }};
    commands_[QStringLiteral("cmd勘定科目登録")].action = [this] { openAccountScreen(入力者権限管理_); };
    commands_[QStringLiteral("cmd摘要登録")] = {0, [this] { openDescriptions(); }};
    commands_[QStringLiteral("cmd伝票検索")].action = [this] { openSlipSearch(); };
    commands_[QStringLiteral("cmd自動仕訳登録")].action = [this] { open自動仕訳登録(slipOperator()); };
    commands_[QStringLiteral("cmd定時仕訳")].action = [this] { open定時仕訳(slipOperator()); };
    commands_[QStringLiteral("cmd定時仕訳一覧表")].action = [] { open定時仕訳表(show検索中伝票); };
    commands_[QStringLiteral("cmd仕訳帳印刷")].action = [this] { openDaybook(); };
    commands_[QStringLiteral("cmdメモ")] = {0, [] { showMemo(); }};
    commands_[QStringLiteral("cmd取引先登録")].action = [] { openSupplierScreen(); };
    commands_[QStringLiteral("cmd支払方法")].action = [] { openPaymentMethodScreen(); };
    commands_[QStringLiteral("cmd資料せん")].action = [] { openSupplierStatement(); };
    commands_[QStringLiteral("cmd支払設定")].action = [] { openPayablesSettings(); };
    const std::pair<const char16_t*, const char16_t*> transactions[] = {
        {u"cmd費用登録", u"費用"},
        {u"cmd支払登録", u"支払"},
        {u"cmd費用事前登録", u"費用事前登録"},
        {u"cmd支払事前登録", u"支払事前登録"}};
    for (const auto& [name, mode] : transactions)
        commands_[QString::fromUtf16(name)].action = [this, mode] {
            openTransactionScreen(QString::fromUtf16(mode), 入力者ID(),
                                  入力者権限入力_ != 0 || 入力者権限管理_ != 0);
        };
    commands_[QStringLiteral("cmd残高登録")].action = [this] {
        open残高登録(入力者権限入力_, 入力者権限管理_, g部門一覧,
                     [](bool 無部門) { open科目一覧(無部門, g部門一覧); });
    };
    commands_[QStringLiteral("cmd部門登録")] = {Admin | Ready, [this] { openDepartmentTree(business_); }};
    commands_[QStringLiteral("cmdグループ登録")] = {Admin | Ready, [] { openGroupTree(); }};
    commands_[QStringLiteral("cmd年度繰越処理")].action = [] { openYearEndScreen(); };
    commands_[QStringLiteral("cmd残高を繰越す")].action = [] { openCarryScreen(); };
    commands_[QStringLiteral("cmd初期化")].action = [] { openClearingScreen(); };
    commands_[QStringLiteral("cmdバックアップ")].action = [] { openBackupScreen(); };
    commands_[QStringLiteral("cmd最適化")].action = [] { openCompactionScreen(); };
    // No checks here: 終了() makes its own, because quitting has to work after an abandoned login,
    // when Ready may not hold.
    commands_[kQuit] = {0, [this] { 終了(); }};
}

// Tests the bits in a fixed order and stops at the first that fails, so one press gives one
// message at most. With Admin | Ready and no administration right, the user sees the rights
// message and Ready is not looked at. An unfinished start gives no message, just the focus on the
// operator box.
bool frmMain::passes(int checks) {
    if ((checks & Admin) && 入力者権限管理_ == 0) {
        forms::msgBox(QStringLiteral("権限がありません"));
        return false;
    }
    if ((checks & Docs) && 入力者権限資料_ == 0) {
        forms::msgBox(QStringLiteral("権限がありません"));
        return false;
    }
    if ((checks & Ready) && !起動完了_) {
        sfFocus(operators_);
        return false;
    }
    if ((checks & Idle) && otherScreenVisible()) {
        forms::msgBox(QStringLiteral("すべての作業を終えて下さい"));
        return false;
    }
    return true;
}

void frmMain::run(const QString& name) {
    const auto found = commands_.find(name);
    if (found == commands_.end()) return;
    // Both the checks and the action run inside the try, so a vb::Error from either ends as a
    // message. The pointer is reset first, since an action may have failed while showing the
    // hourglass.
    try {
        if (passes(found->second.checks)) found->second.action();
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description());
    }
}

bool frmMain::otherScreenVisible() const {
    QMdiArea* workspace = forms::mdiWorkspace();
    if (!workspace) return false;
    // Hidden windows do not count, nor does the menu itself, or Idle could not hold while the menu
    // is in view.
    for (QMdiSubWindow* sub : workspace->subWindowList())
        if (sub->isVisible() && sub->widget() != this) return true;
    return false;
}

// The answer has three forms: Null for a key outside F1 to F12, which the caller leaves alone;
// Empty for an F key without a button on this page; otherwise the button's name. F3 is 114, so k
// is 114 - 112 = 2, which on the first page is cmd会社情報; F4 gives 3, past its three buttons, hence
// Empty. F12 is answered before the page is looked at.
vb::Variant frmMain::dfFキーボタン名(int16_t keyCode) const {
    if (keyCode == kF12) return vb::Variant(kQuit);
    if (keyCode < kF1 || keyCode > kF11) return vb::Variant::null();
    const int page = tabs_->currentIndex();
    const int k = keyCode - kF1;
    if (page < 0 || page >= static_cast<int>(pages().size())) return vb::Variant();
    const auto& buttons = pages()[page].buttons;
    if (k >= static_cast<int>(buttons.size())) return vb::Variant();
    return vb::Variant(buttons[k].first);
}

garvent::ControlCmdButton* frmMain::pageButton(const QString& name) const {
    // The current page alone is searched, since the quit buttons of all pages share one name.
    QWidget* sheet = tabs_->currentWidget();
    if (!sheet) return nullptr;
    for (auto* button : sheet->findChildren<garvent::ControlCmdButton*>())
        if (button->name() == name) return button;
    return nullptr;
}

void frmMain::formKeyDown(int16_t& keyCode, int16_t& shift) {
    const vb::Variant answer = dfFキーボタン名(keyCode);
    if (answer.isNull()) return;
    // Zeroing the code uses the key up, also when no button answers it, so that the focused
    // control does not act on it too.
    keyCode = 0;
    if (answer.isEmpty()) return;
    garvent::ControlCmdButton* button = pageButton(vb::CStr(answer));
    if (!button || !button->Enabled()) return;
    // The command runs as a click would; the focus stays on the operator box, so the same key works again.
    if (operators_->isEnabled()) sfFocus(operators_);
    run(button->name());
}

void frmMain::formResize() {
    // Setting a size brings a further resize; comparing first lets that second call end without
    // setting anything.
    if (heightTwips() != kHeight) setHeight(kHeight);
    if (widthTwips() != kWidth) setWidth(kWidth);
}

void frmMain::queryUnload(int16_t& cancel, int16_t unloadMode) {
    // Closing by the window's own control is refused; the menu goes away through unload(), as the
    // company choice and the data source command do it.
    if (unloadMode == forms::unloadmode::ControlMenu) cancel = 1;
}

// The selected tab, and the place and colour of the menu, as this company last had them.
void frmMain::restoreLook() {
    sfSetForm値(this);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty()) {
        warn(placed, " | Form_Load Business.sfSetDBPathの呼び出しでエラー");
        return;
    }
    // The stored colour has reached the form by now; applyColour() carries it on to the operator
    // frame and the pages.
    applyColour(backColor());
}

void frmMain::formUnload(int16_t&) {
    // Place and values are saved independently: a failure of the first is shown and the second is
    // still tried, and neither keeps the menu from closing.
    const QString placed = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips(),
                                          vb::Variant(static_cast<int32_t>(backColor())));
    if (!placed.isEmpty()) warn(placed, " | Form_Unload sfSaveForm位置の呼び出しでエラー");
    const QString values = sfSaveForm値(this);
    if (!values.isEmpty()) warn(values, " | Form_Unload sfSaveForm値の呼び出しでエラー");
}

// A right click on the menu's own surface (not on a control) offers the colour choice.
void frmMain::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && !childAt(event->position().toPoint())) {
        popup_->popup(event->globalPosition().toPoint());
        return;
    }
    forms::Form::mouseReleaseEvent(event);
}

void frmMain::chooseColour() {
    uint32_t colour = backColor();
    if (forms::chooseColor(colour)) applyColour(colour);
}

void frmMain::applyColour(uint32_t colour) {
    setBackColor(colour);
    const vb::Variant ole(static_cast<int32_t>(colour));
    operatorFrame_->setMember(QStringLiteral("BackColor"), ole);
    tabs_->setMember(QStringLiteral("BackColor"), ole);
    // Pages not shown yet are coloured as well, since their sheets exist from build() on and only
    // their buttons come later.
    for (int page = 0; page < tabs_->count(); ++page) {
        QWidget* sheet = tabs_->QTabWidget::widget(page);
        QPalette palette = sheet->palette();
        palette.setColor(QPalette::Window, forms::oleToQColor(colour));
        sheet->setPalette(palette);
        sheet->setAutoFillBackground(true);
    }
}

void frmMain::決算期() {
    company_->setText(g会社.会社名 + QStringLiteral("  第") + QString::number(g会社.決算期) +
                      QStringLiteral("期"));
}

void frmMain::会計期間() {
    const auto shortDate = [](const vb::Variant& date) {
        return vb::Format(date, QStringLiteral("yyyy/mm/dd"));
    };
    period_->setText(shortDate(g会社.会計期間開始日) + QStringLiteral(" ～ ") +
                     shortDate(g会社.会計期間終了日));
}

void frmMain::activated() {
    // Runs on activation and again from loginOut(). Ready is taken back first and given again at
    // the end, so a later activation that leaves early, to quit or to choose another company,
    // keeps the Ready commands blocked.
    起動完了_ = false;
    if (!起動時_) {
        firstActivation();
        return;
    }
    // gLoginCancel and gLoginOtherData are not reset once set, so each counts only while no login
    // has succeeded: a later gLoginOK outranks them.
    if (gLoginCancel && !gLoginOK) {
        quit();
        return;
    }
    if (gLoginOtherData && !gLoginOK) {
        openCompanyChoice();
        return;
    }
    起動完了_ = true;
}

void frmMain::firstActivation() {
    // Set before the loading, whose message boxes can bring another activation; that one must not
    // start the loading again.
    起動時_ = true;
    forms::setMousePointer(forms::pointer::Hourglass);
    const bool loaded = loadCompany();
    forms::setMousePointer(forms::pointer::Default);
    if (!loaded) return;
    restoreLook();
    startLogin();
}

// The company's record, version, settings and lists; false (after its message) when the opening stops.
bool frmMain::loadCompany() {
    business_.sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
    // The steps checked here return an error text, empty when all went well. The first text stops
    // the opening: it is shown with the step's name, and the caller goes on to neither look nor
    // login.
    const QString operators = business_.sf入力者名表示();
    if (!operators.isEmpty()) {
        warn(operators, " | Form_Load Business.sf入力者名表示");
        return false;
    }
    business_.dfInspect_仕訳伝票数();
    business_.sf非表示科目の設定();
    QString result = sfSetUDT();
    if (!result.isEmpty()) {
        warn(result, " | Form_Activate Business.sfSetUDT");
        return false;
    }
    // A file newer than this program, or one whose upgrade failed, is not opened.
    result = sfSetUDT_FileVersion(openCompany());
    if (!result.isEmpty()) {
        warn(result, " | Form_Activate Business.sfSetUDT_FileVersion");
        return false;
    }
    fileVersion_->setVisible(false);
    if (!sfVersion適合(openCompany()).isEmpty()) {
        forms::msgBox(QStringLiteral("バージョン適合ミス"));
        return false;
    }
    result = sfSetUDT_2();
    if (!result.isEmpty()) {
        warn(result, " | Form_Activate Business.sfSetUDT_2");
        return false;
    }
    result = business_.sfGetForm情報();
    if (!result.isEmpty()) {
        warn(result, " | Form_Activate Business.sfGetForm情報");
        return false;
    }
    // Each loader is paired with the text that names it in a failure. They run in this order, and
    // the department test after the loop needs the department list loaded.
    const std::pair<QString (*)(), const char*> lists[] = {
        {sfSet科目分類, " | Form_Activate Business.sfSet科目分類"},
        {sf科目分類の複写, " | Form_Activate sf科目分類の複写"},
        {sfSet税区分, " | Form_Activate Business.sfSet税区分"},
        {sfSet主科目, " | Form_Activate Business.sfSet主科目"},
        {sfSet部門, " | Form_Activate Business.sfSet部門"},
    };
    for (const auto& [load, context] : lists) {
        result = load();
        if (!result.isEmpty()) {
            warn(result, context);
            return false;
        }
    }
    // Departments are in use when one entry is a department rather than a group folder.
    g会社.実際部門設定 = false;
    // Collections count from 1. With entries whose グループ is 1, 1 and 0 the flag becomes true at the
    // third; folders alone leave it at the false set above, which clears an earlier company's
    // answer.
    if (g部門一覧)
        for (int i = 1; i <= g部門一覧->count(); ++i)
            if (const auto d = g部門一覧->item(i).objectAs<C部門データタイプ>(); d && d->グループ == 0)
                g会社.実際部門設定 = true;
    決算期();
    会計期間();
    operators_->setEnabled(true);
    tabs_->setEnabled(true);
    g入力期間開始日 = g会社.会計期間開始日;
    g入力期間終了日 = g会社.会計期間終了日;
    result = sfSetCol();
    if (!result.isEmpty()) {
        forms::msgBox(
            result + QStringLiteral(" | ") +
            dfSemCreate(QStringLiteral("FormControlInit "), -1, QStringLiteral("sfGetCol Err"), QString()));
        return false;
    }
    Set月ロック();
    // The ledger's balance references of an earlier company go; an empty table is not written.
    if (gLocalConnection &&
        !gLocalConnection->execute(QStringLiteral("SELECT TOP 1 * FROM T_残高参照;"))->eof())
        gLocalConnection->execute(QStringLiteral("DELETE T_残高参照.* FROM T_残高参照;"));
    // The list is emptied first, since another opening may have filled it. The ID kept with each
    // name is what selectOperator() looks for.
    operators_->clear();
    for (const auto& op : business_.operators()) {
        operators_->addItem(op.氏名);
        operators_->setItemData(operators_->count() - 1, op.ID);
    }
    return true;
}

void frmMain::startLogin() {
    // A login carries over only when this company's operators verified it: a name taken without an
    // operator list (the frame's own login) grants no rights here.
    const bool verifiedHere =
        gLoginOK && g入力者会社 == gDataBase.M_MDB_Dir_Kaimo && business_.operatorById(g入力者ID) != nullptr;
    if (verifiedHere) {
        // No dialog follows on this path, so Ready is given here rather than after the login form
        // is shown.
        起動完了_ = true;
        enterLoggedIn();
        return;
    }
    // Without operators no login could succeed, since the dialog checks names against business_;
    // so the user picks another data file or ends the program.
    if (business_.operators().empty()) {
        forms::msgBox(QStringLiteral("不正なデータベースです(社員登録がありません)"));
        if (forms::msgBox(QStringLiteral("他のデータベースを選択しますか"), forms::mb::YesNo) ==
            forms::answer::Yes)
            openCompanyChoice();
        else
            quit();
        return;
    }
    login_ = new frmLogin;
    login_->setDestroyOnUnload(true);
    // The operators go in before the form is shown, as its first activation already asks whether
    // the remembered name needs a password.
    login_->setOperators(&business_);
    frmLogin* login = login_;
    login_->Out.connect([this, login](bool& accepted) {
        // Out is raised while the login form unloads. Its ID is read now, through the captured
        // pointer, because login_ is let go here and the form then destroys itself; loginOut()
        // comes last, since enterLoggedIn() selects the operator by g入力者ID.
        g入力者ID = login->loggedInId();
        // The data file's path is kept with an accepted login, so startLogin() can tell later
        // whether the login was made in this company.
        g入力者会社 = accepted ? gDataBase.M_MDB_Dir_Kaimo : QString();
        login_ = nullptr;
        loginOut(accepted);
    });
    login_->showForm();
    起動完了_ = true;
}

void frmMain::loginOut(bool accepted) {
    // A failed login goes back to activated(), where the flags left by the dialog lead to quitting
    // or to the company choice.
    if (!gLoginOK) {
        activated();
        return;
    }
    enterLoggedIn();
}

// The operator is logged in to this company, by the login just made or by the one carried over
// from an earlier opening of it (a company opened again through the company choice): the menu
// shows with that operator's rights, and the memo opens by itself when the company asks for it.
void frmMain::enterLoggedIn() {
    showForm();  // where restoreLook put it
    selectOperator(g入力者ID);
    if (dfGetメモ表示()) showMemo();
    makeSlipWindowAhead();
}

void frmMain::selectOperator(int32_t id) {
    for (int i = 0; i < operators_->count(); ++i)
        if (operators_->itemData(i) == id) operators_->setCurrentIndex(i);
    const CBMain::Operator* op = business_.operatorById(id);
    // An ID that is not on the list gives 0 for the number and all three rights, so passes() then
    // refuses the Admin and Docs commands.
    入力者No_ = op ? op->ID : 0;
    入力者権限入力_ = op ? op->権限入力 : 0;
    入力者権限資料_ = op ? op->権限資料 : 0;
    入力者権限管理_ = op ? op->権限管理 : 0;
}

void frmMain::Set月ロック() {
    vb::CollectionPtr rows;
    const QString read = sfCreateCollectionBySQL(QStringLiteral("SELECT T_月ロック.* FROM T_月ロック;"),
                                                 gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo,
                                                 QString(), rows, gDBPassword);
    if (!read.isEmpty()) {
        forms::msgBox(read + QStringLiteral(" | ") +
                      dfSemCreate(QStringLiteral("FormControlInit "), -1,
                                  QStringLiteral("sfCreateCollectionBySQL Err"), QString()) +
                      QStringLiteral("  in  Set月ロック"));
        return;
    }
    if (!rows || rows->count() == 0) return;
    // Columns are taken by position in the order of g月ロック: 0 is 期首, 4 is month 4, 13 is 決算月 and 14
    // is 中間決算月. The SELECT asks for T_月ロック.*, so the table's own column order has to match.
    const vb::Array& first = rows->item(1).asArray();
    for (int i = 0; i < 15; ++i) g月ロック[i] = vb::CInt(first(i));
}

void frmMain::openCompanyChoice() {
    // The menu is unloaded first, so that formUnload() stores its look while this company is still
    // the open one.
    unload();
    companyScreens().openCompanyChoice();
}

// One shared description screen; it is made anew after it has been closed.
void frmMain::openDescriptions() {
    if (!descriptions_) {
        // The rights are handed over when the screen is made; showing it again does not pass them
        // anew.
        descriptions_ = new Frm摘要登録(入力者権限入力_, 入力者権限管理_);
        descriptions_->setMdiChild(true);
        descriptions_->setDestroyOnUnload(true);
        // Closing releases the screen: the next command makes a fresh one.
        descriptions_->Out.connect([menu = QPointer<frmMain>(this)] {
            if (menu) menu->descriptions_ = nullptr;
        });
    }
    descriptions_->showForm();
}

// A slip window's load can show messages, and a slip key pressed meanwhile must not open a second one.
void frmMain::openSlipWindow(int16_t 伝票タイプ) {
    if (伝票起動中_) return;
    伝票起動中_ = true;
    // The guard also clears the flag when the opening throws a vb::Error, which run() turns into a
    // message; otherwise the slip commands would stay dead for the rest of the menu's life.
    const auto done = qScopeGuard([this] { 伝票起動中_ = false; });
    open仕訳伝票(伝票タイプ, slipOperator(), new自動仕訳実行);
}

// The slip search exists once: a second press shows the same screen; after it has closed the next
// press makes a new one.
void frmMain::openSlipSearch() {
    // A closed screen may still wait for its deletion.
    if (!slipSearch_ || !slipSearch_->isLoaded()) {
        slipSearch_ = new frm伝票検索;
        slipSearch_->setMdiChild(true);
        slipSearch_->setDestroyOnUnload(true);
    }
    slipSearch_->showForm();
}

// The financial-statements screen likewise exists once.
void frmMain::openStatements() {
    if (!statements_ || !statements_->isLoaded()) {
        statements_ = new frm決算書問い合わせ;
        statements_->setDestroyOnUnload(true);
    }
    statements_->showForm();
}

// The inquiry screen exists once per mode; its 諸口伝票 slips open in the continuous-search slip
// screen, which an open one shows again on the new slips.
void frmMain::openInquiry(const QString& mode) {
    // The reference points into the map, so a new screen is stored under its mode; a mode asked
    // for the first time gets an empty entry here.
    QPointer<frm問い合わせ>& screen = inquiries_[mode];
    if (!screen || !screen->isLoaded()) {
        screen = new frm問い合わせ;
        screen->setDestroyOnUnload(true);
        screen->キャプション(mode);
        frm相手科目集計表::set伝票画面Opener([] {
            // form() is null once the continuous-search window has closed, so the slips go to that
            // window while it is open and to a new one otherwise. An open window is raised and
            // then told to reload, since it still shows the slips found before.
            forms::Form* open = gfrm伝票連続検索中 ? gfrm伝票連続検索中->form() : nullptr;
            if (open && open->isLoaded()) {
                open->show();
                open->activateWindow();
                gfrm伝票連続検索中->連続検索再読込();
            } else {
                gfrm伝票連続検索中 = new仕訳伝票画面(df連続検索中Caption(), true);
            }
        });
    }
    screen->showForm();
}

// The consumption-tax screen exists once; closing it releases it.
void frmMain::openConsumptionTax() {
    if (!consumptionTax_ || !consumptionTax_->isLoaded()) {
        consumptionTax_ = new frm消費税;
        consumptionTax_->setDestroyOnUnload(true);
        consumptionTax_->setMdiChild(true);
    }
    consumptionTax_->showForm();
}

// The mixed-rate consumption-tax screen likewise.
void frmMain::openConsumptionTaxV2() {
    if (!consumptionTaxV2_ || !consumptionTaxV2_->isLoaded()) {
        consumptionTaxV2_ = new frm消費税2;
        consumptionTaxV2_->setDestroyOnUnload(true);
        consumptionTaxV2_->setMdiChild(true);
    }
    consumptionTaxV2_->showForm();
}

// The journal daybook likewise exists once.
// The import needs the departments when the company keeps them; one window at a time.
void frmMain::openImport() {
    // A null list counts as empty, so a company set to use departments cannot import before it has
    // one.
    if (g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(
            QStringLiteral("部門ありの設定ですが、部門が登録されていません。部門を登録して下さい。"),
            forms::mb::OKOnly);
        return;
    }
    if (!import_ || !import_->isLoaded()) {
        import_ = new frmデータ読込({入力者権限入力_ != 0, 入力者権限管理_ != 0, 入力者No_, g月ロック});
        import_->setMdiChild(true);
        import_->setDestroyOnUnload(true);
    }
    import_->showForm();
}

void frmMain::openDaybook() {
    if (!daybook_ || !daybook_->isLoaded()) {
        daybook_ = new frm仕訳帳印刷;
        daybook_->setMdiChild(true);
        daybook_->setDestroyOnUnload(true);
    }
    daybook_->showForm();
}

void frmMain::quit() {
    // Ending is left to the endProgram callback; while none is set, the call does nothing.
    if (endProgram) endProgram();
}

void frmMain::終了() {
    // An abandoned login is let out first, before the tests for a finished start and for open
    // screens, which it might not pass.
    if (gLoginCancel) {
        quit();
        return;
    }
    if (!起動完了_) {
        sfFocus(operators_);
        return;
    }
    if (otherScreenVisible()) {
        forms::msgBox(QStringLiteral("すべての作業を終えて下さい"));
        return;
    }
    quit();
}
