/*
 * Lays out the month-lock boxes and buttons in code and moves the box values between the screen,
 * the company file and the caller's flags. Loading sizes the window, places it and sets the Tags;
 * the first activation then fills captions and values. That activation also sets columns_, which
 * maps a box position to a column number, and rowRead_, which records whether the table had a row.
 * sf登録 depends on both, so FormControlInit has to run before it. Failures travel as text and end
 * in a message box.
 */
#include "client/company/frm変更ロック.h"

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"

namespace {
constexpr int kWidth = 4245;
constexpr int kHeight = 7320;
constexpr int kBoxTop = 600;
constexpr int kBoxStep = 360;

// Month number of the first day of the fiscal year; a start date of 1 April gives 4. Called inside
// the try of FormControlInit, so a vb::Error from the conversion ends in a message there.
int startMonth() { return vb::Month(vb::CDate(g会社.会計期間開始日).asDateSerial()); }

void showError(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }
}  // namespace

frm変更ロック::frm変更ロック(monthlock::Flags& locks, QWidget* parent) : forms::Form(parent), locks_(locks) {
    setName(QStringLiteral("frm変更ロック"));
    setCaption(QStringLiteral("変更ロック"));
    build();
}

void frm変更ロック::build() {
    label_ = new forms::Label(this);
    label_->setName(QStringLiteral("Label1"));
    label_->setText(QStringLiteral("月単位で変更ロック"));
    placeTwips(label_, 360, 180, 3000, 300);
    for (int i = 0; i < 15; ++i) {
        auto* box = new fennick::ControlSPCheck(this);
        box->setName(QStringLiteral("ControlSPCheck1"));
        // The boxes share one name and are told apart by index, 0 to 14. Their tab indexes are the
        // same numbers, and the buttons continue with 15 and 16.
        box->setIndex(int16_t(i));
        box->setTabIndex(int16_t(i));
        box->CaptionWidth(2000);
        placeTwips(box, 600, kBoxTop + kBoxStep * i, 2800, 330);
        box->Out.connect([this, box](int16_t& key) { CursorIdou(*this, box, key); });
        boxes_[i] = box;
    }
    const char16_t* captions[2] = {u"登録", u"キャンセル"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->setTabIndex(int16_t(15 + i));
        button->Caption(QString::fromUtf16(captions[i]));
        // The buttons stand below the last box: 600 + 360 * 15 + 180 puts their top at 6180, with
        // left edges at 480 and 2160.
        placeTwips(button, 480 + 1680 * i, kBoxTop + kBoxStep * 15 + 180, 1335, 495);
        // i is captured by value, so the handler keeps its own index after the loop ends: 0
        // stores, 1 closes without storing.
        button->Click.connect([this, i] { buttonClicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[i] = button;
    }
    // Comes last because the order is built from tab indexes that the controls have by now.
    applyTabOrder();
}

QString frm変更ロック::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        // Boxes 0 to 13 get the Tags 11, 21 and so on up to 141.
        for (int i = 0; i < 14; ++i) boxes_[i]->setTag(QString::number(11 + 10 * i));
        const bool interim = g会社.中間決算 == 1;
        // The interim box is hidden, not removed: it stays in boxes_, so reading and sf登録 still
        // handle its column when the company closes no interim period.
        boxes_[14]->setTag(interim ? QStringLiteral("151") : QStringLiteral("-151"));
        boxes_[14]->setVisible(interim);
        buttons_[0]->setTag(QStringLiteral("161"));
        buttons_[1]->setTag(QStringLiteral("169"));
        return QString();
    });
}

void frm変更ロック::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setWidth(kWidth);
    setHeight(kHeight);
    const QString placed = sfSetForm位置(this);
    // A failure to restore the position is reported but does not stop the loading.
    if (!placed.isEmpty()) showError(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"));
    sfSetTag();
    forms::setMousePointer(forms::pointer::Default);
}

void frm変更ロック::formActivate() {
    // A later activation must not read the row again, as that would overwrite ticks not yet
    // stored.
    if (activated_) return;
    activated_ = true;
    forms::setMousePointer(forms::pointer::Hourglass);
    FormControlInit();
    forms::setMousePointer(forms::pointer::Default);
}

void frm変更ロック::FormControlInit() {
    try {
        const int start = startMonth();
        // Columns and captions come from the same start month, so position i means the same month
        // in both. A change to the order of one needs the same change in the other.
        columns_ = monthlock::columns(start);
        const std::array<QString, 15> captions = monthlock::captions(start);
        for (int i = 0; i < 15; ++i) boxes_[i]->Caption(captions[i]);

        vb::CollectionPtr rows;
        // No key column is given, so the row is fetched by position; item(1) is the first, as the
        // collection counts from one.
        const QString read = sfCreateCollectionBySQL(QStringLiteral("SELECT T_月ロック.* FROM T_月ロック;"),
                                                     gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo,
                                                     QString(), rows, gDBPassword);
        if (!read.isEmpty()) {
            forms::msgBox(read + QStringLiteral(" | ") +
                              dfSemCreate(QStringLiteral("FormControlInit "), -1,
                                          QStringLiteral("sfCreateCollectionBySQL Err"), QString()) +
                              QStringLiteral("  in  FormControlInit"),
                          forms::mb::OKOnly);
            return;
        }
        // An empty table is not an error: the boxes then start with 2, and rowRead_ stays false so
        // that sf登録 inserts a row.
        rowRead_ = rows->count() > 0;
        for (int i = 0; i < 15; ++i) {
            const int16_t value = rowRead_ ? vb::CInt(rows->item(1)(columns_[i])) : int16_t(2);
            boxes_[i]->Value(value);
        }
        sfFocus(boxes_[0]);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description() + QStringLiteral("  in  FormControlInit"), forms::mb::OKOnly);
    }
}

// One statement for the row; a file whose table lost its row gets it back, so that what 登録
// reports as stored is stored. The flags in memory change only after the file took the values.
QString frm変更ロック::sf登録() {
    return vb::trap(QStringLiteral("sf登録 "), [&] {
        // Works on a copy, so an entry that no box maps to keeps its value when the copy is
        // written back.
        monthlock::Flags flags = locks_;
        QStringList columns, values, assignments;
        for (int i = 0; i < 15; ++i) {
            const int column = columns_[i];
            const int16_t value = boxes_[i]->Value();
            flags[column] = value;
            // The column names are numbers and need brackets in SQL. Column 4 with value 1 gives
            // [4] and 1 for the INSERT, and T_月ロック.[4] = 1 for the UPDATE.
            columns << QStringLiteral("[%1]").arg(column);
            values << QString::number(value);
            assignments << QStringLiteral("T_月ロック.[%1] = %2").arg(column).arg(value);
        }
        // The UPDATE has no WHERE clause and so relies on the table holding a single row.
        const QString sql =
            rowRead_
                ? QStringLiteral("UPDATE T_月ロック SET ") + assignments.join(QStringLiteral(", ")) + u';'
                : QStringLiteral("INSERT INTO T_月ロック (") + columns.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + QStringLiteral(");");
        const QString result =
            sfCnExecute(sql, gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        if (!result.isEmpty())
            return result + QStringLiteral(" | ") +
                   dfSemCreate(QStringLiteral("sf登録 "), -1,
                               QStringLiteral("sfCnExecute の呼び出しでエラー"), QString());
        // After an INSERT the row exists; another store from this form must update it, not add a
        // second one.
        rowRead_ = true;
        locks_ = flags;
        return QString();
    });
}

void frm変更ロック::buttonClicked(int index) {
    if (index == 1) {
        unload();
        return;
    }
    const QString result = sf登録();
    if (!result.isEmpty()) {
        // The form stays open after a failed store, so the ticks are kept and the operator can try
        // again or cancel.
        showError(result + QStringLiteral(" | ControlCmdButton1_Click.sf登録 の呼び出しでエラー"));
        return;
    }
    unload();
}

void frm変更ロック::formResize() {
    try {
        // Puts the fixed size back whenever the window is resized.
        setWidth(kWidth);
        setHeight(kHeight);
    } catch (const vb::Error&) {
        // A minimised window cannot take a size; it gets it back when restored.
        return;
    }
}

void frm変更ロック::formUnload(int16_t& cancel) {
    // The position is saved under the form's caption. A failure is shown, but cancel is left
    // untouched, so the form still closes.
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        showError(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
}
