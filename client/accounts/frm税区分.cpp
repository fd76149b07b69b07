/*
 * Shows a table of tax categories as repeated rows, edits it and saves it as a whole. The
 * constructor builds the widgets and connects the signals; formLoad then creates the business
 * object, loads the rows and gives its row set to the repeater, whose loaded signal makes
 * rowsLoaded bind the fields. Button clicks go by index to the business object, and a successful
 * save also rebuilds the program's lists before the screen closes.
 */
#include "client/accounts/frm税区分.h"

#include <QFrame>

#include "client/context/M経理定数_Collections.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/M安全なプロシージャ_Result.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/repeater/DataRepeater.h"

namespace {

// Design size in twips: formResize holds the width at this value and treats the height as a
// minimum.
constexpr int kWidth = 7365;
constexpr int kHeight = 5580;

}  // namespace

frm税区分::frm税区分(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm税区分"));
    setCaption(QStringLiteral("税区分"));
    auto* title = new forms::Label(this);
    title->setText(QStringLiteral("税区分表"));
    placeTwips(title, 240, 240, 3000, 360);
    rows_ = new repeater::DataRepeater(this);
    rows_->setName(QStringLiteral("DataRepeater1"));
    // 3120 twips high at the design height: the rows end at 3840, 240 above the button frame at
    // 4080. formResize repeats the same offsets.
    placeTwips(rows_, 240, 720, 6855, kHeight - 2460);
    // Connected before formLoad names the repeated control, so the loaded signal finds its
    // handler.
    rows_->RepeatedControlLoaded.connect([this] { rowsLoaded(); });
    frame_ = new QFrame(this);
    placeTwips(frame_, 240, kHeight - 1500, 6855, 900);
    const char16_t* captions[4] = {u"登録", u"行追加", u"行削除", u"キャンセル"};
    const int lefts[4] = {240, 1800, 3360, 5280};
    for (int i = 0; i < 4; ++i) {
        auto* button = new garvent::ControlCmdButton(frame_);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->Caption(QString::fromUtf16(captions[i]));
        placeTwips(button, lefts[i], 240, 1335, 495);
        button->Click.connect([this, i] { clicked(i); });
        buttons_[i] = button;
    }
}

frm税区分::~frm税区分() = default;

bool frm税区分::warn(const QString& result, const QString& label) {
    if (result.isEmpty()) return false;
    forms::msgBox(result + label, forms::mb::OKOnly | forms::mb::Exclamation);
    return true;
}

void frm税区分::formLoad() {
    setHeight(kHeight);
    setWidth(kWidth);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        forms::msgBox(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    business_ = std::make_unique<CB税区分>();
    if (warn(business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo),
             QStringLiteral(" | Form_Load Business.sfSetDBPath")))
        return;
    const QString loaded = business_->sfLoad税区分();
    // An empty table is no failure here: its row set is still bound below, so that rows can be
    // added to it.
    if (loaded != QStringLiteral("Recordset is Empty") &&
        warn(loaded, QStringLiteral(" | Form_Load Business.sfLoad税区分")))
        return;
    rows_->setDataSource(business_->rows());
    rows_->setRepeatedControlName(QStringLiteral("Belmoro.DR税区分"));
}

void frm税区分::rowsLoaded() {
    rows_->lower();
    const repeater::DataFormat whole(QStringLiteral("######0"));
    const std::pair<const char16_t*, const char16_t*> bindings[] = {
        {u"ID", u"######0"},      {u"コード", u"######0"},   {u"税区分名", nullptr},
        {u"税率", u"######0.00"}, {u"課税区分", u"######0"}, {u"貸借", nullptr},
        {u"属性", u"######0"},    {u"削除", u"######0"},     {u"グループ", u"######0"}};
    for (const auto& [field, format] : bindings) {
        const QString name = QString::fromUtf16(field);
        // The same name is passed for both sides of the binding; a null format gives the default
        // DataFormat, as for the two text columns.
        rows_->repeaterBindings().add(
            name, name, format ? repeater::DataFormat(QString::fromUtf16(format)) : repeater::DataFormat());
    }
}

void frm税区分::clicked(int index) {
    if (index == 3) {
        unload(forms::unloadmode::Code);
        return;
    }
    if (!business_) return;
    const char16_t* labels[3] = {u"Business.sfSave税区分 の呼び出しエラー",
                                 u"Business.sf行追加 の呼び出しエラー",
                                 u"Business.sf行削除 の呼び出しエラー"};
    const QString r = index == 0   ? business_->sfSave税区分()
                      : index == 1 ? business_->sf行追加()
                                   : business_->sf行削除();
    // A failure leaves the screen open with the rows unrefreshed, so the operator can go on or
    // cancel.
    if (!r.isEmpty()) {
        forms::msgBox(r + QStringLiteral(" | ") +
                      dfSemCreate(QStringLiteral("ControlCmdButton1_Click "), -1,
                                  QString::fromUtf16(labels[index]), QString()));
        return;
    }
    rows_->refresh();
    if (index != 0) return;
    // The slip screens take categories from the program's lists: they are rebuilt at once.
    const QString rebuilt = sfSetCol();
    // The save has already succeeded, so a failed rebuild is just reported and the screen closes
    // all the same.
    if (!rebuilt.isEmpty()) forms::msgBox(rebuilt, forms::mb::OKOnly | forms::mb::Exclamation);
    unload(forms::unloadmode::Code);
}

void frm税区分::formResize() {
    if (widthTwips() != kWidth) setWidth(kWidth);
    if (heightTwips() < kHeight) setHeight(kHeight);
    // Read after the clamp above. At 7000 twips the rows become 4540 high and end at 5260, and the
    // frame sits at 5500.
    const int h = heightTwips();
    placeTwips(frame_, 240, h - 1500, 6855, 900);
    placeTwips(rows_, 240, 720, 6855, h - 2460);
}

void frm税区分::formUnload(int16_t&) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    // The repeater lets go of the row set before the object that supplied it is destroyed; 終了
    // comes last, so its handlers find business() null.
    rows_->setDataSource(nullptr);
    business_.reset();
    終了.raise();
}
