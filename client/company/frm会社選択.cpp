/*
 * Keeps the local registry of companies in a grid and lets the user open one, remove one, or add
 * one through a wizard on the same form. The recordset behind the grid is the shared state: its
 * cursor row is the company that choose() and deleteCompany() act on. state_ says what the form is
 * doing: 0 is the list, 1 to 4 are wizard steps, and the visible frame is state_ - 1. A wizard
 * path ends in finishWizard(), which reloads the registry and goes back to the list through
 * cancel(). The host's loginCancel flag records whether leaving the form also ends the program.
 */
#include "client/company/frm会社選択.h"

#include <QDate>
#include <QFile>

#include "Proxy/CProxy.h"
#include "client/company/M会社を開く.h"
#include "client/company/M新規データベース.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/PasswordHash.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/FileDialogs.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// The right edge of the button column is 6840 + 1455 = 8295, so a narrower form would cut the
// buttons off.
constexpr int kWidth = 8640;
constexpr int kHeight = 3900;
// refreshList() compares the proxy's result with this exact text to tell an empty registry from a
// real error.
const QString kEmpty = QStringLiteral("Recordset is Empty");
// Periods of one company stand together with the latest first, for example 3, 2, 1.
const QString kListSql = QStringLiteral(
    "SELECT * FROM T_Brelmar_KaimoDataBase ORDER BY T_Brelmar_KaimoDataBase.会社名, "
    "T_Brelmar_KaimoDataBase.決算期 DESC;");

void exclamation(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

int yesNo(const QString& prompt, const QString& title = {}) {
    return forms::msgBox(prompt, forms::mb::YesNo, title);
}

}  // namespace

// The proxy gets its password here, before formLoad() makes the first call that opens the
// registry. The controls are built at once, but the list stays without data until the form loads.
frm会社選択::frm会社選択(CompanyChoiceHost host, QWidget* parent)
    : forms::Form(parent), host_(std::move(host)), proxy_(std::make_shared<CProxy>()) {
    setName(QStringLiteral("frm会社選択"));
    setCaption(QStringLiteral("会社選択"));
    proxy_->setBrelmarPassword(gDBPassword);
    build();
}

frm会社選択::~frm会社選択() = default;

// Null until a load has succeeded, and null again once the registry is found empty, so callers
// test it before use. cancel() also reads the null as "there is no list to go back to".
std::shared_ptr<ado::Recordset> frm会社選択::list() const { return grid_->dataSource(); }

void frm会社選択::build() {
    grid_ = new forms::DataGrid(this);
    grid_->setName(QStringLiteral("DataGrid会社リスト"));
    placeTwips(grid_, 120, 120, 6375, 3135);
    grid_->setTabIndex(0);
    // The highlight is a bookmark selection apart from the cursor, so it is cleared and set again
    // at each move to keep one whole row marked. With the cursor before the first or after the
    // last row there is no bookmark to take.
    grid_->RowColChange.connect([this] {
        grid_->clearSelBookmarks();
        if (list() && !list()->bof() && !list()->eof()) grid_->addSelBookmark(list()->bookmark());
    });

    // The first four captions belong to the buttons beside the list; the fifth is for the browse
    // button, which is made later inside the second frame and stored as buttons_[4].
    const char16_t* captions[5] = {u"選択", u"新規作成", u"削除", u"キャンセル", u"参照"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("Command") + QString::fromUtf16(captions[i]));
        button->setTabIndex(int16_t(1 + i));
        button->Caption(QString::fromUtf16(captions[i]));
        // Tops fall at 240, 960, 1680 and 2400; with a height of 495 this leaves a gap of 225
        // between buttons.
        placeTwips(button, 6840, 240 + 720 * i, 1455, 495);
        buttons_[i] = button;
    }
    buttons_[0]->Click.connect([this] { choose(); });
    buttons_[1]->Click.connect([this] { wizardClicked(); });
    buttons_[2]->Click.connect([this] { deleteCompany(); });
    buttons_[3]->Click.connect([this] { cancel(); });

    const char16_t* frames[4] = {u"新規作成", u"既存のデータベースの指定", u"科目体系の選択",
                                 u"新規作成されたデータベース"};
    for (int i = 0; i < 4; ++i) {
        auto* frame = new forms::Frame(this);
        frame->setName(QStringLiteral("Frame%1").arg(i + 1));
        frame->setTitle(QString::fromUtf16(frames[i]));
        // The frames take exactly the grid's rectangle, so showPanel() can swap list and wizard
        // steps by visibility alone. They start hidden because the form opens on the list.
        placeTwips(frame, 120, 120, 6375, 3135);
        frame->hide();
        frames_[i] = frame;
    }
    // Each group is loaded from its design, as the stored forms are: only a group read from a design
    // has the tags by which Up and Down leave it.
    auto option = [](QWidget* parent, const QString& caption, const QString& first, const QString& second) {
        forms::PropertyBag design;
        design.write(QStringLiteral("Caption"), caption);
        design.write(QStringLiteral("OP1Caption"), first);
        design.write(QStringLiteral("OP2Caption"), second);
        // The control has kOptions choices, but the wizard's groups use two; the others are
        // written with blank captions.
        for (int n = 3; n <= ravisco::ControlSPOption::kOptions; ++n)
            design.write(QStringLiteral("OP%1Caption").arg(n), QString());
        for (int n = 1; n <= 2; ++n) design.write(QStringLiteral("OP%1LabelWidth").arg(n), int16_t{1900});
        design.write(QStringLiteral("OP2Left"), int16_t{2900});
        auto* group = new ravisco::ControlSPOption(parent);
        group->ReadProperties(design);
        return group;
    };
    wizardOptions_[0] = option(frames_[0], QStringLiteral("作成するもの"), QStringLiteral("新規データベース"),
                               QStringLiteral(" リスト(参照)のみ"));
    wizardOptions_[0]->setName(QStringLiteral("ControlSPOption1"));
    placeTwips(wizardOptions_[0], 240, 360, 5800, 700);

    auto* fileLabel = new forms::Label(frames_[1]);
    fileLabel->setText(QStringLiteral("ファイル名"));
    placeTwips(fileLabel, 240, 480, 1200, 330);
    fileName_ = new forms::TextBox(frames_[1]);
    fileName_->setName(QStringLiteral("txtMdbFileName"));
    placeTwips(fileName_, 1440, 480, 4200, 330);
    auto* browse = new garvent::ControlCmdButton(frames_[1]);
    browse->setName(QStringLiteral("cmd参照"));
    browse->Caption(QString::fromUtf16(captions[4]));
    placeTwips(browse, 4800, 960, 900, 400);
    browse->Click.connect([this] {
        forms::FileDialogRequest request;
        request.filter = QStringLiteral("データベースファイル (*.mdb)");
        fileName_->setText(forms::chooseFile(request));
    });
    buttons_[4] = browse;

    wizardOptions_[1] = option(frames_[2], QStringLiteral("勘定科目体系"), QStringLiteral("費用項目は主科目"),
                               QStringLiteral("費用項目は副科目"));
    wizardOptions_[1]->setName(QStringLiteral("ControlSPOption2"));
    placeTwips(wizardOptions_[1], 240, 300, 5800, 700);
    const char16_t* boxCaptions[2] = {u"会社名", u"決算期"};
    for (int i = 0; i < 2; ++i) {
        auto* box = lumeno::SuperTB::fromDesign(frames_[2], {{QStringLiteral("Text"), QString()}});
        // Both boxes carry the same name and are told apart by their index: 0 is the company name,
        // 1 the period.
        box->setName(QStringLiteral("SuperTB1"));
        box->setIndex(int16_t(i));
        box->Caption(QString::fromUtf16(boxCaptions[i]));
        box->CaptionWidth(1000);
        box->UpDownOrRightLeft(1);
        box->FieldType(i == 0 ? 4 : 0);
        // The boxes stand at 1080 and 1920, which leaves the row at 1500 for the start date.
        placeTwips(box, 240, i == 0 ? 1080 : 1920, i == 0 ? 5800 : 2200, 330);
        wizardBoxes_[i] = box;
    }
    wizardBoxes_[0]->MaxLength(100);
    // Four characters and a minimum of 1 give the range 1 to 9999, which createNew() checks again
    // before it creates anything.
    wizardBoxes_[1]->MaxLength(4);
    wizardBoxes_[1]->Min(QStringLiteral("1"));
    auto* dateLabel = new forms::Label(frames_[2]);
    dateLabel->setText(QStringLiteral("会計開始日"));
    placeTwips(dateLabel, 240, 1500, 1000, 330);
    wizardDate_ = new sorvik::ControlHizuke(frames_[2]);
    wizardDate_->InitProperties();
    wizardDate_->setName(QStringLiteral("ControlHizuke1"));
    wizardDate_->Caption(QString());
    wizardDate_->Kyou(false);
    placeTwips(wizardDate_, 1320, 1500, 3600, 330);

    auto* created = new forms::Label(frames_[3]);
    created->setText(QStringLiteral("作成されたデータベースは、下記のファイルです。"));
    placeTwips(created, 240, 480, 5800, 330);
    newFile_ = new forms::Label(frames_[3]);
    newFile_->setName(QStringLiteral("Label新規ファイル"));
    newFile_->setWordWrap(true);
    placeTwips(newFile_, 240, 960, 5800, 1500);
    // connectKeys() has to follow the creation of the controls, because it uses the wizard
    // controls and all the buttons through their pointers. It also hands out the last tab indexes,
    // so applyTabOrder() comes after it.
    connectKeys();
    applyTabOrder();
    // Tab enters the date at its day box, its one tab stop, between the name and 決算期: the chain is
    // tied between the boxes themselves, which the date's own inner boxes do not displace.
    QWidget::setTabOrder(wizardBoxes_[0]->Text1(), wizardDate_->日()->Text1());
    QWidget::setTabOrder(wizardDate_->日()->Text1(), wizardBoxes_[1]->Text1());
}

// Enter and the arrows walk the wizard's company step by the Tags 11, 21, 31, 41, and the buttons by
// theirs; the list keeps its own keys but Left and Right. Tab follows the same order.
void frm会社選択::connectKeys() {
    grid_->setTag(QStringLiteral(";ALL会社リスト;"));
    const std::pair<forms::Control*, const char*> steps[] = {
        {wizardOptions_[1], "11"}, {wizardBoxes_[0], "21"}, {wizardDate_, "31"}, {wizardBoxes_[1], "41"}};
    // The buttons beside the list hold tab indexes 1 to 4, so the company step continues with 5 to
    // 8.
    int16_t tab = 5;
    for (const auto& [control, tag] : steps) {
        control->setTag(QString::fromLatin1(tag));
        control->setTabIndex(tab++);
    }
    // Builds one handler per control. The trailing parameter pack swallows whatever else an event
    // passes, so the same handler fits both Out and KeyDown. The key goes on by reference, so
    // CursorIdou() works on the event's own value.
    const auto walk = [this](forms::Control* control) {
        return [this, control](int16_t& key, auto&&...) { CursorIdou(*this, control, key); };
    };
    for (auto* box : wizardBoxes_) box->Out.connect(walk(box));
    wizardOptions_[1]->Out.connect(walk(wizardOptions_[1]));
    wizardDate_->Out.connect(walk(wizardDate_));
    // A code of 1 or more puts the focus back on the date, so the user stays at the field that was
    // refused.
    wizardDate_->エラー.connect([this](int16_t& code) {
        if (code >= 1) sfFocus(wizardDate_);
    });
    for (auto* button : buttons_) button->KeyDown.connect(walk(button));
    grid_->KeyDown.connect([this](int16_t& key, int16_t&) {
        // 37 and 39 are the key codes of Left and Right.
        if (key == 37 || key == 39) CursorIdou(*this, grid_, key);
    });
}

// ---- The list -------------------------------------------------------------------------------------------

void frm会社選択::formLoad() {
    setWidth(kWidth);
    setHeight(kHeight);
    // When the registry is empty, refreshList() has already moved the wizard to state 1 and
    // returned false. Setting state_ to 0 after that would leave the first wizard panel on show
    // while the next click started it over.
    if (!refreshList()) return;
    state_ = 0;
}

// Puts the fixed size back after any resize; a minimized window is left as it is.
void frm会社選択::formResize() {
    if (!isMinimized()) {
        setWidth(kWidth);
        setHeight(kHeight);
    }
}

// Tells listeners whether the form closes because the program is ending. cancel is not touched, so
// the form never refuses to close from here.
void frm会社選択::formUnload(int16_t& cancel) { 閉じた.raise(quitting_); }

// Loads the registry into the grid; an empty registry starts the wizard (no company can be used).
bool frm会社選択::refreshList() {
    const QString name = QStringLiteral("sf会社リスト表示 ");
    QString result;
    // Without the local connection there is no registry to read, so the load stops before the
    // proxy is used.
    if (dbType_ != QStringLiteral("経理") || !gLocalConnection) {
        exclamation(dfSemCreate(QStringLiteral("sfGet情報PathOK "), -2,
                                QStringLiteral("dfIsTableの呼び出しでエラー"), QString()) +
                    QStringLiteral(" | frm会社選択_Load sfGetDatabasePath"));
        return false;
    }
    // The dataset is set up once and later calls only reload it. The flag is set only when every
    // step succeeded, so after a failure the next call tries the setup again.
    if (!datasetCreated_) {
        if (!proxy_->sfSetDBPath(0, gLocalConnection->dataSource()).isEmpty())
            result = dfSemCreate(name, -1, QStringLiteral("Proxy.sfSetDBPath Err"), QString());
        proxy_->sfSetType(enumAll);
        int16_t no = 0;
        if (result.isEmpty() &&
            !proxy_->sfDataSetCriate(vb::Variant(), kListSql, no, vb::Variant(vb::Array({{0, -1}})))
                 .isEmpty())
            result =
                dfSemCreate(name, -2, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"), QString());
        datasetCreated_ = result.isEmpty();
    }
    if (result.isEmpty()) {
        vb::Variant sql = kListSql;
        result = proxy_->sfDataSetLoad(vb::Variant(), sql, vb::Variant::missing(), 0);
    }
    if (result == kEmpty) {
        // Dropping the data source makes list() null. Together with loginCancel this turns キャンセル
        // into leaving the program, even from inside the wizard, since there is no company to fall
        // back on.
        grid_->setDataSource(nullptr);
        *host_.loginCancel = true;
        // Only the list state may start the wizard from here. finishWizard() also calls this
        // method, and a simulated click in state 4 would run finishWizard() again and loop.
        if (state_ == 0) wizardClicked();
        return false;
    }
    if (!result.isEmpty()) {
        exclamation(result + QStringLiteral(" | MDIForm_Load sfGetBrelmarDataBase"));
        return false;
    }
    grid_->setDataSource(proxy_->rstSub(0));
    for (int i = 0; i < grid_->columnCount(); ++i) {
        // The column is a copy: changes reach the grid only through setColumn() at the end of the
        // loop.
        forms::DataGridColumn column = grid_->column(i);
        const QString field = column.dataField;
        column.locked = true;
        column.visible = field == QStringLiteral("会社名") || field == QStringLiteral("会計期間開始日") ||
                         field == QStringLiteral("決算期");
        // The visible columns take 3000 + 1500 + 1000 = 5500 of the grid's 6375.
        column.width = field == QStringLiteral("会社名")   ? 3000
                       : field == QStringLiteral("決算期") ? 1000
                                                           : 1500;
        if (field == QStringLiteral("会計期間開始日")) column.dataFormat = QStringLiteral("yyyy/mm/dd");
        grid_->setColumn(i, column);
    }
    selectCurrentRow();
    return true;
}

// Puts the cursor and the highlight on the company in use, or on the first row when that company
// is not in the registry. An empty recordset is left alone, as it has no row to mark.
void frm会社選択::selectCurrentRow() {
    std::shared_ptr<ado::Recordset> rows = list();
    if (!rows || rows->recordCount() == 0) return;
    // The search starts at the first row wherever the cursor stands. A failed search ends at EOF,
    // which the next line turns into the first row.
    rows->find(QStringLiteral("DataBaseNo = ") + QString::number(gDataBase.DataBaseNo), 0,
               ado::adSearchForward, vb::Variant(int32_t(ado::adBookmarkFirst)));
    if (rows->eof()) rows->moveFirst();
    grid_->clearSelBookmarks();
    grid_->addSelBookmark(rows->bookmark());
}

// ---- 選択, 削除, キャンセル
// ----------------------------------------------------------------------------------

bool frm会社選択::checked(int16_t mdbOrSql, const QString& path, bool administrator) {
    QString name, password;
    if (!host_.credentials || !host_.credentials(name, password)) return false;
    switch (opencompany::checkOperator(mdbOrSql, path, name, password, administrator)) {
        case opencompany::Check::Passed:
            return true;
        case opencompany::Check::CannotConnect:
            forms::msgBox(QStringLiteral("データベースに接続出来ません"));
            return false;
        case opencompany::Check::NoOperators:
            forms::msgBox(QStringLiteral("正しいデータファイルではありません(社員登録がありません)"));
            return false;
        case opencompany::Check::NotAuthorised:
            forms::msgBox(administrator ? QStringLiteral("権限がありません")
                                        : QStringLiteral("認証がとれません"));
            if (!administrator && yesNo(QStringLiteral("ログインを表示しますか")) == forms::answer::Yes)
                ログイン要求.raise();
            return false;
    }
    return false;
}

// Opens the company at the cursor. Nothing global changes until the operator has passed the check,
// so a refusal leaves the company in use as it was.
void frm会社選択::choose() {
    std::shared_ptr<ado::Recordset> rows = list();
    if (state_ != 0 || !rows || rows->bof() || rows->eof()) return;
    try {
        // A null kind counts as 0, the kind registerExisting() passes when it checks a file. Its
        // INSERT does not fill this column.
        const int16_t kind = vb::CInt(dfNullToZero(rows->value(QStringLiteral("M_MDBorSQL_Kaimo"))));
        const QString path = dfNullToStr(rows->value(QStringLiteral("M_MDB_Dir_Kaimo")));
        if (!checked(kind, path, false)) return;
        // This must run before the next line, the last moment at which gDataBase still describes
        // the previous company.
        if (host_.keepCurrent) host_.keepCurrent();
        gDataBase = opencompany::rowAsDataSource(*rows, gDataBase);
        *host_.loginCancel = false;
        // A row without a connection string cannot be opened yet. The form stays open and asks for
        // a data source, with gDataBase already pointing at the chosen row.
        if (gDataBase.M_ConnectionString_Kaimo.isEmpty()) {
            データソース指定.raise();
            return;
        }
        // The form is unloaded first, so 閉じた goes out before listeners hear that a company was
        // opened.
        unload();
        会社を開いた.raise();
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}

// Removing a company needs the administration right in that company (in the company in use when
// its file cannot be read). Removing the company in use leaves no company in use: another one is
// opened through 選択 and its check.
void frm会社選択::deleteCompany() {
    std::shared_ptr<ado::Recordset> rows = list();
    if (state_ != 0 || !rows || rows->bof() || rows->eof()) return;
    try {
        if (yesNo(QStringLiteral("リストを削除します"), QStringLiteral("削除します")) != forms::answer::Yes)
            return;
        // The number and path are copied now, because the row they come from is deleted and the
        // list reloaded further down.
        const int16_t number = vb::CInt(rows->value(QStringLiteral("DataBaseNo")));
        const QString path = dfNullToStr(rows->value(QStringLiteral("M_MDB_Dir_Kaimo")));
        // A blank path or a missing file counts as unreadable, and the right is then checked in
        // the company in use, with that company's own kind and path.
        const bool readable = QFile::exists(path);
        if (!checked(readable ? int16_t(0) : gDataBase.M_MDBorSQL_Kaimo,
                     readable ? path : gDataBase.M_MDB_Dir_Kaimo, true))
            return;
        // Only the registry entry goes here. The database file is a separate question below, and
        // answering No leaves it on disk, where it can be registered again through the wizard.
        const QString deleted = proxy_->sfDatasetExecute(
            QStringLiteral("DELETE T_Brelmar_KaimoDataBase.DataBaseNo From T_Brelmar_KaimoDataBase WHERE "
                           "(((T_Brelmar_KaimoDataBase.DataBaseNo)=") +
            QString::number(number) + QStringLiteral("));"));
        if (!deleted.isEmpty()) {
            exclamation(deleted + QStringLiteral(" | ") +
                        dfSemCreate(QStringLiteral("sfDatasetDelete "), -1,
                                    QStringLiteral("Proxy.sfDataSetDeleteの呼び出しでエラー"), QString()) +
                        QStringLiteral(" | Form_Unload Business.sfDatasetDelete "));
            return;
        }
        if (!path.isEmpty() && yesNo(path + QStringLiteral(" のデータベースを削除します"),
                                     QStringLiteral("削除します")) == forms::answer::Yes) {
            // Files held open without need are closed first, since Windows refuses to delete a
            // file that is still open.
            jet::closeUnusedFiles();
            if (!QFile::remove(path)) forms::msgBox(QStringLiteral("ファイルを削除できません: ") + path);
            // These are the side files SQLite keeps next to a database. They often do not exist,
            // so the result is not looked at.
            for (const char* suffix : {"-wal", "-shm"}) QFile::remove(path + QString::fromLatin1(suffix));
        }
        // Both tables hold rows per company number, and those of the removed company go with it.
        // The first arg() fills every %1 with the table name and the second fills %2 with the
        // number.
        for (const char* table : {"T_FormControl値", "T_Form位置"})
            gLocalConnection->execute(
                QStringLiteral("DELETE %1.DataBaseNo From %1 WHERE (((%1.DataBaseNo)=%2));")
                    .arg(QString::fromUtf8(table))
                    .arg(number));
        // Recordsets already open on these tables would still hold the deleted rows, so they are
        // read again.
        if (gRstForm位置) {
            gRstForm位置->requery();
            if (gRstFormControl値) gRstFormControl値->requery();
        }
        // With the company in use gone, キャンセル must not return to it; the flag makes cancel() end
        // the program until another company is chosen.
        if (number == gDataBase.DataBaseNo) *host_.loginCancel = true;
        // If that was the last company, this call finds the registry empty and starts the wizard,
        // as state_ is 0 here.
        refreshList();
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}

// Has three outcomes. With loginCancel set, and either the list showing or no list at all, it ends
// the program. Otherwise it closes the form from the list, or returns from a wizard step to the
// list. finishWizard() uses the last outcome as its way back.
void frm会社選択::cancel() {
    if (*host_.loginCancel && (state_ == 0 || !list())) {
        // Set before unload(), because formUnload() passes the value on with 閉じた.
        quitting_ = true;
        unload();
        プログラム終了.raise();
        return;
    }
    if (state_ == 0) {
        unload();
        return;
    }
    showPanel(-1);
    buttons_[1]->Caption(QStringLiteral("新規作成"));
    state_ = 0;
}

// ---- The wizard -----------------------------------------------------------------------------------------

void frm会社選択::showPanel(int panel) {
    grid_->setVisible(panel < 0);
    for (int i = 0; i < 4; ++i) frames_[i]->setVisible(i == panel);
    buttons_[0]->setEnabled(panel < 0);
    buttons_[2]->setEnabled(panel < 0);
    buttons_[3]->setEnabled(panel != 3);
}

// One button drives the whole wizard, and state_ decides what a click means. Its caption names the
// next action: 新規作成, 次へ, 実行, then 完了. States 2 and 3 are alternatives, not successive steps: 2
// registers an existing file, 3 creates a new database, and only 3 leads to 4.
void frm会社選択::wizardClicked() {
    try {
        switch (state_) {
            case 0:
                showPanel(0);
                wizardOptions_[0]->Value(1);
                buttons_[1]->Caption(QStringLiteral("次へ"));
                state_ = 1;
                return;
            case 1:
                buttons_[1]->Caption(QStringLiteral("実行"));
                if (wizardOptions_[0]->Value() == 1) {
                    showPanel(2);
                    const QDate today = QDate::currentDate();
                    // Proposes the first day of the current month: on 17 May the box shows 1 May
                    // of that year.
                    wizardDate_->MyDate(
                        QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy/MM/dd")));
                    wizardBoxes_[1]->Text(QStringLiteral("1"));
                    wizardOptions_[1]->Value(1);
                    sfFocus(wizardOptions_[1]);
                    state_ = 3;
                } else {
                    showPanel(1);
                    sfFocus(buttons_[4]);
                    state_ = 2;
                }
                return;
            case 2:
                registerExisting();
                return;
            case 3:
                createNew();
                return;
            case 4:
                finishWizard();
                return;
            default:
                return;
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}

// Creates the database from the company step and moves on to the result panel. Any early return
// leaves state_ at 3 and the entries in place, so the user can correct them and press 実行 again.
void frm会社選択::createNew() {
    const QString name = wizardBoxes_[0]->Text();
    const QString period = wizardBoxes_[1]->Text().trimmed();
    // A blank name, period or date stops here without a message.
    if (name.trimmed().isEmpty() || period.isEmpty() || wizardDate_->MyDate().isEmpty()) return;
    if (vb::Val(period) < 1 || vb::Val(period) > 9999) {
        forms::msgBox(QStringLiteral("決算期は1から9999までの数字で入力して下さい"));
        return;
    }
    newcompany::Request request;
    request.会社名 = name;
    request.決算期 = period;
    request.開始日 = QDate::fromString(wizardDate_->MyDate(), QStringLiteral("yyyy/MM/dd"));
    request.科目体系 = wizardOptions_[1]->Value();
    QString password;
    if (!host_.credentials || !host_.credentials(request.入力者名, password)) return;
    // The request carries the password hashed, not as the host supplied it.
    request.入力者パスワード = password::hash(password);
    forms::setMousePointer(forms::pointer::Hourglass);
    QString path;
    int number = 0;
    const QString result = newcompany::sf新規データベース作成(request, host_.programFolder, path, number);
    forms::setMousePointer(forms::pointer::Default);
    if (!result.isEmpty()) {
        // This one message is shown as it stands, while others get the place of the call added.
        // The comparison is on the whole text, so rewording the message where it is produced would
        // bring the suffix back.
        exclamation(result == QStringLiteral("元となるシステムファイルがありません")
                        ? result
                        : result + QStringLiteral(" | Command新規作成_Click sf新規データベース作成"));
        return;
    }
    // The 01 in the format is literal text, so the box moves to the first of the month: 2024/05/17
    // becomes 2024/05/01.
    wizardDate_->MyDate(request.開始日.toString(QStringLiteral("yyyy/MM/01")));
    newFile_->setText(path);
    buttons_[1]->Caption(QStringLiteral("完了"));
    showPanel(3);
    state_ = 4;
}

// Adds an existing database file to the registry, after the operator check and two trial reads. A
// refusal at any point leaves the wizard on this step with the registry unchanged.
void frm会社選択::registerExisting() {
    const QString path = fileName_->text().trimmed();
    if (path.isEmpty()) return;
    if (!checked(0, path, false)) return;
    vb::CollectionPtr version, company;
    // The rows of カイモ are not used later; reading them only proves that the table is there. The
    // conditions run in order, so count() is asked only after the company query has succeeded.
    if (!sfCreateCollectionBySQL(QStringLiteral("SELECT * FROM カイモ;"), 0, path, QString(), version,
                                 gDBPassword)
             .isEmpty() ||
        !sfCreateCollectionBySQL(
             QStringLiteral(
                 "SELECT T_会社情報.会社名, T_会社情報.会計期間開始日, T_会社情報.決算期 FROM T_会社情報;"),
             0, path, QString(), company, gDBPassword)
             .isEmpty() ||
        company->count() == 0) {
        forms::msgBox(QStringLiteral("正しいデータファイルではありません"));
        return;
    }
    // Collection items count from 1, fields from 0: row(0) is the name, row(1) the start date and
    // row(2) the period, in the order of the SELECT. A null period is stored as 0.
    const vb::Variant& row = company->item(1);
    const int number = newcompany::nextRegistryNumber();
    gLocalConnection->execute(
        QStringLiteral(
            "INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, 会社名, DataBaseType, 会計期間開始日, 決算期, "
            "M_MDB_Dir_Kaimo, M_ConnectionString_Kaimo, CompactDatabase) VALUES (") +
        QString::number(number) + QStringLiteral(", ") + dfSQLValue(row(0)) + QStringLiteral(", 'A', ") +
        dfSQLValue(row(1)) + QStringLiteral(", ") + QString::number(vb::CLng(dfNullToZero(row(2)))) +
        QStringLiteral(", ") + dfSQLValue(path) + QStringLiteral(", ") +
        dfSQLValue(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path) +
        QStringLiteral(", 2);"));
    finishWizard();
}

// If the reload fails, the wizard keeps its step and the button can be pressed again. Clearing
// loginCancel before cancel() matters: the registry now holds a company, and the cleared flag
// keeps cancel() off its program-ending branch.
void frm会社選択::finishWizard() {
    if (!refreshList()) return;
    *host_.loginCancel = false;
    cancel();
}
