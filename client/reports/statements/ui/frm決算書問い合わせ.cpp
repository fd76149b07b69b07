/*
 * Runs the three-tab screen on which the operator chooses the conditions of the financial
 * statements and edits their notes and the profit appropriation proposal. The constructor builds
 * and wires the controls; formLoad fills them from the globals and the company file, and the first
 * formActivate restores the values kept from the last use. After that the Change handlers keep the
 * department controls, the visible note and the appropriation totals in step. The Get and Set
 * methods carry notes and proposal between the controls and the company file. formUnload drops the
 * work tables and saves position and values.
 */
#include "client/reports/statements/ui/frm決算書問い合わせ.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLabel.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/reports/C部門グループツリー.h"
#include "client/reports/statements/ui/Report決算書.h"
#include "client/reports/statements/利益処分合計.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/SSTab.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int kHeight = 9585, kWidth = 6885;

// Text and ZeroToNull go in through a property bag, the way a form would load the control; the
// other properties are set afterwards by their own calls. The inner caption is emptied and given
// no width, since labels on the page name the boxes.
lumeno::SuperTB* newBox(QWidget* parent, const QString& name, int index, int32_t fieldType,
                        bool zeroToNull = false) {
    auto* box = new lumeno::SuperTB(parent);
    forms::PropertyBag bag;
    bag.write(QStringLiteral("Text"), vb::Variant(QString()));
    bag.write(QStringLiteral("ZeroToNull"), vb::Variant(zeroToNull));
    box->ReadProperties(bag);
    box->Caption(QString());
    box->CaptionWidth(0);
    box->FieldType(fieldType);
    box->setName(name);
    box->setIndex(int16_t(index));
    return box;
}

// An option group of the conditions: its caption and its choices side by side.
ravisco::ControlSPOption* newOption(QWidget* parent, int index, const QString& caption,
                                    const QStringList& choices, double left, double top, double width) {
    auto* option = new ravisco::ControlSPOption(parent);
    option->setName(QStringLiteral("ControlSPOption1"));
    option->setIndex(int16_t(index));
    option->InitProperties();
    option->Caption(caption);
    // Every button of the control is visited, not just the ones in use, so that the surplus ones
    // are emptied and hidden. The used ones stand 1700 apart: three choices lie at 180, 1880 and
    // 3580.
    for (int n = 1; n <= ravisco::ControlSPOption::kOptions; ++n) {
        const bool used = n <= choices.size();
        option->OPCaption(n, used ? choices[n - 1] : QString());
        option->OPVisible(n, used);
        if (!used) continue;
        option->OPLeft(n, int16_t(180 + (n - 1) * 1700));
        option->OPTop(n, 240);
        option->OPLabelWidth(n, 1440);
    }
    placeTwips(option, left, top, width, 615);
    // The first choice is the default. No Change handler is connected yet at this point, so
    // setting it cannot reach optionChanged while the screen is half built.
    option->Value(1);
    return option;
}

void showBox(const QString& text, int buttons = forms::mb::OKOnly) { forms::msgBox(text, buttons); }

}  // namespace

frm決算書問い合わせ::frm決算書問い合わせ(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm決算書問い合わせ"));
    setCaption(QStringLiteral("決算書問い合わせ"));
    setMdiChild(true);
    build();
}

// Its preview may outlive the screen (the unload only hides it): the report's end then reaches no one.
frm決算書問い合わせ::~frm決算書問い合わせ() {
    if (report_) report_->Rclose.disconnectAll();
}

// ---- Layout -------------------------------------------------------------------------------------

void frm決算書問い合わせ::build() {
    tabs_ = new forms::SSTab(this);
    tabs_->setName(QStringLiteral("SSTab1"));
    placeTwips(tabs_, 60, 60, 6645, 7560);
    const QString captions[3] = {QStringLiteral("&1条件"), QStringLiteral("&2注記事項"),
                                 QStringLiteral("&3利益処分案")};
    QWidget* pages[3];
    for (int i = 0; i < 3; ++i) {
        pages[i] = new QWidget;
        tabs_->addTab(pages[i], captions[i]);
    }
    buildConditions(pages[0]);
    buildNotes(pages[1]);
    buildAppropriation(pages[2]);
    buildCommands();
    // Connected only after all pages exist, because tabClicked runs sfSetTag, which uses the
    // option groups, the department boxes and the tree.
    tabs_->Click.connect([this] { tabClicked(); });
    // Also connected late: recomputeTotals reads every amount box and enables buttons 4 and 5,
    // which buildAppropriation creates after the boxes. The computed rows are connected as well,
    // which is why recomputeTotals guards against re-entry.
    for (auto* box : amounts_) box->Change.connect([this] { recomputeTotals(); });
    applyTabOrder();
}

// The department boxes with their lists and the group tree share the area between the first and
// second option group; optionChanged(0) shows one set or neither, depending on the chosen target.
// Index 2 is left out here because that group belongs to the notes page, where buildNotes connects
// it.
void frm決算書問い合わせ::buildConditions(QWidget* page) {
    options_[0] = newOption(page, 0, QStringLiteral("集計対象"),
                            {QStringLiteral("全社"), QStringLiteral("部門"), QStringLiteral("グループ")}, 120,
                            120, 6300);
    options_[1] = newOption(page, 1, QStringLiteral("税処理"),
                            {QStringLiteral("税抜"), QStringLiteral("税込")}, 120, 3120, 6300);
    options_[3] = newOption(page, 3, QStringLiteral("注記表示"),
                            {QStringLiteral("する"), QStringLiteral("しない")}, 120, 3840, 6300);
    options_[4] = newOption(page, 4, QStringLiteral("利益処分案設定"),
                            {QStringLiteral("する"), QStringLiteral("しない")}, 120, 4560, 6300);
    options_[5] = newOption(page, 5, QStringLiteral("決算選択"),
                            {QStringLiteral("決算"), QStringLiteral("中間決算")}, 120, 5280, 6300);
    options_[6] = newOption(page, 6, QStringLiteral("当期純利益の表示"),
                            {QStringLiteral("する"), QStringLiteral("しない")}, 120, 6000, 6300);
    for (const int i : {0, 1, 3, 4, 5, 6}) options_[i]->Change.connect([this, i] { optionChanged(i); });

    // Index 0 is the first department of the range and index 1 the last, as the tags in sfSetTag
    // name them; the second set stands 3240 further right.
    for (int i = 0; i < 2; ++i) {
        const double left = 240 + i * 3240;
        departmentBoxes_[i] = newBox(page, QStringLiteral("SuperTB1"), i, lumeno::数値);
        placeTwips(departmentBoxes_[i], left, 840, 900, 300);
        departmentBoxes_[i]->Change.connect([this, i] { departmentChanged(i); });
        departmentNames_[i] = placeLabel(page, QStringLiteral("Text1"), QString(), left + 960, 870, 1900);
        departmentNames_[i]->setIndex(int16_t(i));
        departmentLists_[i] = new forms::ListBox(page);
        departmentLists_[i]->setName(QStringLiteral("List1"));
        departmentLists_[i]->setIndex(int16_t(i));
        placeTwips(departmentLists_[i], left, 1200, 2880, 1800);
        // itemClicked comes from the mouse only, so the setCurrentRow calls in departmentChanged
        // and FormControlInit do not write back into the box.
        QObject::connect(departmentLists_[i], &QListWidget::itemClicked, this, [this, i] {
            if (auto* item = departmentLists_[i]->currentItem())
                departmentBoxes_[i]->Text(item->data(Qt::UserRole).toString());
        });
        // The drop-down picker called up over the box with the space bar.
        pickers_[i] = new forms::ComboBox(page);
        pickers_[i]->setName(QStringLiteral("Combo1"));
        pickers_[i]->setIndex(int16_t(i));
        pickers_[i]->hide();
        // Key 32 is the space bar. Setting the key to 0 swallows it, so no blank is typed into the
        // number box.
        departmentBoxes_[i]->KeyDown.connect([this, i](int16_t& key, int16_t&) {
            if (key != 32) return;
            key = 0;
            openPicker(i);
        });
        // With the list closed, a key pressed without Alt (bit 4 of shift) is swallowed and the
        // focus goes back to the box; the picker's LostFocus then takes over the choice. While the
        // list is open, keys must reach it for moving and choosing.
        pickers_[i]->KeyDown.connect([this, i](int16_t& key, int16_t& shift) {
            if (shift & 4 || pickers_[i]->view()->isVisible()) return;
            key = 0;
            sfFocus(departmentBoxes_[i]);
        });
        // Focus can also leave the picker because its own list opens. Closing it then would hide
        // the list at once, hence the test on the view.
        pickers_[i]->LostFocus.connect([this, i] {
            if (!pickers_[i]->view()->isVisible()) closePicker(i);
        });
    }
    labelKara_ = placeLabel(page, QStringLiteral("Labelから"), QStringLiteral("から"), 3000, 870, 400);
    tree部_ = std::make_unique<C部門グループツリー>(page, true);
    placeTwips(tree部_->label(), 240, 840, 6000, 255);
    placeTwips(tree部_->tree(), 240, 1200, 6000, 1800);
}

void frm決算書問い合わせ::buildNotes(QWidget* page) {
    options_[2] = newOption(
        page, 2, QStringLiteral("選択"),
        {QStringLiteral("貸借対照表"), QStringLiteral("損益計算書"), QStringLiteral("製造原価報告書")}, 120,
        120, 6300);
    options_[2]->Change.connect([this] { optionChanged(2); });
    // The three boxes lie on top of each other and optionChanged(2) shows one. The map key is the
    // note number, while the object name counts from 0: note 1 is Text注記0.
    for (const int no : {1, 2, 3}) {
        auto* box = new QPlainTextEdit(page);
        box->setObjectName(QStringLiteral("Text注記%1").arg(no - 1));
        placeTwips(box, 120, 840, 6300, 2880);
        notes_[no] = box;
    }
    const QString captions[2] = {QStringLiteral("登録"), QStringLiteral("キャンセル")};
    for (int k = 0; k < 2; ++k) {
        auto* button = new garvent::ControlCmdButton(page);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(k * 2));
        button->Caption(captions[k]);
        placeTwips(button, 3600 + k * 1440, 3840, 1335, 495);
        buttons_[k * 2] = button;
    }
    const QString labels[3] = {QStringLiteral("会社名"), QStringLiteral("住所1"), QStringLiteral("住所2")};
    placeLabel(page, QStringLiteral("Label12"), QStringLiteral("決算書に印刷する会社名と住所"), 120, 4560,
               6300);
    for (int i = 0; i < 3; ++i) {
        placeLabel(page, QStringLiteral("Label%1").arg(9 + i), labels[i], 120, 4920 + i * 420, 840);
        company_[i] = new forms::TextBox(page);
        company_[i]->setName(QStringLiteral("Text会社情報"));
        company_[i]->setIndex(int16_t(i));
        placeTwips(company_[i], 960, 4890 + i * 420, 5460, 315);
    }
    auto* save = new garvent::ControlCmdButton(page);
    save->setName(QStringLiteral("ControlCmdButton1"));
    save->setIndex(7);
    save->Caption(QStringLiteral("登録"));
    placeTwips(save, 5040, 6240, 1335, 495);
    buttons_[7] = save;
}

// Builds the proposal page and collects its widgets in appropriationParts_, so that
// optionChanged(4) can show or hide them together. A widget added here without keep stays visible
// when the proposal is switched off.
void frm決算書問い合わせ::buildAppropriation(QWidget* page) {
    constexpr double row = 285, nameLeft = 120, amountLeft = 2880, totalLeft = 4560;
    auto keep = [this](QWidget* w) {
        appropriationParts_.push_back(w);
        return w;
    };
    keep(placeLabel(page, QStringLiteral("Label3"), QStringLiteral("当期未処分利益"), nameLeft, 120, 2600));
    keep(placeLabel(page, QStringLiteral("Label5"),
                    QStringLiteral("任意積立金取崩額　(　名　称　　　　金額  )"), nameLeft, 120 + row, 4400));
    const auto lineTop = [&](int line) { return 120 + row * (line < 5 ? 2 + line : 4 + line); };
    for (int n = 0; n < k利益処分入力行数; ++n) {
        names_[n] = newBox(page, QStringLiteral("SuperTB利益処分名"), n, lumeno::文字);
        names_[n]->ChangeColorOk(true);
        placeTwips(names_[n], nameLeft, lineTop(n), 2640, 285);
        keep(names_[n]);
    }
    // The input rows come first and can be edited; the rows behind them are display-only and are
    // filled by setLine13 and recomputeTotals. ZeroToNull is set for the input rows alone.
    for (int n = 0; n < k利益処分行数; ++n) {
        amounts_[n] = newBox(page, QStringLiteral("SuperTB利益処分金額"), n, lumeno::カンマ付数値,
                             n < k利益処分入力行数);
        amounts_[n]->Alignment(1);
        if (n < k利益処分入力行数) {
            amounts_[n]->ChangeColorOk(true);
        } else {
            amounts_[n]->DispOnly(true);
        }
        keep(amounts_[n]);
    }
    for (int n = 0; n < k利益処分入力行数; ++n) placeTwips(amounts_[n], amountLeft, lineTop(n), 1560, 285);
    placeTwips(amounts_[13], totalLeft, 120, 1800, 285);
    placeTwips(amounts_[14], totalLeft, lineTop(4), 1800, 285);
    keep(placeLabel(page, QStringLiteral("Label6"), QStringLiteral("合　計"), amountLeft, lineTop(4) + row,
                    1560));
    placeTwips(amounts_[15], totalLeft, lineTop(4) + row, 1800, 285);
    placeTwips(amounts_[16], totalLeft, lineTop(12), 1800, 285);
    keep(placeLabel(page, QStringLiteral("Label7"), QStringLiteral("利益金処分額"), nameLeft,
                    lineTop(12) + row, 2600));
    keep(placeLabel(page, QStringLiteral("Label8"), QStringLiteral("次期繰越利益"), amountLeft,
                    lineTop(12) + row, 1560));
    placeTwips(amounts_[17], totalLeft, lineTop(12) + row, 1800, 285);
    // These three rows have no figure until the profit is known, so they start with the
    // undetermined mark.
    for (const int n : {13, 15, 17}) amounts_[n]->Text(k未確定);
    amounts_[13]->FieldType(lumeno::文字);
    const double noteTop = lineTop(12) + 2 * row + 60;
    keep(placeLabel(page, QStringLiteral("Label2"), QStringLiteral("利益処分案の注記"), nameLeft, noteTop,
                    2600));
    auto* note = new QPlainTextEdit(page);
    note->setObjectName(QStringLiteral("Text注記4"));
    placeTwips(note, nameLeft, noteTop + row, 6240, 600);
    notes_[5] = note;
    keep(note);
    const QString captions[2] = {QStringLiteral("登録 / 続行"), QStringLiteral("キャンセル")};
    for (int k = 0; k < 2; ++k) {
        auto* button = new garvent::ControlCmdButton(page);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(4 + k));
        button->Caption(captions[k]);
        placeTwips(button, 3480 + k * 1440, noteTop + row + 660, 1335, 435);
        buttons_[4 + k] = button;
        keep(button);
    }
}

// Has to run after the other build methods: the loop at the end connects all eight buttons, of
// which buildNotes creates 0, 2 and 7 and buildAppropriation 4 and 5.
void frm決算書問い合わせ::buildCommands() {
    frame1_ = new forms::Frame(this);
    frame1_->setName(QStringLiteral("Frame1"));
    placeTwips(frame1_, 60, 7680, 6645, 1215);
    progress_ = new QProgressBar(frame1_);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setTextVisible(false);
    placeTwips(progress_, 120, 180, 6405, 225);
    const std::pair<int, QString> commands[3] = {
        {1, QStringLiteral("表示")}, {3, QStringLiteral("閉じる")}, {6, QStringLiteral("設定")}};
    for (int k = 0; k < 3; ++k) {
        auto* button = new garvent::ControlCmdButton(frame1_);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(commands[k].first));
        button->Caption(commands[k].second);
        // The positions do not follow the array order: 設定 is last in the list but stands at 3720,
        // to the left of 閉じる at 5190.
        placeTwips(button, k == 0 ? 120 : k == 1 ? 5190 : 3720, 540, 1335, 495);
        buttons_[commands[k].first] = button;
    }
    for (int i = 0; i < 8; ++i) buttons_[i]->Click.connect([this, i] { buttonClicked(i); });
}

// ---- Tags, load and unload ----------------------------------------------------------------------

QString frm決算書問い合わせ::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        options_[0]->setTag(QStringLiteral(";CTLName集計対象;DTint;"));
        departmentBoxes_[0]->setTag(QStringLiteral(";CTLName基本部門から;DTint;"));
        departmentBoxes_[1]->setTag(QStringLiteral(";CTLName基本部門まで;DTint;"));
        options_[1]->setTag(QStringLiteral(";CTLName税処理;DTint;"));
        options_[3]->setTag(QStringLiteral(";CTLName注記表示;DTint;"));
        options_[4]->setTag(QStringLiteral(";CTLName利益処分;DTint;"));
        options_[6]->setTag(QStringLiteral(";CTLName当期純利益表示;DTint;"));
        tree部_->tree()->setTag(QStringLiteral(";CTLNameTreeView部;DTstr;"));
        tabs_->setTag(QStringLiteral(";CTLNameSSTab;DTint;"));
        // Replaces the tag set a few lines above while the conditions tab is in front; on the
        // other tabs the plain one stays.
        if (tabs_->currentIndex() == 0) options_[1]->setTag(QStringLiteral("41;CTLName税処理;DTint;"));
        options_[5]->setTag(QStringLiteral(";CTLName中間決算;DTint;"));
        return QString();
    });
}

void frm決算書問い合わせ::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        setHeight(kHeight);
        setWidth(kWidth);
        if (const QString placed = sfSetForm位置(this); !placed.isEmpty())
            showBox(placed, forms::mb::OKOnly | forms::mb::Exclamation);
        business_ = std::make_unique<CB伝票検索>();
        sfSetTag();
        FormControlInit();
        // The statements are laid out in report form even when the tree below cannot be loaded.
        書式_ = 1;
        // formUnload deletes the tables these two globals name, so they must start empty;
        // otherwise closing the screen without a run would delete whatever was named before.
        g決算書テーブル名.clear();
        g決算書仕訳データテーブル名.clear();
        if (g会社.部門設定 == 1) {
            sfSetColグループ();
            if (const QString r = tree部_->sfLoad(); !r.isEmpty()) showBox(r);
        }
    } catch (...) {
        // A failure in any step is shown and loading ends there, but the form stays open; the
        // pointer is reset below on this path too.
        showBox(vb::currentError().description());
    }
    forms::setMousePointer(forms::pointer::Default);
}

void frm決算書問い合わせ::FormControlInit() {
    try {
        for (int i = 0; i < 2; ++i) {
            // Without departments the target is fixed to the whole company and the choice is
            // locked; lists and pickers stay empty.
            if (g会社.部門設定 != 1) {
                options_[0]->Value(1);
                options_[0]->Enabled(false);
                continue;
            }
            // Element 0 of a department is its key and element 3 the text shown here. The list
            // keeps the key as text and the picker as a number, which closePicker turns back into
            // text for its lookup.
            for (const vb::Variant& item : *gCol部門) {
                auto* entry = new QListWidgetItem(vb::CStr(item(3)), departmentLists_[i]);
                entry->setData(Qt::UserRole, vb::CStr(item(0)));
                pickers_[i]->setItemData(pickers_[i]->addListItem(vb::CStr(item(3))), vb::CLng(item(0)));
            }
            if (departmentLists_[i]->count() > 0) departmentLists_[i]->setCurrentRow(0);
        }
        Get注記();
        Get利益処分();
        optionChanged(2);
        progress_->setMaximum(6);
        progress_->setValue(0);
        company_[0]->setText(g決算書会社名);
        company_[1]->setText(g決算書住所1);
        company_[2]->setText(g決算書住所2);
        options_[5]->setVisible(g会社.中間決算 == 1);
        // This loop gives row 13 a numeric type as well, so setLine13 has to follow it to restore
        // the text type that the undetermined mark needs.
        for (auto* box : amounts_)
            box->FieldType(gドル表示 ? lumeno::カンマ付浮動小数点型 : lumeno::カンマ付数値);
        setLine13(k未確定, false);
    } catch (...) {
        forms::setMousePointer(forms::pointer::Default);
        showBox(vb::currentError().description() + QStringLiteral("  in  FormControlInit"));
    }
}

void frm決算書問い合わせ::formActivate() {
    // Activation comes again whenever the screen returns to the front; restoring a second time
    // would overwrite what the operator has entered since.
    if (m初回済) return;
    if (const QString restored = sfSetForm値(this); !restored.isEmpty()) {
        showBox(restored + QStringLiteral(" | Form_Load sfSetForm値"),
                forms::mb::OKOnly | forms::mb::Exclamation);
    } else {
        optionChanged(0);
        // The restored value may come from a time when departments were in use, so the whole
        // company is forced again after the restore, and the visibility is worked out anew.
        if (g会社.部門設定 == 2) options_[0]->Value(1);
        optionChanged(0);
    }
    if (g会社.部門設定 == 1 && gCol部門->count() == 0) {
        showBox(QStringLiteral("部門ありの設定ですが、部門が登録されていません"));
        unload();
        return;
    }
    if (g会社.部門設定 == 1) tree部_->takeSelected();
    m初回済 = true;
}

// Keeps the screen at a fixed size. The comparisons end the cycle: the resize caused by setHeight
// or setWidth finds the right size and does nothing.
void frm決算書問い合わせ::formResize() {
    if (heightTwips() != kHeight) setHeight(kHeight);
    if (widthTwips() != kWidth) setWidth(kWidth);
}

void frm決算書問い合わせ::formUnload(int16_t& cancel) {
    // Only names that a run has filled in are deleted, and they are cleared so that no later
    // unload tries the same table again.
    for (QString* table : {&g決算書テーブル名, &g決算書仕訳データテーブル名}) {
        if (!table->isEmpty()) dfDeleteTable(gDataBase.M_MDB_Dir_Kaimo, *table, gDBPassword);
        table->clear();
    }
    const QString placed =
        sfSaveForm位置(caption(), vb::Variant(int32_t(top())), vb::Variant(int32_t(left())),
                       vb::Variant(int32_t(heightTwips())), vb::Variant(int32_t(widthTwips())));
    if (!placed.isEmpty())
        showBox(placed + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                forms::mb::OKOnly | forms::mb::Exclamation);
    // Messages from saving position or values do not stop the close: cancel is left as it came in
    // and the remaining steps still run.
    if (const QString saved = sfSaveForm値(this); !saved.isEmpty())
        showBox(saved + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"),
                forms::mb::OKOnly | forms::mb::Exclamation);
    if (printerSettings_) printerSettings_->unload();
    if (report_) report_->hide();
    business_.reset();
    forms::setMousePointer(forms::pointer::Default);
}

// ---- Condition controls --------------------------------------------------------------------------

void frm決算書問い合わせ::optionChanged(int index) {
    if (index == 0) {
        const int16_t value = options_[0]->Value();
        // With departments switched on but none registered, the target falls back to the whole
        // company. The repeated call ends there, since value is then 1.
        if (value != 1 && g会社.部門設定 == 1 && gCol部門->count() == 0) {
            showBox(QStringLiteral("部門ありの設定ですが、部門が登録されていません"));
            options_[0]->Value(1);
            return optionChanged(0);
        }
        if (value == 1) {
            options_[4]->Enabled(true);
            if (options_[4]->Value() == 1) optionChanged(4);
        } else {
            // The proposal applies to the whole company only. Its parts are hidden by passing 2
            // through optionChanged(4); then the operator's own choice is put back and locked, so
            // that returning to the whole company finds it again.
            const int16_t kept = options_[4]->Value();
            options_[4]->Value(2);
            optionChanged(4);
            options_[4]->Value(kept);
            options_[4]->Enabled(false);
        }
        for (int i = 0; i < 2; ++i) {
            departmentBoxes_[i]->setVisible(value == 2);
            departmentNames_[i]->setVisible(value == 2);
            departmentLists_[i]->setVisible(value == 2);
        }
        labelKara_->setVisible(value == 2);
        tree部_->label()->setVisible(value == 3);
        tree部_->tree()->setVisible(value == 3);
        options_[3]->setVisible(value == 1);
        options_[4]->setVisible(value == 1);
        // While loading, the form is not yet visible and must not be asked for the focus.
        if (isVisible()) sfFocus(options_[0]);
    } else if (index == 2) {
        for (const int no : {1, 2, 3}) notes_[no]->hide();
        const int16_t chosen = options_[2]->Value();
        // A value outside 1 to 3 leaves all three boxes hidden.
        if (chosen >= 1 && chosen <= 3) notes_[chosen]->show();
    } else if (index == 4) {
        const bool shown = options_[4]->Value() == 1;
        for (QWidget* part : appropriationParts_) part->setVisible(shown);
    }
}

// Name and list selection are cleared before the lookup, so a number that is not registered leaves
// both blank instead of showing the previous department.
void frm決算書問い合わせ::departmentChanged(int i) {
    departmentNames_[i]->setText(QString());
    if (g会社.部門設定 != 1) return;
    const QString key = departmentBoxes_[i]->Text();
    vb::Variant item;
    departmentLists_[i]->setCurrentRow(-1);
    if (!dfGetCollectionItem(gCol部門, vb::Variant(key), item)) return;
    departmentNames_[i]->setText(vb::CStr(item(2)));
    for (int row = 0; row < departmentLists_[i]->count(); ++row)
        if (departmentLists_[i]->item(row)->data(Qt::UserRole).toString() == vb::CStr(item(0)))
            departmentLists_[i]->setCurrentRow(row);
}

void frm決算書問い合わせ::openPicker(int i) {
    forms::ComboBox* picker = pickers_[i];
    if (picker->count() == 0) return;
    picker->move(departmentBoxes_[i]->pos());
    picker->resize(departmentBoxes_[i]->width() + departmentNames_[i]->width(), picker->sizeHint().height());
    picker->show();
    picker->raise();
    // Val turns an empty box into 0, which skips the search and opens the list on its first row.
    // With keys 10, 20 and 30, a box holding 20 opens on row 1; an unknown 99 also falls back to
    // row 0.
    const int32_t chosen = int32_t(vb::Val(departmentBoxes_[i]->Text()));
    int row = 0;
    for (int k = 0; chosen > 0 && k < picker->count(); ++k)
        if (picker->itemData(k) == chosen) row = k;
    picker->setCurrentIndex(row);
    sfFocus(picker);
    picker->showPopup();
}

// The picker's choice goes into the box, which takes the focus back.
void frm決算書問い合わせ::closePicker(int i) {
    forms::ComboBox* picker = pickers_[i];
    picker->hide();
    if (picker->currentIndex() < 0) return;
    // Emptied first, so that a failed lookup leaves the box blank and not on its old number.
    departmentBoxes_[i]->Text(QString());
    vb::Variant item;
    if (dfGetCollectionItem(gCol部門, vb::Variant(QString::number(picker->itemData(picker->currentIndex()))),
                            item))
        departmentBoxes_[i]->Text(vb::CStr(item(0)));
    sfFocus(departmentBoxes_[i]);
}

void frm決算書問い合わせ::tabClicked() {
    // While the proposal is being entered the operator is held on its tab, index 2. The comparison
    // keeps the handler from setting a tab that is already in front.
    if (m利益処分入力中) {
        if (tabs_->currentIndex() != 2) tabs_->setCurrentIndex(2);
        return;
    }
    sfSetTag();
}

// ---- Appropriation totals ------------------------------------------------------------------------

std::array<QString, k利益処分行数> frm決算書問い合わせ::amountTexts() const {
    std::array<QString, k利益処分行数> texts;
    for (int n = 0; n < k利益処分行数; ++n) texts[n] = amounts_[n]->Text();
    return texts;
}

// Feeds the texts of all rows to 利益処分合計 and writes the totals back. Those writes change boxes that
// are connected to this same method, so recomputing_ makes the nested calls return at once.
void frm決算書問い合わせ::recomputeTotals() {
    if (recomputing_) return;
    recomputing_ = true;
    const 利益処分合計 totals = 利益処分合計::of(amountTexts());
    amounts_[14]->Text(totals.取崩額計.toString());
    amounts_[16]->Text(totals.処分額計.toString());
    // 合計 has a value only once the profit is settled; 次期繰越利益 is read under the same test and must
    // be set along with it. Rows 15 and 17 held the undetermined mark as text, so their type is
    // switched before the figure goes in.
    const bool decided = totals.合計.has_value();
    if (decided) {
        amounts_[15]->FieldType(lumeno::カンマ付数値);
        amounts_[15]->Text(totals.合計->toString());
        amounts_[17]->FieldType(lumeno::カンマ付数値);
        amounts_[17]->Text(totals.次期繰越利益->toString());
    }
    // Both proposal buttons stay disabled until the totals are determined.
    buttons_[4]->Enabled(decided);
    buttons_[5]->Enabled(decided);
    recomputing_ = false;
}

// Sets the profit row either as a figure or, with amount false, as plain text such as the
// undetermined mark. The type goes first so that the text is taken under the right one; the totals
// are then recomputed explicitly.
void frm決算書問い合わせ::setLine13(const QString& text, bool amount) {
    amounts_[13]->FieldType(amount ? lumeno::カンマ付数値 : lumeno::文字);
    amounts_[13]->Text(text);
    recomputeTotals();
}

// ---- The proposal and the notes of the company file ------------------------------------------------

void frm決算書問い合わせ::Get注記() {
    std::map<int, QString> read;
    if (const QString failed = ::Get注記(read); !failed.isEmpty()) return showBox(failed);
    for (const auto& [no, text] : read) {
        // Only notes 1, 2, 3 and 5 have a box. Any other number read is kept in m注記 without being
        // shown.
        if (notes_.count(no)) notes_[no]->setPlainText(text);
        m注記[no] = text;
    }
}

void frm決算書問い合わせ::Get利益処分() {
    利益処分読込 read;
    if (const QString failed = ::Get利益処分(read, m利益処分); !failed.isEmpty()) return showBox(failed);
    // When nothing was read, the boxes keep what they hold and no blanks are written over them.
    if (!read.読込済) return;
    for (int n = 0; n < k利益処分入力行数; ++n) {
        names_[n]->Text(read.名称[n]);
        amounts_[n]->Text(read.金額[n]);
    }
}

void frm決算書問い合わせ::Set注記() {
    std::map<int, QString> texts;
    for (const auto& [no, box] : notes_) texts[no] = box->toPlainText();
    forms::setMousePointer(forms::pointer::Hourglass);
    const QString failed = ::Set注記(texts);
    forms::setMousePointer(forms::pointer::Default);
    if (!failed.isEmpty()) return showBox(failed);
    // Reached only after a successful write, so a failed save leaves m注記 as it was, while the
    // boxes keep the operator's text.
    m注記 = texts;
}

void frm決算書問い合わせ::Set利益処分() {
    std::array<QString, k利益処分入力行数> names;
    for (int n = 0; n < k利益処分入力行数; ++n) names[n] = names_[n]->Text();
    forms::setMousePointer(forms::pointer::Hourglass);
    // Names go over for the input rows only, but amounts for all rows, totals included, as the
    // texts the boxes show at that moment.
    const QString failed = ::Set利益処分(names, amountTexts(), m利益処分);
    forms::setMousePointer(forms::pointer::Default);
    if (!failed.isEmpty()) showBox(failed);
}
