/*
 * Builds a condition form with a result grid, runs the statement build from those conditions and
 * exports the grid to a text file shown in a viewer. The first button goes through sfデータ作成, which
 * gathers the controls into a statement::Conditions, runs the build and, on success, has
 * SetMSFlexGrid read the rows back and refill the grid. The same SetMSFlexGrid draws the bare
 * headers during construction, when business_ does not exist yet. formLoad must therefore have run
 * before a build, as it creates business_. Position and field values are restored in formLoad and
 * saved in formUnload.
 */
#include "client/payables/frm資料せん.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QScrollBar>
#include <QTemporaryFile>

#include "client/context/M関数_会社.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmCSV.h"
#include "client/engine/CB伝票検索.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Grid.h"
#include "common/ui/M安全なプロシージャ_TabFile.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {
// The opening width and also the smallest one: formResize sets a narrower window back to it.
constexpr int kWidth = 9960;
constexpr int kHeight = 6975;
constexpr int kGridTop = 1500;

// Headers and widths of the list; the date column is wide enough for a whole date.
const struct {
    const char16_t* header;
    int width;
} kColumns[10] = {{u"コード", 600},    {u"日付", 1300},         {u"取引先名", 2500}, {u"税抜金額", 1000},
                  {u"税額", 1000},     {u"主科目の順番", 1200}, {u"住所", 4000},     {u"主科目名", 1500},
                  {u"副科目名", 2000}, {u"相手主科目名", 1500}};
}  // namespace

frm資料せん::frm資料せん(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm資料せん"));
    setCaption(QStringLiteral("資料せん"));
    build();
}

// Defined here and not in the header, because the unique_ptr to CB伝票検索 needs the complete type to
// delete it and the header only declares the class.
frm資料せん::~frm資料せん() = default;

void frm資料せん::build() {
    auto* title = new forms::Label(this);
    title->setName(QStringLiteral("Label1"));
    title->setText(QStringLiteral("資料せん"));
    placeTwips(title, 120, 60, 1500, 300);
    auto* period = new forms::Frame(this);
    period->setTitle(QStringLiteral("対象期間"));
    placeTwips(period, 120, 360, 4200, 1080);
    for (int i = 0; i < 2; ++i) {
        auto* d = new sorvik::ControlHizuke(period);
        d->setName(QStringLiteral("ControlHizuke1"));
        d->setIndex(int16_t(i));
        forms::PropertyBag bag;
        bag.write(QStringLiteral("Caption"), QString());
        d->ReadProperties(bag);
        d->CheckMin(true);
        d->CheckMax(true);
        d->ChangeColorOk(true);
        // A period box, as on the other condition screens: the today button has no room beside it.
        d->Kyou(false);
        // The last date under the first, each wide enough for the era row (era list and two-digit
        // year) as for the western one.
        placeTwips(d, i == 0 ? 120 : 840, i == 0 ? 240 : 630, 2460, 330);
        dates_[i] = d;
    }
    auto* tilde = new forms::Label(period);
    tilde->setName(QStringLiteral("Label2"));
    tilde->setText(QStringLiteral("～"));
    placeTwips(tilde, 2640, 270, 200, 255);
    const struct {
        const char16_t* caption;
        int32_t type;
        int16_t captionWidth;
        int left;
    } fields[2] = {{u"主科目", lumeno::数値, 800, 4500}, {u"金額", lumeno::通貨, 400, 6600}};
    for (int i = 0; i < 2; ++i) {
        fields_[i] = lumeno::SuperTB::fromDesign(
            this, {{QStringLiteral("FieldType"), fields[i].type},
                   {QStringLiteral("Caption"), QString::fromUtf16(fields[i].caption)},
                   {QStringLiteral("UpDownOrRightLeft"), int16_t(1)},
                   {QStringLiteral("CaptionWidth"), fields[i].captionWidth},
                   {QStringLiteral("Alignment"), int16_t(1)}});
        fields_[i]->setName(QStringLiteral("SuperTB1"));
        fields_[i]->setIndex(int16_t(i));
        fields_[i]->Text(QString());
        placeTwips(fields_[i], fields[i].left, 500, 1900, 300);
    }
    side_ = new ravisco::ControlSPOption(this);
    side_->setName(QStringLiteral("ControlSPOption1"));
    forms::PropertyBag options;
    options.write(QStringLiteral("Caption"), QStringLiteral("主科目の貸借"));
    options.write(QStringLiteral("OP1Caption"), QStringLiteral("借方"));
    options.write(QStringLiteral("OP2Caption"), QStringLiteral("貸方"));
    // The two visible choices stand side by side: k = 1 gives a left edge of 120, k = 2 one of
    // 1120.
    for (int k = 1; k <= 2; ++k) {
        options.write(QStringLiteral("OP%1Top").arg(k), int16_t(260));
        options.write(QStringLiteral("OP%1Left").arg(k), int16_t(120 + 1000 * (k - 1)));
    }
    // The remaining four options are blanked and hidden, which leaves just the two sides to choose
    // from.
    for (int k = 3; k <= 6; ++k) {
        options.write(QStringLiteral("OP%1Caption").arg(k), QString());
        options.write(QStringLiteral("OP%1Visible").arg(k), false);
    }
    side_->ReadProperties(options);
    side_->Value(1);
    placeTwips(side_, 4500, 850, 2400, 600);
    const char16_t* captions[2] = {u"実行", u"データ"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->Caption(QString::fromUtf16(captions[i]));
        placeTwips(button, 7200 + 1300 * i, 880, 1215, 420);
        // The index is captured by value, as the loop variable is gone when the click comes. Only
        // the build reports its error here; exportList shows its own messages.
        button->Click.connect([this, i] {
            if (i == 1) {
                exportList();
                return;
            }
            const QString result = sfデータ作成();
            if (!result.isEmpty())
                forms::msgBox(result + QStringLiteral(" | sfデータ作成 の呼び出しでエラー"),
                              forms::mb::OKOnly);
        });
        buttons_[i] = button;
    }
    // The steps of a build: 1 started, 2 roster copied, 3 lines found; back to 0 when it ends.
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setRange(0, 10);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    placeTwips(progress_, 7200, 1330, 2515, 135);
    grid_ = new forms::FlexGrid(this);
    grid_->setName(QStringLiteral("MSFlexGrid1"));
    setWidth(kWidth);
    setHeight(kHeight);
    // Called by hand once the grid exists, since formResize is what gives the grid its place.
    formResize();
    SetMSFlexGrid();
}

QString frm資料せん::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        dates_[0]->setTag(QStringLiteral("11;CTLName日付から;DTdate;"));
        dates_[1]->setTag(QStringLiteral("21;CTLName日付まで;DTdate;"));
        fields_[0]->setTag(QStringLiteral("19;CTLName主科目;DTint;"));
        fields_[1]->setTag(QStringLiteral("29;CTLName金額;DTint;"));
        side_->setTag(QStringLiteral("12;CTLName主科目の順番;DTint;"));
        return QString();
    });
}

void frm資料せん::formLoad() {
    sfSetTag();
    // The period in the company's date format, as on every screen.
    for (auto* d : dates_) d->Reki(g会社.日付の書式 == 1 ? 0 : 1);
    // The company's fiscal period, unless a period kept from an earlier opening comes back below.
    dates_[0]->MyDate(vb::CStr(g会社.会計期間開始日));
    dates_[1]->MyDate(vb::CStr(g会社.会計期間終了日));
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        forms::msgBox(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    sfSetForm値(this);
    // Until this object exists SetMSFlexGrid reads no rows, and sfデータ作成 dereferences it without a
    // test, so it has to be there before the first click on 実行.
    business_ = std::make_unique<CB伝票検索>();
}

// The window opens with the keyboard at its first field: nothing else of it takes the focus on its own.
void frm資料せん::formActivate() {
    if (activated_) return;
    activated_ = true;
    // The focus is set only when no widget of the application has it, so a field that already took
    // it keeps it.
    if (!QApplication::focusWidget()) sfFocus(dates_[0]);
}

statement::Conditions frm資料せん::conditions() const {
    // An empty date becomes an empty Variant and not an empty string, so the conditions can tell a
    // missing date from a typed text.
    auto dateOf = [](sorvik::ControlHizuke* d) {
        const QString text = d->MyDate();
        return text.isEmpty() ? vb::Variant() : vb::Variant(text);
    };
    return {dateOf(dates_[0]), dateOf(dates_[1]), fields_[0]->Text(), fields_[1]->Text(), side_->Value()};
}

QString frm資料せん::sfデータ作成() {
    // Resets the bar in its destructor, so that each return below, and an exception too, leaves it
    // at 0.
    struct BarReset {
        QProgressBar* bar;
        ~BarReset() { bar->setValue(0); }
    } reset{progress_};
    progress_->setValue(1);
    // The callback moves the bar to step 2 from inside the build, at the moment the build chooses
    // to call it. The conditions are taken from the controls once, before the build starts.
    const QString result =
        statement::sfデータ作成(conditions(), *business_, [this] { progress_->setValue(2); });
    // Missing conditions are told to the operator here and the empty text is returned; otherwise
    // the click handler would show the message a second time, worded as an error.
    if (result == statement::kIncomplete) {
        forms::msgBox(result, forms::mb::OKOnly);
        return {};
    }
    // No line found is no failure: the system's words for an empty result; the list shown stays.
    if (result == CB伝票検索::kEmpty) {
        forms::msgBox(QStringLiteral("データがありません"), forms::mb::OKOnly);
        return {};
    }
    // Any other failure goes back unshown, and the caller adds its own wording. The grid is not
    // touched on this path, so the earlier list remains.
    if (!result.isEmpty()) return result;
    progress_->setValue(3);
    SetMSFlexGrid();
    return {};
}

void frm資料せん::SetMSFlexGrid() {
    forms::setMousePointer(forms::pointer::Hourglass);
    // Cutting the grid to its header row drops the former list. If the read below fails or finds
    // nothing, only the headers are left.
    grid_->setRows(1);
    grid_->setCols(10);
    for (int c = 0; c < 10; ++c) {
        grid_->setTextMatrix(0, c, QString::fromUtf16(kColumns[c].header));
        grid_->setColWidth(c, kColumns[c].width);
    }
    if (business_) {
        std::shared_ptr<ado::Recordset> rows;
        // The conditions are read from the controls again here, not handed over from the build, so
        // both calls must see the same field contents.
        const QString read = statement::sfRows(conditions(), rows);
        if (!read.isEmpty()) {
            forms::msgBox(read, forms::mb::OKOnly);
        } else if (rows && rows->recordCount() > 0) {
            const QString shown = sfShowGrid(grid_, rows, 0);
            if (!shown.isEmpty())
                forms::msgBox(shown + QStringLiteral(" | sfShowGrid of SetMSFlexGrid"), forms::mb::OKOnly);
            // Filling may leave the cell and the scroll position elsewhere, so the view is brought
            // back to the top left corner.
            grid_->setRow(0);
            grid_->setCol(0);
            grid_->scrollToTop();
            grid_->horizontalScrollBar()->setValue(0);
        }
    }
    forms::setMousePointer(forms::pointer::Default);
}

// The list as text in a viewer of its own: each viewer gets a new file, which it removes when it
// closes.
void frm資料せん::exportList() {
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("Brelmar資料せんXXXXXX.csv")));
    // The file must outlive this local object, because the viewer opens it later by its path.
    file.setAutoRemove(false);
    if (!file.open()) return;
    // QTemporaryFile has its final name, with the X's replaced, only once it is open. It is closed
    // before sfMakeTabFile_FromGR writes to the same path.
    const QString path = file.fileName();
    file.close();
    if (const QString failed = sfMakeTabFile_FromGR(grid_, path); !failed.isEmpty()) {
        // No viewer exists yet to remove the file, so a failed export has to delete it itself.
        QFile::remove(path);
        forms::msgBox(failed, forms::mb::OKOnly);
        return;
    }
    auto* viewer = new frmCSV;
    viewer_.hold(viewer);
    // The viewer gets its path before it is shown. viewer_ then answers viewer() with the latest
    // one.
    viewer->setCsvFileName(path);
    viewer->showForm();
}

frmCSV* frm資料せん::viewer() const { return viewer_.get(); }

void frm資料せん::formResize() {
    try {
        // The grid takes what the window leaves: the opening size of 9960 by 6975 gives 9580 by
        // 4695. The limit of 3000 keeps the height positive, as 3001 still leaves 721. A lower
        // window is set back to 3000 instead.
        if (heightTwips() > 3000) {
            placeTwips(grid_, 120, kGridTop, std::max(0, widthTwips() - 380), heightTwips() - 2280);
        } else {
            setHeight(3000);
        }
        if (widthTwips() <= kWidth) setWidth(kWidth);
    } catch (const vb::Error&) {
        // A minimised window cannot take a size; it gets it back when restored.
        return;
    }
}

void frm資料せん::formUnload(int16_t& cancel) {
    // Neither save can stop the closing: a failure is shown, cancel stays untouched and the second
    // save runs even when the first one failed.
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    const QString values = sfSaveForm値(this);
    if (!values.isEmpty())
        forms::msgBox(values + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
}
