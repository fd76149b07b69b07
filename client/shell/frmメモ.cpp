/*
 * Edits one memo text and its auto-show mark, read from T_会社情報 and written back with a single
 * UPDATE. showMemo keeps at most one window and reads the memo once it is shown; activation asks
 * for the same read, and a flag makes the second request do nothing. Errors travel upwards as
 * text, where empty means success, and each level adds its own name before a message box shows the
 * chain.
 */
#include "client/shell/frmメモ.h"

#include <QPlainTextEdit>
#include <QPointer>

#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/shell/CommandButtons.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int kMinHeight = 5640;
constexpr int kMinWidth = 7050;
// The check box works with 1 and 2, not 1 and 0. sfSaveMemo writes its value unchanged to メモ表示,
// and the read takes anything but 1 as unticked.
constexpr int16_t kTicked = 1;
constexpr int16_t kUnticked = 2;

// A QPointer turns null by itself when the window is destroyed, which is how showMemo knows it has
// to create a new one.
QPointer<frmメモ>& instance() {
    static QPointer<frmメモ> window;
    return window;
}

}  // namespace

frmメモ::frmメモ(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmメモ"));
    setCaption(QStringLiteral("備忘メモ"));
    setMdiChild(true);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("RichTextBox1"));
    placeTwips(text_, 120, 240, 6615, 3735);
    autoShow_ = new fennick::ControlSPCheck(this);
    autoShow_->setName(QStringLiteral("ControlSPCheck1"));
    autoShow_->Caption(QStringLiteral("自動表示する"));
    autoShow_->CaptionWidth(1500);
    autoShow_->Value(kUnticked);
    placeTwips(autoShow_, 1200, 4200, 1695, 255);
    const char16_t* captions[2] = {u"保存", u"閉じる"};
    const int lefts[2] = {1080, 4200};
    for (int i = 0; i < 2; ++i) {
        auto* button =
            commandButton(this, QStringLiteral("ControlCmdButton1"), QString::fromUtf16(captions[i]));
        button->setIndex(static_cast<int16_t>(i));
        placeTwips(button, lefts[i], 4560, 1575, 495);
        buttons_[i] = button;
    }
    buttons_[0]->Click.connect([this] { save(); });
    buttons_[1]->Click.connect([this] { unload(); });
}

QString frmメモ::sfGetMemo() {
    vb::CollectionPtr rows;
    const QString read = sfCreateCollectionBySQL(
        QStringLiteral("SELECT T_会社情報.メモ, T_会社情報.メモ表示 FROM T_会社情報;"),
        gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, QString(), rows, gDBPassword);
    if (!read.isEmpty())
        return chainError(read, QStringLiteral("sfGetMemo"), -1,
                          QStringLiteral("sfCreateCollectionBySQL Err"));
    return vb::trap(QStringLiteral("sfGetMemo"), [&] {
        // Without rows the box stays empty and unticked. Rows count from 1 but columns from 0, so
        // first(0) is the memo and first(1) the mark; a Null mark becomes 0 and shows as unticked.
        if (rows && rows->count() > 0) {
            const vb::Array& first = rows->item(1).asArray();
            text_->setPlainText(dfNullToStr(first(0)));
            autoShow_->Value(vb::CInt(dfNullToZero(first(1))) == 1 ? kTicked : kUnticked);
        }
        return QString();
    });
}

QString frmメモ::sfSaveMemo() {
    // There is no WHERE clause, so every row of the table gets the memo; the read takes the first
    // row.
    const QString sql = QStringLiteral("UPDATE T_会社情報 SET T_会社情報.メモ = ") +
                        dfSQLValue(text_->toPlainText()) + QStringLiteral(", T_会社情報.メモ表示 = ") +
                        QString::number(autoShow_->Value()) + QStringLiteral(";");
    const QString written =
        sfCnExecute(sql, gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
    if (!written.isEmpty())
        return chainError(written, QStringLiteral("sfSaveMemo"), -1, QStringLiteral("sfCnExecute Err"));
    return {};
}

void frmメモ::save() {
    const QString result = sfSaveMemo();
    if (!result.isEmpty()) {
        // The text stays in the window, so the operator can try again or copy it.
        forms::msgBox(QStringLiteral("sfSaveMemo Error") + result);
        return;
    }
    unload();
}

void frmメモ::formLoad() {
    setWidth(kMinWidth);
    setHeight(kMinHeight);
    // The minimum size is set first, so the form has a usable size even when this call fails; the
    // failure is only reported.
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        forms::msgBox(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"),
                      forms::mb::Exclamation);
}

void frmメモ::formActivate() { readOnce(); }

void frmメモ::readOnce() {
    if (activated_) return;
    // Set before the read, because the message box of a failed read can bring another activation,
    // which would start the read again.
    activated_ = true;
    const QString read = sfGetMemo();
    if (!read.isEmpty()) {
        forms::msgBox(QStringLiteral("sfGetMemo Error") + read);
        unload();
        return;
    }
    sfFocus(buttons_[1]);
}

void frmメモ::formResize() {
    // The controls are placed after the size is corrected, from the corrected values. At the
    // minimum of 7050 by 5640 the text is 6615 by 3795 and ends at 4035, the check box starts at
    // 4065 and the buttons at 4560, so nothing overlaps.
    if (heightTwips() < kMinHeight) setHeight(kMinHeight);
    if (widthTwips() < kMinWidth) setWidth(kMinWidth);
    placeTwips(text_, 120, 240, widthTwips() - 435, heightTwips() - 1845);
    placeTwips(autoShow_, 1200, heightTwips() - 1575, 1695, 255);
    for (int i = 0; i < 2; ++i)
        placeTwips(buttons_[i], i == 0 ? 1080 : 4200, heightTwips() - 1080, 1575, 495);
}

// A failure to store the position is reported but cancel is left alone, so the window closes all
// the same.
void frmメモ::formUnload(int16_t& cancel) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::Exclamation);
}

void showMemo() {
    if (!instance()) {
        instance() = new frmメモ;
        instance()->setDestroyOnUnload(true);
    }
    instance()->showForm();
    // Covers a showing that brings no activation; after one that did, it returns at once.
    instance()->readOnce();
}

// The pointer can still hold a window that is not loaded, hence the second test.
frmメモ* openMemo() { return instance() && instance()->isLoaded() ? instance().data() : nullptr; }
