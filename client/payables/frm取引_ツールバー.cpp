// The toolbar commands of the transaction screen.

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include "Proxy/IProxy.h"
#include "client/context/ui/frmCSV.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/payables/C仕訳作成.h"
#include "client/payables/M振込データ作成.h"
#include "client/payables/M支払データ作成.h"
#include "client/payables/M登録データ読込.h"
#include "client/payables/frm取引.h"
#include "client/payables/frm履歴.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_TabFile.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/FileDialogs.h"
#include "runtime/forms/InputBox.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// True for the Yes button alone, so a box closed in some other way counts as a refusal and callers
// can guard a step with one negation.
bool yes(const QString& question, const QString& title = {}) {
    return forms::msgBox(question, forms::mb::YesNo | forms::mb::Question, title) == forms::answer::Yes;
}

// The pointer is reset before the box opens, so that a failure told in the middle of a long step
// is not read under an hourglass.
void exclaim(const QString& text) {
    forms::setMousePointer(forms::pointer::Default);
    forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation);
}

// The transfer file's questions as message boxes; remembers an answer or a setting that stopped the file.
class TransferQuestions : public I振込データ確認 {
public:
    void notice(const QString& text) override { forms::msgBox(text); }
    bool confirm(const QString& text) override {
        // OK counts as agreement. Cancel passes through agreed as well, so toolbarPayments can see
        // afterwards that the operator gave up.
        return agreed(forms::msgBox(text, forms::mb::OKCancel | forms::mb::Question) == forms::answer::OK);
    }
    bool yesNo(const QString& question) override {
        // The second button is the default here: Enter pressed without reading means No, and that
        // No is remembered as a refusal.
        return agreed(forms::msgBox(question, forms::mb::YesNo | forms::mb::Question |
                                                  forms::mb::DefaultButton2) == forms::answer::Yes);
    }
    // The reason is shown at once, which is why toolbarPayments ends without a further message
    // when stoppedBySetup is true.
    void stopped(const QString& why) override {
        notice(why);
        stopped_ = true;
    }
    bool declined() const { return declined_; }
    // The setup stopped the file and said why.
    bool stoppedBySetup() const { return stopped_; }

private:
    bool agreed(bool yes) {
        // A refusal sticks: the answers yes, no, yes leave declined_ true, because a later yes
        // does not clear it.
        declined_ = declined_ || !yes;
        return yes;
    }
    // Neither flag is ever reset, so one object serves one run; toolbarPayments makes a new one at
    // each press.
    bool declined_ = false;
    bool stopped_ = false;
};

// The payment creation's questions as message and input boxes.
class PaymentQuestions : public I支払データ確認 {
public:
    bool yesNo(const QString& question) override { return yes(question); }
    QString inputBox(const QString& prompt, const QString& proposed) override {
        return forms::inputBox(prompt, QString(), proposed);
    }
};

}  // namespace

// The pointer clears itself when the viewer is destroyed. It names the latest viewer, not earlier
// ones that are still open.
frmCSV* frm取引::textViewer() const { return viewer_.data(); }
frmプリンタの設定* frm取引::printerSettings() const { return printerSettings_.get(); }
frm履歴* frm取引::historyWindow() const { return history_.get(); }

// Both values are just kept here. post() copies them into each posting record, so a change takes
// effect from the next posting.
void frm取引::setOperator(int32_t id, bool mayPost) {
    operatorID_ = id;
    mayPost_ = mayPost;
}

void frm取引::ControlCmdButton1_Click(int16_t index) {
    if (title_->text().isEmpty()) return;
    // The commands tell their own failures and the lambda returns an empty text, so what arrives
    // in `failed` is an error raised inside a command and caught by the trap.
    const QString failed = vb::trap(QStringLiteral("ControlCmdButton1_Click "), [&] {
        switch (index) {
            case 0:
                toolbarPost();
                break;
            case 1:
                toolbarImport();
                break;
            case 2:
                toolbarPayments();
                break;
            case 3:
                // Calling an empty std::function would throw, so the button does nothing until
                // setPrintCommand has supplied one.
                if (printCommand_) printCommand_();
                break;
            case 4:
                toolbarPrinterSettings();
                break;
            case 5:
                toolbarHistory();
                break;
            case 6:
                toolbarText();
                break;
            case 7:
                sfSetCol再読込();
                break;
            default:
                break;
        }
        return QString();
    });
    if (!failed.isEmpty()) {
        // An error can leave post() between its two pointer changes; without this reset the
        // hourglass would stay after the message.
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(failed);
    }
}

// Whether a line of the record has a supplier code.
bool frm取引::hasSupplierLine() const {
    const std::shared_ptr<ado::Recordset> lines = business_->Proxy().rstSub(0);
    if (!lines || !lines->isOpen()) return false;
    // The walk runs on a clone, which has its own cursor starting at the first line, so the grid's
    // current line does not move.
    const std::shared_ptr<ado::Recordset> walk = lines->clone();
    // A Null code is read as 0, and a code must be above 0 to count. A line with just a name and
    // an amount therefore does not make the record ready for posting, though hasLines does count
    // it.
    for (; !walk->eof(); walk->moveNext())
        if (vb::CDbl(dfNullToZero(walk->value(QStringLiteral("コード")))) > 0) return true;
    return false;
}

// Whether the record has a line: the blank line the grid offers for entry is none (it is not stored).
bool frm取引::hasLines() const {
    const std::shared_ptr<ado::Recordset> lines = business_->Proxy().rstSub(0);
    if (!lines || !lines->isOpen()) return false;
    const std::shared_ptr<ado::Recordset> walk = lines->clone();
    // Null, Empty and an empty text count as not entered. A stored 0 does count, since its text is
    // "0".
    const auto given = [&](const char16_t* field) {
        const vb::Variant v = walk->value(QString::fromUtf16(field));
        return !v.isNull() && !v.isEmpty() && !vb::CStr(v).isEmpty();
    };
    for (; !walk->eof(); walk->moveNext())
        if (given(u"取引先ID") || given(u"取引先名") || given(u"支払金額")) return true;
    return false;
}

// ---- 仕訳伝票作成 ----------------------------------------------------------------------------------------

void frm取引::toolbarPost() {
    if (!isExpense() && !isPayment()) return;
    // State 1 is a record shown and not being edited; posting works on such a record, so an edit
    // has to be finished or cancelled first.
    if (Form状態() != 1) {
        forms::msgBox(QStringLiteral("編集中です"));
        return;
    }
    if (!hasSupplierLine()) {
        forms::msgBox(QStringLiteral("明細データがありません"));
        return;
    }
    FormControlInit(false);
    if (const QString r = post(); !r.isEmpty()) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(r + QStringLiteral(" | sf仕訳データ作成 でエラー"));
    } else {
        forms::msgBox(QStringLiteral("仕訳データ作成終了"));
    }
}

// The posting of the record shown; an earlier posting is replaced only when the operator says so.
QString frm取引::post() {
    C仕訳作成::Record record;
    record.caption = mode_;
    // The tag ties the slips to their record: with the title 費用 and the ID 12 it is 費用-12.
    // sfExisting looks for this same text, so a change in how it is built would hide earlier
    // postings from the overwrite question.
    record.tag = title_->text() + u'-' + QString::number(vb::CLng(currentID()));
    int32_t earlier = 0;
    if (const QString r = posting_->sfExisting(record.tag, earlier); !r.isEmpty()) return r;
    // With no earlier posting nothing is asked. Otherwise both questions need a Yes, and the
    // second appears only after the first was accepted.
    if (earlier > 0 && (!yes(QStringLiteral("すでに仕訳伝票が作成されています。続けますか?")) ||
                        !yes(QStringLiteral("仕訳伝票は上書きされます。"))))
        return {};
    // The hourglass starts after the questions, so they are answered under the normal pointer.
    forms::setMousePointer(forms::pointer::Hourglass);
    record.date = date_->MyDate();
    // With nothing chosen, listIndex is negative and there is no entry to read, so the method goes
    // on as Null rather than as some ID.
    record.methodID = method_->listIndex() >= 0 ? vb::Variant(method_->itemData(method_->listIndex()))
                                                : vb::Variant::null();
    record.feeDepartment = fields_[3]->Text();
    record.feeMain = fields_[4]->Text();
    record.feeSub = fields_[5]->Text();
    record.lines = business_->Proxy().rstSub(0);
    record.suppliers = suppliers_;
    record.methods = methods_;
    record.operatorID = operatorID_;
    record.mayPost = mayPost_;
    const QString result = posting_->sf仕訳データ作成(record);
    forms::setMousePointer(forms::pointer::Default);
    return result;
}

// ---- データ読込 ------------------------------------------------------------------------------------------

void frm取引::toolbarImport() {
    // The reverse of posting: the lines are read into a record that is being edited (2 or 3) and
    // are kept only when the operator saves, as the closing message says.
    if (Form状態() != 2 && Form状態() != 3) {
        forms::msgBox(QStringLiteral("編集中にして下さい"));
        return;
    }
    if (!yes(title_->text() + QStringLiteral("データの読込をします"))) return;
    forms::FileDialogRequest request;
    request.filter = QStringLiteral("登録データファイル (*.txt)");
    const QString path = forms::chooseFile(request);
    if (path.isEmpty()) return;
    // The blank line offered for entry has no code, so a fresh record is filled without this
    // question.
    if (hasSupplierLine() && !yes(QStringLiteral("現在の登録データは消去します"))) return;
    FormControlInit(false);
    // The first flag tells the expense kinds from the payment kinds, the second the templates from
    // real records: 費用 gives true and false, 支払事前登録 gives false and true.
    const registration_import::Target target{isExpense() || mode_ == u"費用事前登録", isTemplate(),
                                             &business_->Proxy(), methods_, suppliers_};
    registration_import::Header header;
    if (const QString r = registration_import::sf登録データ読込(path, target, header); !r.isEmpty()) {
        exclaim(r + QStringLiteral(" | sf登録データ読込の呼び出しでエラー"));
        return;
    }
    date_->MyDate(header.date);
    // A file that names no payment method leaves the present choice as it is.
    if (!header.methodID.isEmpty()) sfSelectListFromData(method_, header.methodID);
    // The lines came in through the proxy and were not typed in the grid, so the totals and the
    // painted cells are brought up to date here.
    sfRst取引明細合計();
    grid_->viewport()->update();
    forms::msgBox(QStringLiteral("データ読込終了 保存して下さい。"));
}

// ---- 支払登録 / 振込データ作成
// ------------------------------------------------------------------------------

void frm取引::toolbarPayments() {
    if (Form状態() != 1 || (!isExpense() && !isPayment())) return;
    FormControlInit(false);
    // One button with two meanings: an expense creates payment records, a payment creates the
    // transfer file.
    if (isExpense()) {
        PaymentQuestions ask;
        const payment_creation::Expense expense{currentID(), business_->Proxy().rstSub(0), date_->MyDate(),
                                                methods_, suppliers_};
        if (const QString r = payment_creation::sf支払データ作成(expense, ask); !r.isEmpty())
            exclaim(r + QStringLiteral(" | sf支払データ作成の呼び出しでエラー"));
        else
            forms::msgBox(QStringLiteral("支払データ作成終了"));
        return;
    }
    TransferQuestions ask;
    if (const QString r = payables_transfer::sf振込データ作成(currentID(), date_->MyDate(), ask);
        !r.isEmpty()) {
        exclaim(r + QStringLiteral(" | sf振込データ作成の呼び出しでエラー"));
        return;
    }
    // A refusal is no error, so it does not come back as text; it is read from the question object
    // after the error check.
    if (ask.declined()) {
        forms::msgBox(QStringLiteral("振込データは作成しませんでした"));
        return;
    }
    if (ask.stoppedBySetup()) return;
    // The record is shown again as stored, so that the change lock the file set is seen (and kept
    // by a later edit) at once.
    if (const QString shown = business_->sf取引表示(QStringLiteral("GoToZero"), vb::Val(fields_[0]->Text()));
        !shown.isEmpty())
        exclaim(shown + QStringLiteral(" | cmdButton Business.sf取引表示"));
    forms::msgBox(QStringLiteral("振込データ作成終了"));
}

// ---- 設定 ------------------------------------------------------------------------------------------------

// One settings window at a time: a press while it is open does nothing.
void frm取引::toolbarPrinterSettings() {
    if (printerSettings_ || (!isExpense() && !isPayment())) return;
    // A payment has several printed forms and uses the one chosen in the list, while an expense
    // has a single fixed one. The name serves both as the caption and as the key given to the
    // window.
    const QString document = isPayment() ? print_->text() : QStringLiteral("取引費用印刷");
    frmプリンタの設定& settings = printerSettings_.open([] { return new frmプリンタの設定; });
    settings.setCaption(document + QStringLiteral("設定"));
    settings.set伝票名(document);
    settings.showForm();
}

// ---- 履歴表示 ------------------------------------------------------------------------------------------

void frm取引::toolbarHistory() {
    if (history_ || (!isExpense() && !isPayment())) return;
    // The grid's own recordset is used here and not a clone, because its current line decides
    // whose history opens.
    const std::shared_ptr<ado::Recordset>& lines = grid_->dataSource();
    if (!lines || !lines->isOpen() || lines->eof() || lines->bof()) return;
    const vb::Variant id = dfNullToZero(lines->value(QStringLiteral("取引先ID")));
    // A line without a supplier has a Null ID, which becomes 0 and opens nothing.
    if (vb::CDbl(id) <= 0) return;
    const QString kind = isPayment() ? QStringLiteral("支払履歴") : QStringLiteral("費用履歴");
    // history_ knows just this screen's window. The supplier screen opens windows of the same two
    // kinds, so this check by name also prevents a second one beside those.
    if (dfIsFormLoaded(kind)) return;
    frm履歴& history = history_.open([] { return new frm履歴; });
    history.setキャプション(kind);
    history.set取引先ID(id);
    history.set取引先名(dfNullToStr(lines->value(QStringLiteral("コード"))) + QStringLiteral("  ") +
                        dfNullToStr(lines->value(QStringLiteral("取引先名"))));
    history.showForm();
}

// ---- データ ----------------------------------------------------------------------------------------------

// The lines as tab-separated text in a viewer of its own: each viewer gets a temporary file, which it
// removes when it closes, so that an open viewer never sees a later output. Viewers stay open after a
// later output and after the screen closes.
void frm取引::toolbarText() {
    if (!hasLines()) return;
    const std::shared_ptr<ado::Recordset> lines = business_->Proxy().rstSub(0);
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("Brelmar取引XXXXXX.csv")));
    // Without this the file would be deleted when `file` goes out of scope at the end of this
    // function, while the viewer still needs it.
    file.setAutoRemove(false);
    if (!file.open()) {
        forms::msgBox(file.errorString());
        return;
    }
    const QString path = file.fileName();
    // Closed before the export, which writes to the file by its path.
    file.close();
    if (const QString r = sfMakeTabFile(lines->clone(), path); !r.isEmpty()) {
        // No viewer exists yet to remove the file, so a failed export has to delete it here.
        QFile::remove(path);
        forms::msgBox(r);
        return;
    }
    viewer_ = new frmCSV;
    // Nothing owns the viewer, as viewer_ is a weak pointer, so the window must destroy itself
    // when it closes.
    viewer_->setDestroyOnUnload(true);
    viewer_->setCsvFileName(path);
    viewer_->showForm();
}
