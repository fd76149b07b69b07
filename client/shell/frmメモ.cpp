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
constexpr int16_t kTicked = 1;
constexpr int16_t kUnticked = 2;

QPointer<frmメモ>& instance() {
    static QPointer<frmメモ> window;
    return window;
}

}  // namespace

frmメモ::frmメモ(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmメモ"));
    setCaption(QStringLiteral("備忘メモ"));
    setMdiChild(true);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("RichTextBox1"));
    placeTwips(m_text, 120, 240, 6615, 3735);
    m_autoShow = new fennick::ControlSPCheck(this);
    m_autoShow->setName(QStringLiteral("ControlSPCheck1"));
    m_autoShow->Caption(QStringLiteral("自動表示する"));
    m_autoShow->CaptionWidth(1500);
    m_autoShow->Value(kUnticked);
    placeTwips(m_autoShow, 1200, 4200, 1695, 255);
    const char16_t* captions[2] = {u"保存", u"閉じる"};
    const int lefts[2] = {1080, 4200};
    for (int i = 0; i < 2; ++i) {
        auto* button =
            commandButton(this, QStringLiteral("ControlCmdButton1"), QString::fromUtf16(captions[i]));
        button->setIndex(static_cast<int16_t>(i));
        placeTwips(button, lefts[i], 4560, 1575, 495);
        m_buttons[i] = button;
    }
    m_buttons[0]->Click.connect([this] { save(); });
    m_buttons[1]->Click.connect([this] { unload(); });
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
        if (rows && rows->count() > 0) {
            const vb::Array& first = rows->item(1).asArray();
            m_text->setPlainText(dfNullToStr(first(0)));
            m_autoShow->Value(vb::CInt(dfNullToZero(first(1))) == 1 ? kTicked : kUnticked);
        }
        return QString();
    });
}

QString frmメモ::sfSaveMemo() {
    const QString sql = QStringLiteral("UPDATE T_会社情報 SET T_会社情報.メモ = ") +
                        dfSQLValue(m_text->toPlainText()) + QStringLiteral(", T_会社情報.メモ表示 = ") +
                        QString::number(m_autoShow->Value()) + QStringLiteral(";");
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
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        forms::msgBox(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"),
                      forms::mb::Exclamation);
}

void frmメモ::formActivate() { readOnce(); }

void frmメモ::readOnce() {
    if (m_activated) return;
    m_activated = true;
    const QString read = sfGetMemo();
    if (!read.isEmpty()) {
        forms::msgBox(QStringLiteral("sfGetMemo Error") + read);
        unload();
        return;
    }
    sfFocus(m_buttons[1]);
}

void frmメモ::formResize() {
    if (height() < kMinHeight) setHeight(kMinHeight);
    if (width() < kMinWidth) setWidth(kMinWidth);
    placeTwips(m_text, 120, 240, width() - 435, height() - 1845);
    placeTwips(m_autoShow, 1200, height() - 1575, 1695, 255);
    for (int i = 0; i < 2; ++i) placeTwips(m_buttons[i], i == 0 ? 1080 : 4200, height() - 1080, 1575, 495);
}

void frmメモ::formUnload(int16_t& cancel) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), height(), width());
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
    instance()->readOnce();
}

frmメモ* openMemo() { return instance() && instance()->isLoaded() ? instance().data() : nullptr; }
