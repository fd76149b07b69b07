/*
 * Lets the operator name the data source of one of four systems and keeps its path and kind in
 * gDataBase. Three frames lie on the same spot; showPage makes one of them visible, and the
 * buttons move between them. The name given to setデータソース名 and the matching call flag decide which
 * fields 完了 writes, so both must be set before it is pressed. Closing passes through queryUnload,
 * which tests the stored paths and then either queues the main window's next step or asks whether
 * to end the program.
 */
#include "client/shell/frmデータソースの指定.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "client/context/ProgramGlobals.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/ShellGlobals.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "runtime/forms/FileDialogs.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/OptionButton.h"
#include "runtime/forms/TextBox.h"

namespace {

constexpr int kWidth = 5100;
constexpr int kHeight = 3500;
const QString kJetPrefix = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");

QPushButton* pushButton(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    placeTwips(button, left, top, 1095, 375);
    return button;
}

// An empty path or a kind other than 0 leaves the connection string as it was; it is not cleared.
// With C:\a.mdb and kind 0 the result is Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\a.mdb.
void buildJetString(const QString& dir, int16_t kind, QString& connection) {
    if (!dir.isEmpty() && kind == 0) connection = kJetPrefix + dir;
}

}  // namespace

frmデータソースの指定::frmデータソースの指定(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmデータソースの指定"));
    setCaption(QStringLiteral("データソースの指定"));
    setMdiChild(true);
    build();
}

void frmデータソースの指定::build() {
    const char16_t* titles[3] = {u"MDB or SQL", u"MDBの指定", u"SQLの指定"};
    for (int i = 0; i < 3; ++i) {
        auto* frame = new forms::Frame(this);
        frame->setName(QStringLiteral("Frame%1").arg(i + 1));
        frame->setTitle(QString::fromUtf16(titles[i]));
        placeTwips(frame, 120, 120, 4695, 2655);
        pages_[i] = frame;
    }
    const char16_t* kinds[2] = {u"MDBファイル", u"Microsoft SQLサーバー"};
    for (int i = 0; i < 2; ++i) {
        auto* option = new forms::OptionButton(pages_[0]);
        // Both options carry the same name and are told apart by their index, 0 for the data file
        // and 1 for the server.
        option->setName(QStringLiteral("Option1"));
        option->setIndex(static_cast<int16_t>(i));
        option->setText(QString::fromUtf16(kinds[i]));
        placeTwips(option, 480, 480 + 480 * i, 3600, 375);
        options_[i] = option;
    }
    connect(pushButton(pages_[0], QStringLiteral("cmdキャンセル1"), QStringLiteral("キャンセル"), 1920, 2040),
            &QPushButton::clicked, this, [this] { unload(); });
    connect(pushButton(pages_[0], QStringLiteral("cmd次へ"), QStringLiteral("次へ"), 3240, 2040),
            &QPushButton::clicked, this, [this] { next(); });

    auto* label = new QLabel(QStringLiteral("ファイル名"), pages_[1]);
    placeTwips(label, 240, 480, 1200, 300);
    fileName_ = new forms::TextBox(pages_[1]);
    fileName_->setName(QStringLiteral("txtMdbFileName"));
    placeTwips(fileName_, 240, 840, 4215, 345);
    connect(pushButton(pages_[1], QStringLiteral("cmd参照"), QStringLiteral("参照"), 3360, 1320),
            &QPushButton::clicked, this, [this] { browse(); });
    connect(pushButton(pages_[1], QStringLiteral("cmd戻る"), QStringLiteral("戻る"), 1920, 2040),
            &QPushButton::clicked, this, [this] { showPage(0); });
    connect(pushButton(pages_[1], QStringLiteral("cmdMDB完了"), QStringLiteral("完了"), 3240, 2040),
            &QPushButton::clicked, this, [this] { finishFile(); });

    // The server page keeps its design, but this build never shows it and stores nothing from it.
    const char16_t* fields[4] = {u"サーバー名", u"データベース名", u"ユーザー名", u"パスワード"};
    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(QString::fromUtf16(fields[i]), pages_[2]);
        placeTwips(caption, 240, 360 + 405 * i, 1400, 300);
        auto* box = new forms::TextBox(pages_[2]);
        box->setName(QStringLiteral("txt") + QString::fromUtf16(fields[i]));
        if (i == 3) box->setEchoMode(QLineEdit::Password);
        placeTwips(box, 1680, 360 + 405 * i, 2775, 345);
    }
    connect(pushButton(pages_[2], QStringLiteral("cmd戻る"), QStringLiteral("戻る"), 1920, 2040),
            &QPushButton::clicked, this, [this] { showPage(0); });
    pushButton(pages_[2], QStringLiteral("cmdSQL完了"), QStringLiteral("完了"), 3240, 2040);
}

// The search is limited to the visible page because cmd戻る exists on two of them. A button on a
// hidden page gives nullptr, and so does any name while the form itself is not on screen.
QPushButton* frmデータソースの指定::button(const QString& name) const {
    for (forms::Frame* page : pages_)
        if (page->isVisible())
            if (auto* found = page->findChild<QPushButton*>(name)) return found;
    return nullptr;
}

int frmデータソースの指定::pageShown() const {
    for (int i = 0; i < 3; ++i)
        if (pages_[i]->isVisible()) return i;
    // Also the answer before the form is shown, since a child of a hidden window does not count as
    // visible.
    return -1;
}

void frmデータソースの指定::setデータソース名(const QString& name) {
    データソース名_ = name;
    setCaption(name + QStringLiteral("の指定"));
}

void frmデータソースの指定::formLoad() {
    setWidth(kWidth);
    setHeight(kHeight);
    showPage(0);
}

void frmデータソースの指定::formActivate() { fill(); }

void frmデータソースの指定::formResize() {
    // The size is set only when it differs, so a resize caused by these calls finds nothing left
    // to do and the sequence ends.
    if (widthTwips() != kWidth) setWidth(kWidth);
    if (heightTwips() != kHeight) setHeight(kHeight);
}

// Runs on each activation. The path box is filled only while it is empty, so a path being typed
// survives a switch to another window, whereas the option goes back to the stored kind.
void frmデータソースの指定::fill() {
    if (データソース名_ != QStringLiteral("カイモ")) return;
    options_[gDataBase.M_MDBorSQL_Kaimo != 0 ? 1 : 0]->setChecked(true);
    if (fileName_->text().isEmpty()) fileName_->setText(gDataBase.M_MDB_Dir_Kaimo);
}

void frmデータソースの指定::showPage(int page) {
    for (int i = 0; i < 3; ++i) pages_[i]->setVisible(i == page);
}

void frmデータソースの指定::next() {
    // The server choice stops here with a message and the choice page stays up; only the data file
    // choice leads on.
    if (options_[1]->isChecked()) {
        forms::msgBox(QStringLiteral(
            "このバージョンではMicrosoft SQLサーバーは使用できません。MDBファイルを指定して下さい。"));
        return;
    }
    showPage(1);
    fileName_->setFocus();
}

void frmデータソースの指定::browse() {
    forms::FileDialogRequest request;
    request.filter = QStringLiteral("データベースファイル (*.mdb)");
    const QString chosen = forms::chooseFile(request);
    // A cancelled dialog gives an empty name, and the path typed before is then kept.
    if (!chosen.isEmpty()) fileName_->setText(chosen);
}

// Stores the trimmed path under the system whose name is set, provided the opener turned on that
// system's flag. If no branch fits, gDataBase keeps its paths and the closing check runs on those.
// The kind is set to 0 along with the path because buildJetString composes a string for kind 0
// only.
void frmデータソースの指定::finishFile() {
    const QString path = fileName_->text().trimmed();
    if (データソース名_ == QStringLiteral("ミルカ") && ミルカコール_) {
        gDataBase.M_MDB_Dir_Mirka = path;
        gDataBase.M_MDBorSQL_Mirka = 0;
    } else if (データソース名_ == QStringLiteral("カイモ") && カイモコール_) {
        gDataBase.M_MDB_Dir_Kaimo = path;
        gDataBase.M_MDBorSQL_Kaimo = 0;
    } else if (データソース名_ == QStringLiteral("トリバン") && トリバンコール_) {
        gDataBase.M_MDB_Dir_Trivan = path;
        gDataBase.M_MDBorSQL_Trivan = 0;
    } else if (データソース名_ == QStringLiteral("ナベロ") && ナベロコール_) {
        gDataBase.M_MDB_Dir_Navelo = path;
        gDataBase.M_MDBorSQL_Navelo = 0;
    }
    // Must come after the path is stored and before unload, so that the strings match the new path
    // by the time the main window goes on.
    コネクション文字作成();
    unload();
}

// Only data-file strings are composed: a server string would carry its password in clear.
void frmデータソースの指定::コネクション文字作成() {
    DataBaseData& d = gDataBase;
    buildJetString(d.M_MDB_Dir_Mirka, d.M_MDBorSQL_Mirka, d.M_ConnectionString_Mirka);
    buildJetString(d.M_MDB_Dir_Kaimo, d.M_MDBorSQL_Kaimo, d.M_ConnectionString_Kaimo);
    buildJetString(d.M_MDB_Dir_Navelo, d.M_MDBorSQL_Navelo, d.M_ConnectionString_Navelo);
    buildJetString(d.M_MDB_Dir_Trivan, d.M_MDBorSQL_Trivan, d.M_ConnectionString_Trivan);
}

// The accounting data file itself must open; the employee system's is tested only when the opener
// let the dialog store it, so the dialog can always be left.
bool frmデータソースの指定::passesClosingCheck() {
    // An empty answer from sfConnectOK means the file opened. On failure the dialog is switched to
    // the failing system, so its caption and the next 完了 refer to that one. This test comes first,
    // so when both files fail it is ミルカ that is named.
    if (ミルカコール_ && gDataBase.DataBaseType != QStringLiteral("A") &&
        (gDataBase.M_MDB_Dir_Mirka.isEmpty() ||
         !sfConnectOK(gDataBase.M_MDB_Dir_Mirka, gDBPassword).isEmpty())) {
        setデータソース名(QStringLiteral("ミルカ"));
        return false;
    }
    if (!カイモコール_) return true;
    if (gDataBase.M_MDB_Dir_Kaimo.isEmpty() ||
        !sfConnectOK(gDataBase.M_MDB_Dir_Kaimo, gDBPassword).isEmpty()) {
        setデータソース名(QStringLiteral("カイモ"));
        return false;
    }
    return true;
}

// Leaving cancel untouched lets the form close. Once an outcome is settled checked_ is set, and a
// later query returns at once without testing the files or queuing a second step.
void frmデータソースの指定::queryUnload(int16_t& cancel, int16_t unloadMode) {
    if (checked_) return;
    MDIMain_Kaimo* frame = MDIMain_Kaimo::instance();
    if (passesClosingCheck()) {
        checked_ = true;
        // The call is queued so that it runs from the event loop after this unload has returned,
        // not in the middle of it. With frame as the context object, Qt drops the call if the main
        // window is destroyed first.
        if (frame)
            QMetaObject::invokeMethod(
                frame, [frame] { frame->openDataSource(); }, Qt::QueuedConnection);
        return;
    }
    if (gConnectOK.isEmpty() && カイモコール_ && !gDataBase.M_MDB_Dir_Kaimo.isEmpty()) {
        // No data file has opened in this run: the login and the company choice take over.
        checked_ = true;
        if (frame)
            QMetaObject::invokeMethod(
                frame, [frame] { frame->openOwnLogin(); }, Qt::QueuedConnection);
        return;
    }
    // Closing is refused before the question is put. Any answer but Yes leaves it refused, with
    // the form back on the choice page and an empty path box; the path in gDataBase is not
    // touched.
    cancel = 1;
    fileName_->clear();
    showPage(0);
    if (forms::msgBox(QStringLiteral("データベースを開けません。プログラムを終了しますか"),
                      forms::mb::YesNo) == forms::answer::Yes) {
        checked_ = true;
        cancel = 0;
        if (frame)
            QMetaObject::invokeMethod(
                frame, [frame] { frame->close(); }, Qt::QueuedConnection);
    }
}
