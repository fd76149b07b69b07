/*
 * Offers the templates that suit a slip type and hands the lines of the chosen one to the slip
 * that opened the dialog. show stores the type, formLoad opens the proxy, and the first activation
 * runs the fit test, whose candidates_ then decide what the list accepts. execute copies the lines
 * into gRst自動仕訳明細 and raises RstCopyDone before it unloads the form, which raises Unload. The slip
 * itself holds a TemplateDialogHold, which relays both events while the dialog is open.
 */
#include "client/templates/frm自動仕訳実行.h"

#include <QHash>
#include <algorithm>

#include "Proxy/CProxy.h"
#include "client/context/M経理定数_自動仕訳.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/slips/CB仕訳伝票.h"
#include "client/templates/TemplateChooser.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/OpenedForm.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Both sizes are in twips. The height is a lower limit, while the width is fixed; formResize
// enforces both.
constexpr int kHeight = 4875;
constexpr int kWidth = 7395;
// This text reports a read without rows. It is compared as a whole, so it must reach the callers
// without any error text chained to it.
const QString kEmpty = QStringLiteral("Recordset is Empty");

void pointer(int16_t shape) { forms::setMousePointer(shape); }

}  // namespace

frm自動仕訳実行::frm自動仕訳実行(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm自動仕訳実行"));
    setCaption(QStringLiteral("自動仕訳　実行"));
    setMdiChild(true);
    chooser_ = std::make_unique<TemplateChooser>(*this, 480, 1320, 6375, 2760);
    // An order value of 1 sorts by number, any other value by comment. The handler refills the
    // list through proxy_, which is set in formLoad and released in formUnload.
    chooser_->order()->Change.connect([this] { sfGetListData(chooser_->order()->Value() == 1); });
    const char16_t* captions[2] = {u"実行", u"キャンセル"};
    const int lefts[2] = {2640, 4920};
    const char* tags[2] = {"22", "29"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->setTag(QString::fromLatin1(tags[i]));
        button->setTabIndex(int16_t(2 + i));
        button->Caption(QString::fromUtf16(captions[i]));
        placeTwips(button, lefts[i], 720, 1815, 495);
        // The button is captured by value because the loop's variable is gone by the time a key is
        // pressed.
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[size_t(i)] = button;
    }
    buttons_[0]->Click.connect([this] { execute(); });
    buttons_[1]->Click.connect([this] { unload(forms::unloadmode::Code); });
    // The tab order is applied last, when both buttons have their tab index.
    applyTabOrder();
}

// Defined here and not in the header, where TemplateChooser is only declared: unique_ptr needs the
// complete type to delete it.
frm自動仕訳実行::~frm自動仕訳実行() = default;

ravisco::ControlSPOption* frm自動仕訳実行::ControlSPOption1() const { return chooser_->order(); }
lumeno::SuperTB* frm自動仕訳実行::SuperTB1() const { return chooser_->numberBox(); }
forms::ListBox* frm自動仕訳実行::List1() const { return chooser_->list(); }

void frm自動仕訳実行::show(int16_t 伝票タイプ) {
    // The type has to be stored before the form is shown, because the first activation already
    // tests the templates against it.
    type_ = 伝票タイプ;
    showForm();
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void frm自動仕訳実行::formLoad() {
    pointer(forms::pointer::Hourglass);
    setHeight(kHeight);
    setWidth(kWidth);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty()) forms::msgBox(placed, forms::mb::OKOnly | forms::mb::Exclamation);
    auto proxy = std::make_shared<CProxy>();
    proxy->setBrelmarPassword(gDBPassword);
    proxy_ = proxy;
    // The list is filled through this proxy, so a data path that is refused ends the loading here
    // with a message.
    const QString r = proxy_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
    if (!r.isEmpty()) {
        dfMsgBox(r, forms::mb::Exclamation, caption());
        return;
    }
    sfFocus(chooser_->numberBox());
    pointer(forms::pointer::Default);
}

void frm自動仕訳実行::formActivate() {
    // A form is activated again whenever the user returns to it; the flag keeps the test and the
    // filling to one successful run. It is set only after the list has been filled.
    if (activated_) return;
    try {
        pointer(forms::pointer::Hourglass);
        // The test must come before the list is filled, since it builds the candidates_ that
        // fitsSlipType looks up. It also gives false when the data file cannot be read or has no
        // cash account, and the dialog then closes as well.
        if (!df伝票タイプに合致したデータがあるか()) {
            forms::msgBox(QStringLiteral("この伝票に適合する仕訳が登録されていません"));
            pointer(forms::pointer::Default);
            unload(forms::unloadmode::Code);
            return;
        }
        if (sfGetListData(true) == kEmpty) {
            dfMsgBox(QStringLiteral("自動仕訳が１件も登録されていません"), forms::mb::Exclamation, caption());
            // With no template to choose, the dialog stays open but 実行 cannot be pressed.
            buttons_[0]->Enabled(false);
        }
        activated_ = true;
        sfFocus(chooser_->numberBox());
        pointer(forms::pointer::Default);
    } catch (const vb::Error& e) {
        pointer(forms::pointer::Default);
        forms::msgBox(e.description());
    }
}

// The dialog keeps its width and a least height; the list takes the height left below its top.
void frm自動仕訳実行::formResize() {
    if (heightTwips() < kHeight) setHeight(kHeight);
    if (widthTwips() != kWidth) setWidth(kWidth);
    // The list starts 1320 twips down and leaves 855 below it: at the least height, 4875 - 1320 -
    // 855 gives it 2700. A result of zero or less leaves the list as it was.
    const int listHeight = heightTwips() - 1320 - 855;
    if (listHeight > 0) placeTwips(chooser_->list(), 480, 1320, 6375, listHeight);
}

void frm自動仕訳実行::formUnload(int16_t&) {
    proxy_.reset();
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    // Raised last, when the proxy is released and the position has been saved, so a listener finds
    // the dialog's own work finished.
    Unload.raise();
}

// ---- The fit test -------------------------------------------------------------------------------

// Cash is on the debit side of a receipt and on the credit side of a payment. A template is a
// candidate when one of its lines has cash on that side, and fits when every line there has cash
// or no account. One query reads that side of every template line; a transfer slip takes any template.
bool frm自動仕訳実行::df伝票タイプに合致したデータがあるか() {
    // Emptied first, so that each early return below leaves no candidates from a previous run.
    candidates_.clear();
    if (gDataBase.M_MDBorSQL_Kaimo != 0) return false;  // data files only
    // Both reads go through one connection, row by row.
    jet::Database db;
    vb::Variant cash;
    const bool read = vb::trapValue(false, [&] {
        db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        jet::Query q =
            db.query(QStringLiteral("SELECT T_システム科目.主科目ID From T_システム科目 WHERE "
                                    "(((T_システム科目.勘定科目)='現金'));"));
        // A missing row becomes null, which keeps "no cash account" apart from a failed read: the
        // first shows its own message, the second just returns false.
        cash = q.next() ? q.value(0) : vb::Variant::null();
        return true;
    });
    if (!read) return false;
    // This check stands before the test of the type, so a transfer slip is refused too when there
    // is no cash account.
    if (cash.isNull()) {
        db.close();
        forms::msgBox(QStringLiteral("エラー　現金科目がありません"));
        return false;
    }
    // Only types 1 and 2 have a cash side to test. For other types candidates_ stays empty, and
    // fitsSlipType repeats this condition so that it does not depend on it.
    if (type_ != 1 && type_ != 2) return true;
    const qint64 cashID = dfNullToLong(cash);
    const QString side = type_ == 1 ? QStringLiteral("借方") : QStringLiteral("貸方");
    // index maps a template number to its slot in seen, and order holds the numbers in the same
    // slots, so order[i] and seen[i] describe one template.
    QHash<int32_t, size_t> index;
    std::vector<std::pair<bool, bool>> seen;  // (a cash line, every line cash or none), per template
    std::vector<int32_t> order;
    const bool walked = vb::trapValue(false, [&] {
        // The inner join returns only templates that have lines, so one without lines never
        // becomes a candidate for a receipt or payment.
        for (jet::Query q =
                 db.query(QStringLiteral("SELECT T_自動仕訳伝票.順番, T_自動仕訳伝票明細.") + side +
                          QStringLiteral("主科目ID FROM T_自動仕訳伝票明細 INNER JOIN T_自動仕訳伝票 "
                                         "ON T_自動仕訳伝票明細.ID = T_自動仕訳伝票.ID "
                                         "ORDER BY T_自動仕訳伝票.順番, T_自動仕訳伝票明細.順番;"));
             q.next();) {
            const int32_t number = int32_t(dfNullToLong(q.value(0)));
            const qint64 account = dfNullToLong(q.value(1));
            auto at = index.find(number);
            if (at == index.end()) {
                // The size is taken before the new entry is appended, which makes it the index of
                // that entry. A new template starts without cash and with nothing that speaks
                // against it.
                at = index.insert(number, seen.size());
                seen.emplace_back(false, true);
                order.push_back(number);
            }
            auto& [hasCash, onlyCash] = seen[*at];
            if (account == cashID) hasCash = true;
            if (account != 0 && account != cashID) onlyCash = false;
        }
        return true;
    });
    // candidates_ is filled only after a complete walk, so a read that breaks off never leaves a
    // partial set.
    if (!walked) return false;
    for (size_t i = 0; i < order.size(); ++i)
        if (seen[i].first) candidates_.push_back({order[i], seen[i].second});
    return std::any_of(candidates_.begin(), candidates_.end(), [](const Candidate& c) { return c.fits; });
}

// Tells the list whether to take a template. A number absent from candidates_ and a candidate with
// another account on the cash side are both turned down.
bool frm自動仕訳実行::fitsSlipType(int32_t number) const {
    if (type_ != 1 && type_ != 2) return true;
    return std::any_of(candidates_.begin(), candidates_.end(),
                       [number](const Candidate& c) { return c.number == number && c.fits; });
}

// ---- The list -----------------------------------------------------------------------------------

QString frm自動仕訳実行::sfGetListData(bool 番号順) {
    return chooser_->fill(*proxy_, 番号順, [this](int32_t number) { return fitsSlipType(number); });
}

// ---- 実行 ---------------------------------------------------------------------------------------

// Only a listed template is handed over: a number typed that the list does not hold (no template,
// or one that does not fit the slip) is refused and the dialog stays open for another.
void frm自動仕訳実行::execute() {
    const int32_t number = chooser_->number();
    if (!chooser_->listed(number)) {
        forms::msgBox(QStringLiteral("一覧にある番号を入力して下さい"));
        sfFocus(chooser_->numberBox());
        return;
    }
    // The rows are handed over inside this call, so RstCopyDone is raised before the unloading
    // raises Unload.
    sfGet自動仕訳明細Data(number);
    unload(forms::unloadmode::Code);
}

QString frm自動仕訳実行::sfGet自動仕訳明細Data(int32_t 番号) {
    const QString name = QStringLiteral("sfGet自動仕訳明細Data ");
    pointer(forms::pointer::Hourglass);
    const QString result = vb::trap(name, [&]() -> QString {
        // The template's ID found by its number, a whole number: nothing typed reaches the statement.
        const QString sql = CB仕訳伝票::明細SQL(
            true,
            QStringLiteral("(SELECT T_自動仕訳伝票.ID FROM T_自動仕訳伝票 WHERE T_自動仕訳伝票.順番 = ") +
                QString::number(番号) + u')');
        // The lines are read through a proxy of their own, also assigned to the global, and not
        // through the proxy_ that serves the list.
        auto proxy = std::make_shared<CProxy>();
        proxy->setBrelmarPassword(gDBPassword);
        Proxy自動仕訳実行用 = proxy;
        QString r = proxy->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
        if (!r.isEmpty())
            return chainError(r, name, -1,
                              QStringLiteral("Proxy自動仕訳実行用.sfSetDBPathの呼び出しでエラー"));
        proxy->sfSetType(enumAll);
        int16_t no = 0;
        r = proxy->sfDataSetCriate(vb::Variant::null(), sql, no, vb::Array::of({}));
        if (!r.isEmpty())
            return chainError(r, name, -1,
                              QStringLiteral("Proxy自動仕訳実行用.sfDataSetCriateの呼び出しでエラー"));
        vb::Variant sub{sql};
        r = proxy->sfDataSetLoad(vb::Variant::null(), sub, int16_t(0), 0);
        // Returned without chaining, so the caller can still recognise the text. gRst自動仕訳明細 keeps
        // its former content on this path.
        if (r == kEmpty) return r;
        if (!r.isEmpty())
            return chainError(r, name, -2,
                              QStringLiteral("Proxy自動仕訳実行用.sfDataSetLoadの呼び出しでエラー"));
        const auto lines = proxy->rstSub(0);
        lines->moveFirst();
        // The rows of an earlier run are dropped before the copy is made.
        gRst自動仕訳明細.reset();
        r = sfCopyRecordset(vb::Variant(lines), gRst自動仕訳明細);
        if (!r.isEmpty()) return chainError(r, name, -3, QStringLiteral("sfCopyRecordsetの呼び出しでエラー"));
        // Restored before the event is raised, so the handlers do not run under the hourglass.
        pointer(forms::pointer::Default);
        RstCopyDone.raise(gRst自動仕訳明細);
        return QString();
    });
    // Each return inside the trap ends up here, so a failure does not leave the hourglass on
    // either.
    pointer(forms::pointer::Default);
    return result;
}

namespace {

// A slip's hold on its template dialog. The dialog is a window of the workspace that closes itself,
// and the forms runtime then deletes it; the slip owns this hold, which reaches the dialog only
// while it is open and hands its events on. A slip that goes closes the dialog it opened.
class TemplateDialogHold : public I自動仕訳実行 {
public:
    // The handlers capture this hold, so they are disconnected before close: the Unload raised
    // while closing must not call into an object being destroyed.
    ~TemplateDialogHold() override {
        if (!dialog_) return;
        dialog_->RstCopyDone.disconnectAll();
        dialog_->Unload.disconnectAll();
        dialog_.close();
    }

    void show(int16_t 伝票タイプ) override {
        frm自動仕訳実行& dialog = dialog_.open([] { return new frm自動仕訳実行; });
        // Old connections are dropped first, so each event is relayed once however often show is
        // called. The new ones are made before the dialog is shown, because its first activation
        // may already unload it.
        dialog.RstCopyDone.disconnectAll();
        dialog.Unload.disconnectAll();
        dialog.RstCopyDone.connect(
            [this](const std::shared_ptr<ado::Recordset>& rows) { RstCopyDone.raise(rows); });
        dialog.Unload.connect([this] { Unload.raise(); });
        dialog.show(伝票タイプ);
    }

    void bringToFront() override {
        if (dialog_) dialog_->bringToFront();
    }

private:
    forms::OpenedForm<frm自動仕訳実行> dialog_;
};

}  // namespace

// The caller owns the hold. Creating it opens nothing; the dialog appears with show.
std::unique_ptr<I自動仕訳実行> new自動仕訳実行() { return std::make_unique<TemplateDialogHold>(); }
