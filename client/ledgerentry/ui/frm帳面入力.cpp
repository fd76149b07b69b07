/*
 * Runs the ledger-entry window, which shows one account's header above a repeater of rows and
 * leaves the row work to CB帳面入力. open帳面入力 sets the properties, and setting the balance loads the
 * form, where formLoad creates the business object and the two dialogs. The first activation then
 * looks the account up, hands it to the business object, binds the rows and computes the balances,
 * so the account must be set before the form is shown. Row events reach the business object
 * through a relay connected in rowsLoaded. It opens the dialogs through this form, and their
 * answers return to searchEnded and descriptionChosen. The relay's handlers refer to the business
 * object, so they are disconnected before it is destroyed.
 */
#include "client/ledgerentry/ui/frm帳面入力.h"

#include <QApplication>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frm検索.h"
#include "client/descriptions/Frm摘要登録.h"
#include "client/descriptions/frm摘要選択.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "rows/DR帳面入力.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/Twips.h"
#include "runtime/jet/Database.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

// The pointer becomes null by itself when the screen is deleted. An unloaded screen may still
// exist for a while, which is why open帳面入力 also asks isLoaded.
QPointer<frm帳面入力> gfrm帳面入力;

namespace {

constexpr int kWidth = 13080;
// The text with which sfLoad帳面入力 reports a ledger without rows. formLoad compares it exactly and
// lets it pass, because the first activation adds a row to an empty ledger.
const QString kEmpty = QStringLiteral("Recordset is Empty");

void restorePointer() { forms::setMousePointer(forms::pointer::Default); }

void warn(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

}  // namespace

// The account's attributes that the header shows and the business class receives.
struct frm帳面入力::Account {
    // FormControlInit fills this and handOver copies it on, so it lives only during the first
    // activation. `department` stays empty without departments, and `sub` stays empty for an
    // account that has no sub-accounts.
    QString department, main, sub;
    vb::Variant debitCategory, debitCategoryName, debitRate;
    vb::Variant creditCategory, creditCategoryName, creditRate;
    int16_t treatment = 0, rounding = 0;
    QString treatmentName, roundingName;
    QString sign;
};

// Lets the business object open the search dialog through the interface it knows. It keeps only a
// reference, so the dialog must outlive it. The form declares search_ before searchAdapter_, which
// destroys them in the right order.
class frm帳面入力::SearchAdapter : public I検索Dialog {
public:
    explicit SearchAdapter(frm検索& dialog) : dialog_(dialog) {}
    void show(int16_t nameIME, int16_t focusSet, const vb::CollectionPtr& list,
              const QString& target) override {
        // The list and the target are set before the dialog is shown, because the target is what
        // searchEnded uses to route the answer.
        dialog_.setNameIME(nameIME);
        dialog_.setFocusSet(focusSet);
        dialog_.setColList(list);
        dialog_.set検索対象(target);
        dialog_.showForm();
    }

private:
    frm検索& dialog_;
};

// ---- Opening ------------------------------------------------------------------------------------

frm帳面入力* open帳面入力(const 帳面入力の帳面& ledger, const SlipOperator& op) {
    // An earlier screen is closed first, so its unload runs before the new screen writes to the
    // row settings, which both share through CDRCTSetCol.
    if (gfrm帳面入力 && gfrm帳面入力->isLoaded()) gfrm帳面入力->unload();
    auto* screen = new frm帳面入力(op);
    // The screen is destroyed when it unloads, so the returned pointer is not the caller's to
    // delete and may dangle after closing. gfrm帳面入力 does not.
    screen->setDestroyOnUnload(true);
    gfrm帳面入力 = screen;
    // The row settings outlive a screen. Setting Null here removes the department and sub-account
    // of the previous ledger, and the conditional calls below replace them only where the new
    // ledger has them.
    screen->部門の順番(vb::Variant::null());
    screen->副科目のコード(vb::Variant::null());
    // Setting the balance also loads the form, so the check on the next line sees the outcome of
    // the load. The real balance follows at the end.
    screen->繰越残高(vb::Currency());
    if (!screen->isLoaded()) return nullptr;
    screen->開始日(ledger.開始日);
    if (g会社.部門設定 == 1) screen->部門の順番(ledger.部門の順番);
    screen->主科目の順番(ledger.主科目の順番);
    screen->現金(ledger.現金);
    if (!ledger.副科目のコード.isNull()) screen->副科目のコード(ledger.副科目のコード);
    screen->繰越残高(vb::CCur(ledger.繰越残高));
    // Shown last, because the first activation reads the properties set above.
    screen->showForm();
    return screen;
}

frm帳面入力::frm帳面入力(SlipOperator op, QWidget* parent) : forms::Form(parent), operator_(std::move(op)) {
    setName(QStringLiteral("frm帳面入力"));
    setCaption(QStringLiteral("帳面入力"));
    setMdiChild(true);
    // Key preview lets formKeyDown see Tab before the focused field handles it.
    setKeyPreview(true);
    build();
}

// The members still exist while this body runs. Disconnecting the relay and detaching the rows
// here keeps both from reaching the business object while it is being destroyed.
frm帳面入力::~frm帳面入力() {
    releaseRelay();
    if (rows_) rows_->setDataSource(nullptr);
}

// The row control shares ownership of the relay, so resetting the pointer alone would leave the
// handlers connected. An event newly connected in rowsLoaded needs its line here too. Repeated
// calls are harmless, and both unloading and the destructor make one.
void frm帳面入力::releaseRelay() {
    if (!relay_) return;
    relay_->明細MoveNext.disconnectAll();
    relay_->明細MovePrevious.disconnectAll();
    relay_->CBの部門検索実行.disconnectAll();
    relay_->CBの主科目検索実行.disconnectAll();
    relay_->CBの副科目検索実行.disconnectAll();
    relay_->CBの摘要選択実行.disconnectAll();
    relay_->CBの摘要直接選択実行.disconnectAll();
    relay_->上からコピー.disconnectAll();
    relay_->残高計算.disconnectAll();
    relay_.reset();
}

void frm帳面入力::build() {
    auto label = [this](const QString& name, const QString& text, double l, double t, double w, double h) {
        auto* made = new forms::Label(this);
        made->setName(name);
        made->setText(text);
        placeTwips(made, l, t, w, h);
        return made;
    };
    forms::Label* title = label(u"Label1"_qs, u"帳面入力"_qs, 0, 0, 2415, 495);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    title->setFont(big);
    accountName_ = label(u"Label科目名"_qs, {}, 2835, 0, 6855, 375);
    attributes_ = label(u"Label科目属性"_qs, {}, 2835, 480, 6855, 495);
    attributes_->setWordWrap(true);
    label(u"Label2"_qs, u"注: 仕訳タイプは考慮されません。"_qs, 9960, 120, 2880, 255);
    label(u"Label繰越タイトル"_qs, u"繰越"_qs, 10275, 480, 855, 255);
    broughtLabel_ = label(u"Label繰越金額"_qs, {}, 11235, 480, 1215, 255);
    broughtLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows_ = new repeater::DataRepeater(this);
    rows_->setName(u"DataRepeater1"_qs);
    rows_->setTabIndex(0);
    placeTwips(rows_, 120, 1080, 12810, 2880);
    // Connected while the repeater still has no data source, so the first loading of its row
    // control is not missed.
    rows_->RepeatedControlLoaded.connect([this] { rowsLoaded(); });
    frame_ = new QWidget(this);
    frame_->setObjectName(u"Frame1"_qs);
    placeTwips(frame_, 2160, 4200, 8175, 855);
    // The array index is the command number that ControlCmdButton1_Click switches on, not the
    // position on screen. 行挿入 is command 3 but stands second, at 2400 with tab index 2. The three
    // arrays must be changed together.
    const char16_t* captions[4] = {u"登録", u"行削除", u"キャンセル", u"行挿入"};
    const int lefts[4] = {600, 4200, 6000, 2400};
    const int16_t tabs[4] = {1, 3, 4, 2};
    for (int i = 0; i < 4; ++i) {
        auto* button = new garvent::ControlCmdButton(frame_);
        button->setName(u"ControlCmdButton1"_qs);
        button->setIndex(int16_t(i));
        button->setTabIndex(tabs[i]);
        button->Caption(QString::fromUtf16(captions[i]));
        placeTwips(button, lefts[i], 240, 1455, 495);
        button->Click.connect([this, i] { ControlCmdButton1_Click(i); });
        buttons_[size_t(i)] = button;
    }
    applyTabOrder();
}

// ---- Properties ---------------------------------------------------------------------------------

void frm帳面入力::開始日(const vb::Variant& date) {
    start_ = date;
    // A Null or Empty date is kept in the form but not passed to the row settings.
    if (!date.isNull() && !date.isEmpty()) CDRCTSetCol::instance().Set帳面入力開始日(date);
}

void frm帳面入力::繰越残高(vb::Currency amount) {
    brought_ = amount;
    broughtLabel_->setText(vb::Format(vb::Variant(amount), df金額Format()));
    // This is the property that loads the form. The label written above already exists, because
    // build creates it in the constructor.
    load();
    CDRCTSetCol::instance().Set帳面入力繰越残高(amount);
}

void frm帳面入力::部門の順番(const vb::Variant& order) {
    department_ = order;
    CDRCTSetCol::instance().Set帳面入力部門の順番(order);
}

void frm帳面入力::主科目の順番(const vb::Variant& order) {
    main_ = order;
    CDRCTSetCol::instance().Set帳面入力主科目の順番(order);
}

void frm帳面入力::副科目のコード(const vb::Variant& code) {
    sub_ = code;
    CDRCTSetCol::instance().Set帳面入力副科目のコード(code);
}

// Valid only after formLoad has run to its end, since the adapter and the picker are created there
// last.
I検索Dialog& frm帳面入力::frmKensaku() { return *searchAdapter_; }
I摘要選択Dialog& frm帳面入力::frmTekiyouSentaku() { return *descriptions_; }

// ---- Load, activation, closing ------------------------------------------------------------------

bool frm帳面入力::loadFailed(const QString& text, const QString& where) {
    // An empty text means success, and the load goes on.
    if (text.isEmpty()) return false;
    restorePointer();
    warn(text + where);
    // A missing business object is the sign of a failed load. firstActivation finds it gone and
    // closes the screen.
    business_.reset();
    return true;
}

void frm帳面入力::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(5715);
    setWidth(kWidth);
    // Date format 1 gives calendar 0, and every other format gives 1.
    CDRCTSetCol::instance().Set帳面入力暦(g会社.日付の書式 == 1 ? 0 : 1);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty()) warn(placed);
    // Returning here leaves the business object uncreated, so the first activation closes the
    // screen just as after any other failed step.
    if (!gLocalConnection || !gLocalConnection->isOpen()) {
        restorePointer();
        warn(u"データベースに接続できません"_qs);
        return;
    }
    jet::Database& local = gLocalConnection->database();
    if (loadFailed(CB帳面入力::sfRefill帳面入力(local), {})) return;
    business_ = std::make_unique<CB帳面入力>();
    if (loadFailed(business_->sfSetDBPath(0, local.path()), u" | Form_Load Business.sfSetDBPath"_qs)) return;
    const QString company = business_->sfSetDBPath2(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
    // A failure on the company database is only reported and the load continues, whereas a failure
    // of sfSetDBPath ends it.
    if (!company.isEmpty()) warn(company + u" | Form_Load sfSetDBPathの呼び出しでエラー"_qs);
    business_->入力者ID = operator_.id;
    business_->monthLocks = operator_.monthLocks;
    // Makes this form the host through which the business object reaches the dialogs and sets
    // their flags.
    business_->sfSetTargetForm(this, rows_);
    const QString loaded = business_->sfLoad帳面入力();
    if (loaded != kEmpty && loadFailed(loaded, u" | Form_Load Business.sfLoad帳面入力"_qs)) return;
    // The picker calls this when it needs the registration screen, which then gets this operator's
    // rights. The lambda uses the form itself, which owns the picker.
    descriptions_ = std::make_unique<frm摘要選択>([this]() -> std::unique_ptr<I摘要登録画面> {
        auto screen = std::make_unique<Frm摘要登録>(operator_.入力権限, operator_.管理権限);
        screen->setMdiChild(true);
        return screen;
    });
    descriptions_->get摘要結果.connect([this](QString& text) { descriptionChosen(text); });
    search_ = std::make_unique<frm検索>();
    searchAdapter_ = std::make_unique<SearchAdapter>(*search_);
    search_->frm検索終了.connect([this](int32_t& ID, QString& target) { searchEnded(ID, target); });
    restorePointer();
}

void frm帳面入力::formActivate() {
    if (!activated_) {
        // Set before the work starts, so that a message box closing during firstActivation, which
        // activates the form again, does not start it a second time.
        activated_ = true;
        firstActivation();
        return;
    }
    // While a dialog is open, activating this form passes the focus on to that dialog, so the rows
    // cannot be edited under a pending answer.
    if (frm検索表示中) {
        restorePointer();
        search_->activateWindow();
    } else if (frm摘要選択表示中) {
        restorePointer();
        descriptions_->activateWindow();
    }
}

// Looks the ledger account up in the master lists: its names, tax attributes and sign.
bool frm帳面入力::FormControlInit(Account& a) {
    // Every failure in here shows its own message, so the caller only has to close the screen.
    vb::Variant entry;
    if (g会社.部門設定 == 1) {
        if (department_.isNull() || !dfGetCollectionItem(gCol部門, vb::CStr(department_), entry)) {
            forms::msgBox(u"部門設定ミス in FormControlInit"_qs, forms::mb::OKOnly);
            return false;
        }
        a.department = dfNullToStr(entry(2));
    }
    vb::Variant account;
    // The list is keyed by the plain number, so the order is reduced to an integer first: 0012
    // looks up "12".
    if (main_.isNull() || main_.isEmpty() ||
        !dfGetCollectionItem(gCol主科目, QString::number(qint64(vb::Val(vb::CStr(main_)))), account)) {
        forms::msgBox(u"主科目設定ミス in FormControlInit"_qs, forms::mb::OKOnly);
        return false;
    }
    a.main = dfNullToStr(account(2));
    // The sign is taken from the main account even when the tax attributes come from a
    // sub-account.
    a.sign = dfNullToStr(account(15));
    CDRCTSetCol::instance().Set帳面入力貸借区分(a.sign);
    // The tax attributes are the sub-account's when the account has sub-accounts.
    vb::Variant tax = account;
    // The ten tax attributes lie side by side in both lists in the same order, and only the start
    // differs: elements 5 to 14 of a main account, 7 to 16 of a sub-account.
    int first = 5;
    if (dfNullToLong(account(4)) == 1) {
        // Sub-accounts are keyed by main order and sub code, four digits each: 12 and 3 give
        // "00120003". A Null code is formatted as zero but then rejected by the test below.
        const QString key = vb::Format(main_, u"0000"_qs) + vb::Format(dfNullToZero(sub_), u"0000"_qs);
        if (sub_.isNull() || !dfGetCollectionItem(gCol副科目, key, tax)) {
            forms::msgBox(u"副科目設定ミス in FormControlInit"_qs, forms::mb::OKOnly);
            return false;
        }
        a.sub = dfNullToStr(tax(1));
        first = 7;
    }
    a.debitCategory = tax(first);
    a.debitCategoryName = tax(first + 1);
    a.debitRate = tax(first + 2);
    a.creditCategory = tax(first + 3);
    a.creditCategoryName = tax(first + 4);
    a.creditRate = tax(first + 5);
    a.treatment = int16_t(dfNullToLong(tax(first + 6)));
    a.treatmentName = dfNullToStr(tax(first + 7));
    a.rounding = int16_t(dfNullToLong(tax(first + 8)));
    a.roundingName = dfNullToStr(tax(first + 9));
    // The heading reads department/main/sub, and a part that does not apply is left out together
    // with its slash.
    QString name = g会社.部門設定 == 1 ? a.department + u"/"_qs : QString();
    name += a.main;
    if (!a.sub.isEmpty()) name += u"/"_qs + a.sub;
    accountName_->setText(name);
    attributes_->setText(u"借方:"_qs + dfNullToStr(a.debitCategoryName) + u" "_qs + dfNullToStr(a.debitRate) +
                         u"%"_qs + u"貸方:"_qs + dfNullToStr(a.creditCategoryName) + u" "_qs +
                         dfNullToStr(a.creditRate) + u"%"_qs + u" "_qs + a.treatmentName + u" "_qs +
                         a.roundingName + u" "_qs + a.sign);
    return true;
}

// Copies the account into the business object once. Setting a property of the form later does not
// reach it. The balance event connected in rowsLoaded reads the opening balance and sign stored
// here.
void frm帳面入力::handOver(const Account& a) {
    CB帳面入力& b = *business_;
    b.部門の順番 = department_;
    b.主科目の順番 = main_;
    b.副科目のコード = sub_;
    b.繰越残高 = brought_;
    b.開始日 = start_;
    b.貸借区分 = a.sign;
    b.税処理 = a.treatment;
    b.税処理名 = a.treatmentName;
    b.端数計算 = a.rounding;
    b.端数計算名 = a.roundingName;
    b.借方税区分ID = a.debitCategory;
    b.借方税区分名 = a.debitCategoryName;
    b.借方税率 = a.debitRate;
    b.貸方税区分ID = a.creditCategory;
    b.貸方税区分名 = a.creditCategoryName;
    b.貸方税率 = a.creditRate;
    b.現金 = cash_;
    sign_ = a.sign;
}

void frm帳面入力::firstActivation() {
    if (!business_) {  // the load ended early: nothing to show
        unload();
        return;
    }
    try {
        forms::setMousePointer(forms::pointer::Hourglass);
        Account account;
        // FormControlInit has already told the user what is wrong, so the screen closes without
        // another message.
        if (!FormControlInit(account)) {
            restorePointer();
            unload();
            return;
        }
        handOver(account);
        // An empty ledger gets one row before the rows are bound, so there is something to type
        // into.
        if (business_->データ件数 == 0) {
            const QString r = business_->sf行挿入();
            if (!r.isEmpty()) {
                restorePointer();
                forms::msgBox(r, forms::mb::OKOnly);
                unload();
                return;
            }
        }
        const QString bound = business_->sfSetDataRepeater();
        if (!bound.isEmpty()) {
            restorePointer();
            warn(bound + u" | Form_Load Business.sfSetGridDB"_qs);
            return;
        }
        // Tax and balances are settled before the focus moves. The repeater then takes the focus
        // before a field inside its row does.
        business_->Set税();
        balancePass();
        rows_->setFocus();
        business_->sfSetFocusDR明細(11);
        restorePointer();
    } catch (const vb::Error& e) {
        restorePointer();
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

// The screen's own pass: from its 繰越残高 by its sign; an empty or unknown sign gives every row
// the balance brought forward.
void frm帳面入力::balancePass() { business_->残高計算(brought_, sign_, false); }

void frm帳面入力::rowsLoaded() {
    // No handlers are connected when there is no row control or it is of another type.
    auto* row = dynamic_cast<DR帳面入力*>(rows_->repeatedControl());
    if (!row) return;
    try {
        business_->onRepeatedControlLoaded();
        // The row control can be loaded more than once. The handlers of the earlier relay are
        // removed before the new one replaces it.
        releaseRelay();
        relay_ = row->Event処理クラス実体();
        CEvent帳面入力& relay = *relay_;
        CB帳面入力& cb = *business_;
        // The handlers hold the business object by reference, which is valid only as long as
        // releaseRelay runs before that object is destroyed.
        relay.明細MoveNext.connect([&cb] { cb.on明細MoveNext(); });
        relay.明細MovePrevious.connect([&cb] { cb.on明細MovePrevious(); });
        relay.CBの部門検索実行.connect([&cb](QString& side) { cb.on部門検索実行(side); });
        relay.CBの主科目検索実行.connect(
            [&cb](QString& side, int32_t& dept) { cb.on主科目検索実行(side, dept); });
        relay.CBの副科目検索実行.connect(
            [&cb](QString& side, int32_t& dept, int32_t& main) { cb.on副科目検索実行(side, dept, main); });
        relay.CBの摘要選択実行.connect(
            [&cb](QString& a, QString& b, QString& c, QString& d) { cb.on摘要選択実行(a, b, c, d); });
        relay.CBの摘要直接選択実行.connect([&cb](QString& number) { cb.on摘要直接選択実行(number); });
        // This event has no return value, so the answer goes back through a field of the relay.
        // The relay is captured by reference because a shared pointer stored in its own handler
        // would keep it alive for good.
        relay.上からコピー.connect([&cb, &relay] {
            relay.上からコピーの戻り値 =
                cb.on上からコピー(relay.上からコピーのフィールド, relay.今の主科目の順番);
        });
        // Uses the opening balance and sign of the business object as they are when the event
        // fires. The last argument is true here and false in the screen's own pass.
        relay.残高計算.connect([&cb](int16_t&) { cb.残高計算(cb.繰越残高, cb.貸借区分, true); });
        const repeater::DataFormat number(df数値Format());
        const repeater::DataFormat amount(df金額Format());
        // One name serves for both sides of each binding, so a property of the row control and its
        // column must be named alike. Bindings that are neither numbers nor amounts get the
        // default format.
        for (const CB帳面入力::Binding& b : CB帳面入力::dfBindings()) {
            using F = CB帳面入力::Binding::Format;
            rows_->repeaterBindings().add(b.name, b.name,
                                          b.format == F::数値   ? number
                                          : b.format == F::金額 ? amount
                                                                : repeater::DataFormat());
        }
        business_->sfSetFocusDR明細(11);
    } catch (const vb::Error& e) {
        forms::msgBox(u"DataRepeater1_RepeatedControlLoaded :"_qs + e.description(), forms::mb::OKOnly);
    }
}

void frm帳面入力::formResize() {
    // The width is fixed. The test keeps setWidth from being called again by the resize it causes.
    if (widthTwips() != kWidth) setWidth(kWidth);
    const int inner = forms::pixelsToTwips(QWidget::height());
    const int frameHeight = forms::pixelsToTwips(frame_->height());
    // With an inner height of 5000 twips and a frame of 855, the buttons go to 4045 and the rows,
    // starting at 1080, get 2765. At 2000 the frame stops at 1300, and the rows, left with 20, are
    // held at 100.
    const int frameTop = std::max(inner - frameHeight - 100, 1300);
    frame_->move(frame_->x(), forms::twipsToPixels(frameTop));
    const int rowsTop = forms::pixelsToTwips(rows_->y());
    rows_->resize(rows_->width(), forms::twipsToPixels(std::max(frameTop - rowsTop - 200, 100)));
}

// The description is the last field of a row: Tab leaves the rows for 登録.
void frm帳面入力::formKeyDown(int16_t& keyCode, int16_t& shift) {
    // Shift+Tab is left alone, so it still moves backwards.
    if (keyCode != forms::keys::Tab || shift != 0) return;
    auto* row = dynamic_cast<DR帳面入力*>(rows_->repeatedControl());
    QWidget* now = QApplication::focusWidget();
    // The focus may sit on an inner widget of the description box, so its descendants count as
    // well.
    if (!row || !now || !(now == row->MLTB摘要() || row->MLTB摘要()->isAncestorOf(now))) return;
    // Clearing the key swallows it. Otherwise the usual Tab handling would move the focus once
    // more.
    keyCode = 0;
    buttons_[0]->setFocus(Qt::TabFocusReason);
}

void frm帳面入力::formUnload(int16_t&) {
    // A field of a row that holds the focus is left now, while the screen is whole: left after the
    // window has gone, its leaving rules would run on a screen being deleted.
    if (QWidget* now = QApplication::focusWidget(); now && rows_->isAncestorOf(now)) now->clearFocus();
    // A failure to save the position is only reported, and the unload goes on.
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty()) warn(saved + u" | Form_Unload sfSaveForm位置の呼び出しでエラー"_qs);
    // Raised while the business object and the rows still exist, so a listener can read them.
    Out.raise();
    releaseRelay();
    // Both dialogs are missing when the load ended early.
    if (search_) search_->unload();
    if (descriptions_) descriptions_->unload();
    rows_->setDataSource(nullptr);
}

// ---- Commands and dialog answers ----------------------------------------------------------------

void frm帳面入力::ControlCmdButton1_Click(int index) {
    if (!business_) return;
    switch (index) {
        case 0:
            registerRows();
            break;
        case 1: {
            const QString r = business_->sf行削除();
            if (!r.isEmpty()) forms::msgBox(r, forms::mb::OKOnly);
            break;
        }
        case 2:
            unload();
            break;
        case 3:
            if (business_->sf行挿入().isEmpty()) {
                // The repeater has to hold the focus before a field of the inserted row can be
                // given it.
                rows_->setFocus();
                business_->dfSetFocusHizuke();
            }
            break;
        default:
            break;
    }
}

void frm帳面入力::registerRows() {
    // All rows are checked before any is saved, which is what lets the message below say that
    // nothing was registered.
    const QString checked = business_->sf仕訳データ検証();
    if (!checked.isEmpty()) {
        forms::msgBox(checked, forms::mb::OKOnly);
        forms::msgBox(u"データを修正してください。1件も登録はされません。"_qs, forms::mb::OKOnly);
        return;
    }
    const QString saved = business_->sf仕訳データ登録();
    if (!saved.isEmpty()) {
        forms::msgBox(saved, forms::mb::OKOnly);
        // After a failed save the screen stays open with its rows.
        return;
    }
    // Must stay the last step, since a screen opened by open帳面入力 is destroyed by its unload.
    unload();
}

// Receives the dialog's pick. An ID of -1 means that nothing was chosen: the row keeps its value,
// but the focus still returns to the field the search started from.
void frm帳面入力::searchEnded(int32_t ID, const QString& target) {
    try {
        forms::setMousePointer(forms::pointer::Hourglass);
        // Returns to the current row first, because the setters below write to the row control.
        rows_->focusRow();
        int16_t field = 0;
        // These texts are the ones showSearch builds. A search for 主科目の順番 on the 借方 side comes
        // back here and ends in field 13.
        if (target == u"部門の順番借方") {
            field = 12;
            if (ID != -1) business_->sfSet部門の順番(ID, u"借方"_qs);
        } else if (target == u"主科目の順番借方") {
            field = 13;
            if (ID != -1) business_->sfSet主科目の順番(ID, u"借方"_qs);
        } else if (target == u"副科目のコード借方") {
            field = 22;
            if (ID != -1) business_->sfSet副科目のコード(ID, u"借方"_qs);
        } else {
            forms::msgBox(target + u"は、対象に含まれていない。  In frm仕訳伝票/frmKensaku_frm検索終了()"_qs,
                          forms::mb::OKOnly);
        }
        // Cleared before the focus goes back. With the flag still set, activating this form would
        // send the focus to the dialog again.
        frm検索表示中 = false;
        rows_->focusRow();
        if (field != 0) business_->sfSetFocusDR明細(field);
        restorePointer();
    } catch (const vb::Error& e) {
        restorePointer();
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

// Follows the same order as searchEnded: the row first, then the value, then the flag, and the
// focus last, here on field 18.
void frm帳面入力::descriptionChosen(const QString& text) {
    rows_->focusRow();
    business_->sfSet摘要文(text);
    frm摘要選択表示中 = false;
    rows_->focusRow();
    business_->sfSetFocusDR明細(18);
}
