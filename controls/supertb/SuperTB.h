#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <initializer_list>

#include "controls/supertb/CaretMark.h"
#include "controls/supertb/SuperTBEnums.h"
#include "controls/supertb/SuperTBLayout.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Variant.h"

class QLabel;
class QLineEdit;

namespace forms {
class Label;
}

namespace lumeno {

// The digits an amount box takes: the tax of such an amount, a slip's totals and the books' columns
// hold what amounts of this size add up to, far beyond a small business's figures.
inline constexpr int32_t kAmountDigits = 11;

class InnerTextBox;

// The captioned single-line input box of nearly every entry field: a text box (Text1) with a caption
// (Label1) above it or at its left. The field type filters the keys, formats the text while typing and
// on leaving, and decides what Text reads and writes. Leaving keys raise Out, "+" raises Enzan.
//
// Hosts create the box and then either load a stored design (ReadProperties, the screens' way) or give
// it the values of a new instance (InitProperties), never both; sizing it runs the layout.
//
// Every member traps its own errors and shows them in a message box (the property procedures with
// "In SuperTB" behind the description); nothing reaches the host, AfterDecimal apart.
class SuperTB : public QWidget, public forms::Control {
public:
    explicit SuperTB(QWidget* parent = nullptr);
    ~SuperTB() override;

    QString typeName() const override { return QStringLiteral("SuperTB"); }

    // ---- Hosting ----
    // A box on the parent, loaded from the values of its stored design: the way screens create boxes.
    static SuperTB* fromDesign(QWidget* parent, std::initializer_list<forms::PropertyBag::Entry> design);

    void InitProperties();
    void ReadProperties(const forms::PropertyBag& bag);
    void WriteProperties(forms::PropertyBag& bag);
    void ambientChanged(const QString& property) override;

    // ---- Members, in interface order; a getter and a setter under the member's name ----
    uint32_t BackColor();
    void BackColor(uint32_t color);
    uint32_t ForeColor();
    void ForeColor(uint32_t color);
    bool Enabled();
    void Enabled(bool enabled);
    QFont Font();
    void Font(const QFont& font);
    int16_t BorderStyle();
    void BorderStyle(int16_t style);
    void Refresh();
    QString Text();
    void Text(const QString& value);
    QString SelText();
    void SelText(const QString& text);
    int32_t SelStart();
    void SelStart(int32_t start);
    int32_t SelLength();
    void SelLength(int32_t length);
    QString PasswordChar();
    void PasswordChar(const QString& mask);
    int16_t OLEDropMode();
    void OLEDropMode(int16_t mode);
    int16_t OLEDragMode();
    void OLEDragMode(int16_t mode);
    void OLEDrag();
    int16_t MousePointer();
    void MousePointer(int16_t pointer);
    vb::Variant MouseIcon();
    void MouseIcon(const vb::Variant& picture);
    int32_t MaxLength();
    void MaxLength(int32_t length);
    bool Locked();
    void Locked(bool locked);
    int32_t hWnd();
    QString Caption();
    void Caption(const QString& caption);
    int16_t Alignment();
    void Alignment(int32_t alignment);
    QString FormatMask();
    void FormatMask(const QString& mask);
    QString FormattedText();
    void FormattedText(const QString& text);
    QFont CaptionFont();
    void CaptionFont(const QFont& font);
    uint32_t CaptionForeColor();
    void CaptionForeColor(uint32_t color);
    uint32_t CaptionBackColor();
    void CaptionBackColor(uint32_t color);
    void Copy();
    void Clear();
    void cut();
    void Paste();
    QString Text_();
    void Text_(const QString& value);
    int32_t FieldType();
    void FieldType(int32_t type);
    bool Cursor();
    void Cursor(bool on);
    bool SelectOnEntry();
    void SelectOnEntry(bool on);
    vb::Variant Min();
    void Min(const vb::Variant& limit);
    vb::Variant Max();
    void Max(const vb::Variant& limit);
    bool TrimZeroes();
    void TrimZeroes(bool on);
    bool IsDecimal();
    void IsDecimal(bool on);
    int16_t CaptionHeight();
    void CaptionHeight(int16_t height);
    bool DispOnly();
    void DispOnly(bool on);
    int16_t UpDownOrRightLeft();
    void UpDownOrRightLeft(int32_t mode);
    int16_t CaptionAlignment();
    void CaptionAlignment(int32_t alignment);
    int16_t CaptionWidth();
    void CaptionWidth(int16_t width);
    uint32_t ChangeColor();
    void ChangeColor(uint32_t color);
    vb::Variant BackColorChange(bool& BCCFlg);
    bool ChangeColorOk();
    void ChangeColorOk(bool on);
    int16_t CaptionTop();
    void CaptionTop(int16_t top);
    int16_t IMEMode();
    void IMEMode(int32_t mode);
    bool ZeroToNull();
    void ZeroToNull(bool on);
    int16_t Appearance();
    void Appearance(int16_t appearance);
    vb::Variant SetBackColor(bool& OnOff);
    bool AboutBox();
    bool MainasuOK();
    void MainasuOK(bool on);
    vb::Variant AfterDecimal();
    void AfterDecimal(const vb::Variant& decimals);

    // The most digits the whole part of a typed number may have (0: no limit); a longer number is refused
    // as it is typed. The program's own writes are not limited.
    int32_t amountDigits() const { return amountDigits_; }
    // An amount box also draws a figure wider than its column in a smaller size, so it shows whole.
    void setAmountDigits(int32_t digits);

    // ---- Events, in interface order; every argument by reference ----
    vb::Event<int16_t&> Enzan;  // KeyAscii
    vb::Event<bool&> ValidateError;
    vb::Event<> Click;
    vb::Event<> DblClick;
    vb::Event<int16_t&, int16_t&> KeyDown;  // KeyCode, Shift
    vb::Event<int16_t&> KeyPress;           // KeyAscii
    vb::Event<int16_t&, int16_t&> KeyUp;
    vb::Event<int16_t&, int16_t&, float&, float&> MouseDown;  // Button, Shift, X, Y (twips)
    vb::Event<int16_t&, int16_t&, float&, float&> MouseMove;
    vb::Event<int16_t&, int16_t&, float&, float&> MouseUp;
    vb::Event<vb::Variant&, int32_t&> OLEStartDrag;  // Data, AllowedEffects
    vb::Event<vb::Variant&, int16_t&> OLESetData;    // Data, DataFormat
    vb::Event<int32_t&, bool&> OLEGiveFeedback;      // Effect, DefaultCursors
    vb::Event<vb::Variant&, int32_t&, int16_t&, int16_t&, float&, float&, int16_t&> OLEDragOver;
    vb::Event<vb::Variant&, int32_t&, int16_t&, int16_t&, float&, float&> OLEDragDrop;
    vb::Event<int32_t&> OLECompleteDrag;  // Effect
    vb::Event<> Change;
    vb::Event<> SelChange;
    vb::Event<int16_t&, int16_t&> Out;  // KeyCode, Shift

    // The host's change notification: the name of a property that was written.
    vb::Event<const QString&> PropertyChanged;
    // The focus events a host has of any control, for the box as a whole: raised once the box's own
    // entry handling, or its leave handling (conversion and limits), has run.
    vb::Event<> GotFocus;
    vb::Event<> LostFocus;

    // ---- Inner parts, for hosts that place or inspect them ----
    QLineEdit* Text1() const;
    QLabel* Label1() const;
    TwipsRect text1Twips() const { return textRect_; }
    TwipsRect label1Twips() const { return captionRect_; }

protected:
    const forms::MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("Text"); }
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Handlers of the text box.
    void connectText1();
    void disconnectText1();
    void text1KeyDown(int16_t& keyCode, int16_t& shift);
    void text1KeyPress(int16_t& keyAscii);
    void text1KeyUp(int16_t& keyCode, int16_t& shift);
    void text1Change();
    void text1GotFocus();
    void text1LostFocus();
    void leaveField();

    // Text handling.
    void displayFormatting();
    void inputReformatting();
    void writeBackCut();
    void liveRegrouping(const QString& s);
    int decimals() const;
    void CheckSelChange();

    // Layout and appearance.
    void layOut();
    void placeInnerParts();
    void fitCaptionToText();
    void setTextBackground(uint32_t color);
    void setTextForeground(uint32_t color);
    void setCaptionBackground(uint32_t color);
    void setCaptionForeground(uint32_t color);
    void setSurfaceBackground(uint32_t color);
    void applyBorder();
    void setTextAlignment(int16_t alignment);
    void setCaptionAlignment(int16_t alignment);
    void setInputMethodMode(int16_t mode);

    void readStoredValues(const forms::PropertyBag& bag);
    void writeStoredValues(forms::PropertyBag& bag);
    void notify(const QString& property);
    bool isUserMode() const;
    void refocusLater();
    bool relayDrop(QEvent* event);

    InnerTextBox* text1_;
    forms::Label* label1_;

    // Values of the control's own.
    QString formatMask_;
    QString formattedText_;
    int32_t fieldType_ = 0;
    bool cursor_ = false;
    bool selectOnEntry_ = false;
    vb::Variant min_;
    vb::Variant max_;
    bool trimZeroes_ = false;
    bool isDecimal_ = false;
    int16_t captionHeight_ = 0;
    bool dispOnly_ = false;
    int16_t upDownOrRightLeft_ = 0;
    int16_t captionWidth_ = 0;
    uint32_t changeColor_ = 0;
    bool changeColorOk_ = false;
    int16_t captionTop_ = 0;
    bool zeroToNull_ = false;
    bool mainasuOK_ = false;
    int32_t amountDigits_ = 0;
    vb::Variant afterDecimal_;
    int32_t lastSelStart_ = 0;
    int32_t lastSelLength_ = 0;

    // Values held by the inner parts that Qt does not keep as the box reports them.
    uint32_t textBack_ = 0x80000005u;
    uint32_t textFore_ = 0x80000008u;
    uint32_t captionBack_ = 0x8000000Fu;
    uint32_t captionFore_ = 0x80000012u;
    uint32_t surfaceBack_ = 0x8000000Fu;
    int16_t borderStyle_ = 1;
    int16_t appearance_ = 1;
    int16_t oleDropMode_ = 0;
    int16_t oleDragMode_ = 0;
    int16_t mousePointer_ = 0;
    vb::Variant mouseIcon_ = vb::Variant::nothing();
    int16_t imeMode_ = 0;
    QString passwordChar_;

    // Working state of the key, focus and text handling.
    bool FocusBusy = false;
    bool CaretPending = false;
    CaretMark caretMark_;
    int32_t SavedSelStart = 0;
    bool InWriteBack = false;
    bool DeleteNextToComma = false;
    bool BackspaceAfterComma = false;
    QString TextBeforeKey;
    vb::Variant SavedBackColor;
    int changeDepth_ = 0;

    // Layout state, in twips.
    TwipsRect captionRect_;
    TwipsRect textRect_;
    bool captionFits_ = false;
};

}  // namespace lumeno
