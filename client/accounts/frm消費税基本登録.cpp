/*
 * Runs the dialog where a company's consumption-tax settings are chosen and its table of tax rates
 * by date is maintained. Two flows of data stay separate: the option groups and the rate box are
 * filled from company_ and go back to it only through clicked(0), while the rate table is read and
 * written in the database through proxy_. The grid, the check before saving and the save all work
 * on the same recordset, proxy_->rstSub(0). formLoad must run before formActivate, because it
 * creates the proxy that the first display of the grid uses.
 */
#include "client/accounts/frm消費税基本登録.h"

#include <QSet>
#include <cmath>

#include "Proxy/CProxy.h"
#include "client/accounts/frm税区分.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Sizes in twips. The width is fixed, and the height starts at 7000 and may grow to 10155;
// formResize enforces both.
constexpr int kWidth = 9840;
constexpr int kHeight = 7000;
constexpr int kMaxHeight = 10155;
// Used both to create the dataset and to reload it, newest date first. The column order it yields
// decides which grid columns sfDataGrid1表示 hides and sizes.
const QString kListSQL = QStringLiteral("SELECT T_税率.* From T_税率 ORDER BY T_税率.日付 DESC;");

// A typed cell of the rate history the field cannot take, refused with its own message ("" when it
// can). A blank cell is left to the save's check.
QString cellRefusal(const QString& field, const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    const vb::Variant typed(text);
    if (field == u"日付") return vb::IsDate(typed) ? QString() : QStringLiteral("日付がエラーです");
    // Sign is not tested here: -5 passes while typing, and a negative rate is stopped by
    // sfInspect_保存 at the save. 3000000000 is refused at once.
    const bool fits = vb::IsNumeric(typed) && std::abs(vb::CDbl(typed)) <= 2147483647.0;
    if (fits) return {};
    return field == u"グループ" ? QStringLiteral("グループがエラーです") : QStringLiteral("税率がエラーです");
}

// Option slots a group does not use stay null, which build() reads as "no option here". The
// position is in twips.
struct Group {
    const char16_t* caption;
    std::array<const char16_t*, 5> options;
    int left, top;
};
// All eight settings in view: the options on the left, the rate and the history on the right.
const Group kGroups[7] = {
    {u"税計算方法", {u"原則課税", u"簡易課税"}, 240, 720},
    {u"控除方法", {u"個別対応方法", u"一括比例配分方法"}, 240, 1560},
    {u"主たる業務", {u"卸売業", u"小売業", u"製造業等", u"その他", u"サービス業等"}, 240, 2400},
    {u"売上税額", {u"する", u"しない"}, 240, 3600},
    {u"仕入税額", {u"する", u"しない"}, 240, 4440},
    {u"税処理", {u"税抜入力", u"税抜自動", u"税込自動"}, 240, 5280},
    {u"端数計算", {u"切り捨て", u"四捨五入", u"切り上げ"}, 240, 6120},
};

bool isBlank(const vb::Variant& v) { return v.isNull() || v.isEmpty() || vb::CStr(v).isEmpty(); }

}  // namespace

frm消費税基本登録::frm消費税基本登録(I消費税設定元& company, QWidget* parent)
    : forms::Form(parent), company_(&company) {
    setName(QStringLiteral("frm消費税基本登録"));
    setCaption(QStringLiteral("消費税基本登録"));
    build();
}

// Defaulted here and not in the header because unique_ptr needs the complete frm税区分 to delete it,
// and the header only declares that class.
frm消費税基本登録::~frm消費税基本登録() = default;

void frm消費税基本登録::build() {
    auto* title = new forms::Label(this);
    title->setText(QStringLiteral("消費税基本登録"));
    placeTwips(title, 240, 120, 3000, 360);
    for (int i = 0; i < 7; ++i) {
        auto* group = new ravisco::ControlSPOption(this);
        group->InitProperties();
        group->setName(QStringLiteral("ControlSPOption1"));
        group->setIndex(int16_t(i));
        group->Caption(QString::fromUtf16(kGroups[i].caption));
        int count = 0;
        // Runs one past the five slots of the table, so the sixth option and the unused slots get
        // an empty caption.
        for (int n = 1; n <= 6; ++n) {
            const char16_t* text = n <= 5 ? kGroups[i].options[size_t(n - 1)] : nullptr;
            group->OPCaption(n, text ? QString::fromUtf16(text) : QString());
            if (text) {
                // 240 twips a character plus a margin of 120: 卸売業, with three characters, gets
                // 840.
                group->OPLabelWidth(n, int16_t(240 * QString::fromUtf16(text).size() + 120));
                // Three options a row, a row every 360 twips: the frame below is made to hold them.
                group->OPTop(n, int16_t(360 + 360 * ((n - 1) / 3)));
                ++count;
            }
        }
        // Rounds up to whole rows of three. The five business kinds give (5 + 2) / 3 = 2 rows and
        // a frame 1080 high, which ends at 3480, just above the next group at 3600.
        const int rows = (count + 2) / 3;
        placeTwips(group, kGroups[i].left, kGroups[i].top, 5400, 360 + 360 * rows);
        group->Out.connect([this, group](int16_t& key) { CursorIdou(*this, group, key); });
        if (i == 2) group->Change.connect([this] { 事業区分未確定_ = false; });
        options_[i] = group;
    }
    rate_ = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("Text"), QString()}});
    rate_->setName(QStringLiteral("SuperTB消費税率"));
    rate_->Caption(QStringLiteral("消費税率"));
    rate_->CaptionWidth(1000);
    rate_->UpDownOrRightLeft(1);
    rate_->FieldType(0);
    rate_->MaxLength(3);
    placeTwips(rate_, 5880, 720, 1800, 330);
    auto* percent = new forms::Label(this);
    percent->setText(QStringLiteral("%"));
    placeTwips(percent, 7740, 720, 300, 330);
    auto* heading = new forms::Label(this);
    heading->setText(QStringLiteral("消費税の税率表"));
    placeTwips(heading, 5880, 1320, 3000, 300);
    grid_ = new forms::DataGrid(this);
    grid_->setName(QStringLiteral("DataGrid1"));
    placeTwips(grid_, 5880, 1620, 3720, 2400);
    // Judges the text in the grid's editor before it reaches the recordset; setting cancel to 1
    // refuses the update. The column's dataField selects the rule, so the order of the columns
    // does not matter here.
    grid_->BeforeColUpdate.connect([this](int16_t column, const vb::Variant&, int16_t& cancel) {
        const QString refusal = cellRefusal(grid_->column(column).dataField, grid_->text());
        if (refusal.isEmpty()) return;
        forms::msgBox(refusal);
        cancel = 1;
    });
    saveRates_ = new garvent::ControlCmdButton(this);
    saveRates_->setName(QStringLiteral("cmd税率表の保存"));
    saveRates_->Caption(QStringLiteral("税率表の保存"));
    placeTwips(saveRates_, 5880, 4140, 1560, 495);
    // Writes to the database at once, independently of 登録, so キャンセル afterwards does not take the
    // saved rates back.
    saveRates_->Click.connect([this] {
        const QString r = sfSave税率表();
        if (!r.isEmpty()) forms::msgBox(r);
    });
    // The position in these arrays is the index clicked() acts on: 0 hands the settings back and
    // closes, 1 only closes, 2 opens the category table.
    const char16_t* captions[3] = {u"登録", u"キャンセル", u"税区分表"};
    const int lefts[3] = {5880, 7200, 5880};
    const int tops[3] = {6120, 6120, 4800};
    for (int i = 0; i < 3; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->Caption(QString::fromUtf16(captions[i]));
        placeTwips(button, lefts[i], tops[i], i == 2 ? 1560 : 1200, 495);
        button->Click.connect([this, i] { clicked(i); });
        buttons_[i] = button;
    }
    buttons_[0]->setTag(QStringLiteral("11"));
    buttons_[1]->setTag(QStringLiteral("19"));
}

int16_t frm消費税基本登録::rateOf(const QString& text) {
    const double value = vb::Val(text);
    // For example "2.5" gives 2 and "3.5" gives 4.
    return int16_t(std::nearbyint(value));  // the default rounding mode: halves to even
}

void frm消費税基本登録::formLoad() {
    setHeight(kHeight);
    setWidth(kWidth);
    proxy_ = std::make_shared<CProxy>();
    proxy_->setBrelmarPassword(gDBPassword);
    // A failure is only reported; loading goes on, and the form still opens.
    if (!proxy_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo).isEmpty())
        forms::msgBox(dfSemCreate(QStringLiteral("sfSetDBPath "), -1, QStringLiteral("Proxy.sfSetDBPath Err"),
                                  QString()) +
                          QStringLiteral(" | Form_Load Business.sfSetDBPath"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        forms::msgBox(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
}

void frm消費税基本登録::formActivate() {
    // Activation can happen again whenever the operator returns to this window, for instance from
    // the category table. Without this guard the choices not yet handed back would be overwritten
    // by the company's values.
    if (activated_ || !company_) return;
    const 消費税設定 s = company_->get消費税設定();
    // The order must match kGroups and the reads in clicked(). 事業区分 is held one higher than its
    // option value: 3 is shown as option 2, and clicked() adds the 1 again.
    const int16_t values[7] = {
        s.税計算方法, s.控除方法, int16_t(s.事業区分 - 1), s.売上の消費税積上計算, s.仕入の消費税積上計算,
        s.税処理,     s.端数計算};
    // Must come before the flag is set below: if Value() raises Change on the business group, the
    // handler from build() clears the flag.
    for (int i = 0; i < 7; ++i) options_[i]->Value(values[i]);
    // A business kind not settled yet (1) has no option: it is handed back unchanged unless the
    // operator picks one.
    事業区分未確定_ = s.事業区分 == 1;
    rate_->Text(QString::number(s.消費税率));
    const QString r = sfDataGrid1表示();
    if (!r.isEmpty())
        forms::msgBox(r + QStringLiteral(" | Form_Activate sfDataGrid1表示"),
                      forms::mb::OKOnly | forms::mb::Exclamation, caption());
    // Set even when the rate table could not be shown, so a failed load is reported once and not
    // repeated at each activation.
    activated_ = true;
}

QString frm消費税基本登録::sfDataGrid1表示() {
    const QString name = QStringLiteral("sfDataGrid1表示 ");
    return vb::trap(name, [&]() -> QString {
        // The dataset is created once and reloaded on later calls. The flag is set only after
        // success, so a failed creation is tried again next time.
        if (!gridCreated_) {
            proxy_->sfSetType(enumAll);
            int16_t no = 0;
            const QString r = proxy_->sfDataSetCriate(vb::Variant::null(), kListSQL, no, vb::Array::of({}));
            if (!r.isEmpty())
                return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
            gridCreated_ = true;
        }
        vb::Variant sql = kListSQL;
        const QString r = proxy_->sfDataSetLoad(vb::Variant::null(), sql, int16_t(0), 0);
        // The proxy reports a table without rows as a text too; that is a normal result here and
        // not a failure.
        if (!r.isEmpty() && r != QStringLiteral("Recordset is Empty"))
            return chainError(r, name, -3, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        const auto rows = proxy_->rstSub(0);
        if (rows->recordCount() == 0) return QString();
        grid_->setDataSource(rows);
        // Column 0 is hidden and the next three get these widths in order. Each column is changed
        // in a local copy, which setColumn hands back to the grid.
        const int widths[4] = {0, 1300, 700, 700};
        for (int c = 0; c < 4 && c < grid_->columnCount(); ++c) {
            forms::DataGridColumn column = grid_->column(c);
            column.width = widths[c];
            column.visible = c != 0;
            grid_->setColumn(c, column);
        }
        return QString();
    });
}

// Walks the rows in grid order and stops at the first bad one. The flag tells which rule failed: 0
// none, 1 date, 2 new rate, 3 old rate, 4 duplicate. The returned text is kept for unexpected
// errors, so callers must look at both.
QString frm消費税基本登録::sfInspect_保存(int16_t& flag) {
    return vb::trap(QStringLiteral("sfInspect_保存 "), [&]() -> QString {
        flag = 0;
        const auto rows = proxy_->rstSub(0);
        QSet<QString> seen;
        for (int32_t i = 0; i < rows->recordCount(); ++i) {
            // Positions in an ADO recordset count from 1. Moving here also moves the current row
            // of the recordset the grid shows, which is why the walk ends with moveFirst.
            rows->setAbsolutePosition(i + 1);
            const vb::Variant date = rows->value(u"日付"_qs);
            if (!vb::IsDate(date)) {
                flag = 1;
                break;
            }
            const vb::Variant newRate = rows->value(u"新税率"_qs);
            const vb::Variant oldRate = rows->value(u"旧税率"_qs);
            // A blank rate leaves as a type mismatch error and not as a flag, so sfSave税率表 answers
            // with its general 保存できません. A rate of 0 is accepted below.
            if (isBlank(newRate) || isBlank(oldRate)) throw vb::Error(13);
            if (vb::CDbl(vb::CStr(newRate)) < 0) {
                flag = 2;
                break;
            }
            if (vb::CDbl(vb::CStr(oldRate)) < 0) {
                flag = 3;
                break;
            }
            // The date goes through CDate first, so 2014/4/1 and 2014/04/01 in one group make the
            // same key. The separator keeps group and date from running together.
            const QString key = vb::CStr(rows->value(u"グループ"_qs)) + u'|' + vb::CStr(vb::CDate(date));
            if (seen.contains(key)) {
                flag = 4;
                break;
            }
            seen.insert(key);
        }
        // moveFirst on an empty ADO recordset is an error, hence the test.
        if (rows->recordCount() > 0) rows->moveFirst();
        return QString();
    });
}

QString frm消費税基本登録::sfSave税率表() {
    const QString name = QStringLiteral("sfSave税率表 ");
    return vb::trap(name, [&]() -> QString {
        int16_t flag = 0;
        if (!sfInspect_保存(flag).isEmpty()) return QStringLiteral("保存できません");
        if (flag == 1) return QStringLiteral("日付がエラーです");
        if (flag == 2 || flag == 3) return QStringLiteral("税率がエラーです");
        if (flag == 4) return QStringLiteral("同じグループに同じ日付の税率が2行あります");
        proxy_->setAutoNumberIsMyAutoNumber(true);
        // The same single field serves as the automatic number and as the key that identifies a
        // row. Both must be set before the save below.
        const vb::Variant key = vb::Array::of({u"ID"_qs});
        QString r = proxy_->sfSetAutoFieldName(vb::Variant::null(), key, 0);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfSetAutoFieldNameの呼び出しでエラー"));
        r = proxy_->sfSetIDName(vb::Variant::null(), vb::Variant::null(), key, 0);
        if (!r.isEmpty())
            return chainError(r, name, -2, QStringLiteral("Proxy.sfSetIDNameの呼び出しでエラー"));
        QString mode;
        r = proxy_->sfDataSetSave(QString(), u"T_税率"_qs, int16_t(0), mode, u"SELECT * From T_税率;"_qs);
        if (!r.isEmpty())
            return chainError(r, name, -3, QStringLiteral("Proxy.sfDatasetSaveの呼び出しでエラー"));
        // The saved rows come back with their IDs, so a second save updates them; the program's
        // rate lists follow at once.
        r = sfDataGrid1表示();
        // The lists are refreshed only after a good reload. A text returned from here on does not
        // mean the save failed: the rows are already written.
        if (r.isEmpty()) r = sfSetCol();
        return r;
    });
}

void frm消費税基本登録::clicked(int index) {
    if (index == 2) {
        // An open category window is shown again; a new one is made only when there is none or the
        // last one has been unloaded.
        if (!categories_ || !categories_->isLoaded()) {
            categories_ = std::make_unique<frm税区分>();
            categories_->終了.connect([this] {
                // Deletion is queued because 終了 is raised from inside the window itself;
                // destroying it at once would delete an object whose method is still running.
                QMetaObject::invokeMethod(
                    this, [this] { categories_.reset(); }, Qt::QueuedConnection);
            });
        }
        categories_->showForm();
        return;
    }
    if (index == 0 && company_) {
        消費税設定 s;
        s.税計算方法 = options_[0]->Value();
        s.控除方法 = options_[1]->Value();
        // With no business kind picked, the unsettled value 1 goes back as it came. Otherwise the
        // option value is raised by one, undoing the shift made in formActivate.
        s.事業区分 = 事業区分未確定_ ? int16_t(1) : int16_t(options_[2]->Value() + 1);
        s.売上の消費税積上計算 = options_[3]->Value();
        s.仕入の消費税積上計算 = options_[4]->Value();
        s.税処理 = options_[5]->Value();
        s.端数計算 = options_[6]->Value();
        s.消費税率 = rateOf(rate_->Text());
        company_->set消費税設定(s);
    }
    unload(forms::unloadmode::Code);
}

void frm消費税基本登録::companyClosed() {
    // Cleared first, so that neither an activation nor 登録 can reach the company screen while the
    // windows below are closing.
    company_ = nullptr;
    if (categories_ && categories_->isLoaded()) categories_->unload();
    if (isLoaded()) unload(forms::unloadmode::Code);
}

void frm消費税基本登録::formResize() {
    // Each size is set only when it is out of bounds, so a further resize caused by the setting
    // finds nothing to change and the sequence ends.
    if (heightTwips() > kMaxHeight) setHeight(kMaxHeight);
    if (widthTwips() != kWidth) setWidth(kWidth);
}

void frm消費税基本登録::formUnload(int16_t&) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    // The grid lets go of the proxy's recordset before the end is announced.
    grid_->setDataSource(nullptr);
    // Kept last because a listener may release this form in answer, as clicked() does with the
    // category window.
    終了.raise();
}
