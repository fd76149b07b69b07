#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "controls/hizuke/EraTable.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/TwipsPlacement.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Variant.h"

namespace forms {
class ComboBox;
class CommandButton;
class Label;
class PropertyBag;
}  // namespace forms

namespace lumeno {
class SuperTB;
}

namespace sorvik {

struct DateParts;

// Western years (the year box holds the western year) or era years (the era combo and an era year).
enum emun西暦or和暦 : int32_t {
    西暦 = 0,
    和暦 = 1,
};

// The inner parts that the layout places, in the order of the row.
enum class HizukePart { Label1, cmb元号, 年, Label年, 月, Label月, 日, Label日, Label曜日, Command今日 };

// The date input control: a year, month and day box (SuperTB boxes of numbers), in era mode an era
// combo before them, a weekday label, a today button and a caption band above. The host reads and
// writes the date as the text MyDate ("yyyy/mm/dd", empty for none). Enter and Right move from year
// to month to day; the control raises Out when a leaving key finds the date valid (or empty) and
// エラー with the number of the failed check otherwise; Change follows every change of a box.
//
// Hosts create the control and then either load a stored design (ReadProperties) or give it the
// values of a new instance (InitProperties); sizing it runs the layout.
//
// Every member traps its own errors and shows them in a message box with "In ControlHizuke" behind
// the description; nothing reaches the host.
class ControlHizuke : public QWidget, public forms::Control {
public:
    explicit ControlHizuke(QWidget* parent = nullptr);
    ~ControlHizuke() override;

    QString typeName() const override { return QStringLiteral("ControlHizuke"); }

    // ---- Hosting ----
    void InitProperties();
    void ReadProperties(const forms::PropertyBag& bag);
    void WriteProperties(forms::PropertyBag& bag);
    void ambientChanged(const QString& property) override;

    // ---- Members, in interface order ----
    bool Week();
    void Week(bool shown);
    bool Enabled();
    void Enabled(bool enabled);
    bool Locked();
    void Locked(bool locked);
    bool DispOnlyNen();
    void DispOnlyNen(bool on);
    bool DispOnlyTuki();
    void DispOnlyTuki(bool on);
    bool DispOnlyHi();
    void DispOnlyHi(bool on);
    uint32_t BackColor();
    void BackColor(uint32_t color);
    QFont CaptionFont();
    void CaptionFont(const QFont& font);
    int16_t CaptionHeight();
    void CaptionHeight(int16_t height);
    int32_t Reki();
    void Reki(int32_t reki);
    QString Gengou();
    void Gengou(const QString& gengou);
    bool Kyou();
    void Kyou(bool shown);
    QString MyDate();
    void MyDate(const QString& date);
    QString Max();
    void Max(const QString& date);
    bool CheckMax();
    void CheckMax(bool on);
    QString Min();
    void Min(const QString& date);
    bool CheckMin();
    void CheckMin(bool on);
    QString Caption();
    void Caption(const QString& caption);
    int32_t CaptionAlignment();
    void CaptionAlignment(int32_t alignment);
    uint32_t ChangeColor();
    void ChangeColor(uint32_t color);
    vb::Variant BackColorChange();
    bool ChangeColorOk();
    void ChangeColorOk(bool on);
    void Set白紙();
    void GoOut(int16_t& KeyCode, int16_t& Shift);

    // ---- Events; every argument by reference ----
    vb::Event<int16_t&, int16_t&> Out;  // KeyCode, Shift
    vb::Event<> Change;
    vb::Event<int16_t&> エラー;  // No: the number of the failed check, ErrNo itself
    // The host's change notification: the name of a property that was written.
    vb::Event<const QString&> PropertyChanged;

    // ---- Inner parts and working state, for hosts and tests that inspect them ----
    forms::ComboBox* cmb元号() const { return cmb元号_; }
    lumeno::SuperTB* 年() const { return 年_; }
    lumeno::SuperTB* 月() const { return 月_; }
    lumeno::SuperTB* 日() const { return 日_; }
    forms::CommandButton* Command今日() const { return command今日_; }
    forms::Label* Label1() const { return label1_; }
    forms::Label* Label曜日() const { return label曜日_; }
    // Where a part stands, in twips of the control.
    const forms::TwipsPlacement& placement(HizukePart part) const;
    // The number of the last failed date check (0 none).
    int16_t ErrNo() const { return errNo_; }
    const EraTable& GengouTable() const { return gengouTable_; }

protected:
    const forms::MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("MyDate"); }
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createParts();
    void createBoxes();
    void createLabels();
    void connectBoxes();
    void notify(const QString& property);
    forms::TwipsPlacement& place(HizukePart part);

    // The date.
    void SetGengouTable();
    void ShowMydate();
    void showEra(double date);
    void listEra(const QString& name, int firstYear);
    void selectEra(const QString& name);
    bool isListed(const QString& name) const;
    QString selectedEra() const;
    DateParts boxTexts() const;
    double GetMydate();
    bool CheckMydate();
    void SetYoubi();
    void todayClicked();

    // The boxes, the keys and the focus.
    void boxOut(lumeno::SuperTB* box, int16_t& keyCode, int16_t& shift);
    void boxChanged();
    // A digit typed behind a lone zero takes its place: "05" is 5.
    void typeOverLeadingZero(lumeno::SuperTB* box, int16_t keyCode, int16_t shift);
    void boxPressed(lumeno::SuperTB* box);
    void focusBox(lumeno::SuperTB* box);
    void focusChanged(QWidget* old, QWidget* now);
    void enterFocus(QWidget* now);
    void exitFocus();
    void yearLostFocus();

    // Layout and persistence.
    void layOut();
    void placeRow(std::optional<float> left0, int16_t boxTop, std::optional<float> labelTop);
    void readStoredValues(const forms::PropertyBag& bag);
    void applyStoredValues();
    void setLabelsBackground(uint32_t color);

    forms::ComboBox* cmb元号_ = nullptr;
    forms::CommandButton* command今日_ = nullptr;
    lumeno::SuperTB* 年_ = nullptr;
    lumeno::SuperTB* 月_ = nullptr;
    lumeno::SuperTB* 日_ = nullptr;
    forms::Label* label年_ = nullptr;
    forms::Label* label月_ = nullptr;
    forms::Label* label日_ = nullptr;
    forms::Label* label曜日_ = nullptr;
    forms::Label* label1_ = nullptr;
    std::array<forms::TwipsPlacement, 10> places_;

    // State of the control, in declaration order.
    bool week_ = false;
    double max_ = 73051;
    double min_ = 37257;
    bool checkMax_ = false;
    bool checkMin_ = false;
    bool enabled_ = true;
    bool locked_ = false;
    bool dispOnlyNen_ = false;
    bool dispOnlyTuki_ = false;
    bool dispOnlyHi_ = false;
    bool kyou_ = true;
    bool changeColorOk_ = false;
    uint32_t changeColor_ = 0xFFFFu;
    uint32_t backColor_ = 0x80000005u;
    QString gengou_;
    int32_t reki_ = 西暦;
    double myDateValue_ = 0;
    int16_t captionHeight_ = 200;
    EraTable gengouTable_;
    bool mouseTuki_ = false;
    bool mouseNen_ = false;
    int16_t errNo_ = 0;

    // Focus bookkeeping: why the last inner part got the focus, and the box whose mouse press
    // brought the focus in (that press is the entry's own and sets no mark).
    Qt::FocusReason focusInReason_ = Qt::OtherFocusReason;
    lumeno::SuperTB* enteringPress_ = nullptr;
    bool entered_ = false;
    QMetaObject::Connection focusConnection_;
};

}  // namespace sorvik
