#pragma once

#include <QHash>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "rows/CEvent帳面入力.h"
#include "rows/EditableRow.h"
#include "runtime/forms/TwipsPlacement.h"
#include "runtime/vb/Collection.h"

class QFrame;
class QMenu;
class StickyNoteMenu;
namespace lumeno {
class SuperTB;
}
namespace pallumo {
class MultiLineTB;
}
namespace sorvik {
class ControlHizuke;
}

// The ledger-entry line: one journal line shown as a line of one account's ledger, two text lines
// high. It holds the date, the counter account (department, main account, sub-account codes with
// their names), that account's tax category, rate, 税処理, 端数計算 and business kind, the amount and
// tax on the ledger's debit side and on its credit side, the description, a sticky-note mark and the
// running balance the host computes. Every column carries the prefix 借方 whatever side the amount
// stands on: the line has one counter account and one tax category, the account's category of the
// side it stands on (credited for an amount in the ledger's debit column) unless chosen by hand.
//
// Keyboard fields carry their focus-order numbers in their Tags; places are kept in twips exactly as
// laid out, once for the company (departments, tax exemption). Typed codes are looked up in the
// library's collections, a typed amount is taxed at once and zeroes the other side, and every
// changed bound value is announced by name. Lines loaded from the books (既存データ "1") are locked
// and marked red; lines entered here ("2") are edited, checked and saved by the host. Whatever needs
// the host goes through the relay CEvent帳面入力.
class DR帳面入力 : public EditableRow {
public:
    explicit DR帳面入力(QWidget* parent = nullptr);
    ~DR帳面入力() override;
    QString typeName() const override { return QStringLiteral("DR帳面入力"); }

    // ---- Parts, by the names and indexes of the row's design ----
    sorvik::ControlHizuke* ControlHizuke1() const { return date_; }
    lumeno::SuperTB* SuperTB1(int index) const { return boxes_.at(size_t(index)); }  // 0-4, 8-10
    forms::TextBox* Text1(int index) const { return cells_.at(size_t(index)); }      // 0-10, 18, 19
    forms::ComboBox* Combo1(int index) const { return lists_.at(size_t(index)); }    // 0-5, 12
    forms::Label* Label1(int index) const { return holders_.at(size_t(index)); }     // 0-8, 14
    pallumo::MultiLineTB* MLTB摘要() const { return description_; }
    QFrame* Shape1() const { return shape_; }
    QMenu* mnuMyPopup() const;
    // The place of a part in twips.
    const forms::TwipsPlacement& placement(const QWidget* part) const;
    const std::shared_ptr<CEvent帳面入力>& Event処理クラス実体() const { return relay_; }

    // ---- Host-set properties ----
    int16_t 暦() const { return reki_; }
    void 暦(int16_t reki);  // also the date control's calendar
    int16_t 伝票タイプ() const { return slipType_; }
    // 2 or 3: the first code field opens the tab order; 1: the main account and the debit amount
    // are locked and disabled.
    void 伝票タイプ(int16_t type);
    int32_t 設定部門順番() const { return presetDepartment_; }
    void 設定部門順番(int32_t order) { presetDepartment_ = order; }

    // The line's date, or the ledger's start date while the date control is empty.
    vb::Variant 日付() const;
    // Shows the value when it is a date other than the zero date; anything else changes nothing.
    void 日付(const vb::Variant& value);

    // ---- Checks and moves ----
    // The counter account fits: RetVal 0, or 1 department missing or unknown (also an account typed
    // without a department while departments are in use), 2 main account unknown, 3 sub-account
    // required, unknown or not allowed. RetVal True on entry skips the check. Every call first puts
    // the sub-account field back into the navigation (Tag "22"); a main account without
    // sub-accounts takes it out ("-22"). A line loaded from the books is not checked.
    QString sfInspect_SuperTB1借方(vb::Variant& RetVal);
    // The line has no credit-side account fields: always "" with RetVal 0.
    QString sfInspect_SuperTB1貸方(vb::Variant& RetVal);
    // The gate of every line move. "MoveNext" is refused (RetVal False) on a line of 伝票タイプ 2
    // entered here whose main account is empty, and answers "日付エラー" without moving while the
    // date is empty; a line the host appended on the way gets the date of the line left,
    // 既存データ "2" and the answer "NewLine". Other moves pass unchecked.
    QString sfInspect_スクロール(const QString& Move, vb::Variant& RetVal);

    // ---- Locking, blanking, focus ----
    // Locks or unlocks every part but the text boxes; while locked the sticky-note menu does nothing.
    QString sfLocked(bool LK);
    QString sfSuperTBLocked();
    // Empties the fields, the date and the list choices; the department field gets 設定部門順番 when
    // that is above 0.
    QString sfSet白紙();
    // Empties the date. In era years the era list then shows the era of the line's default date (the
    // ledger's start date, today while none is set), so that a year typed into it is one of that era.
    void blankDate();
    QString sfUndo();
    // Focuses the first part whose focus-order number is TagNo: an input box or the description, the
    // date or a list (shown), a visible name box (and opens its list). Nothing for a number no part
    // carries.
    QString sfSetFocus(const vb::Variant& TagNo);
    QString sfGotFocusByNo();
    QString sfLostFocusALL();
    void sfRefresh();
    void dfSetFocusHizuke();

    // ---- Values written by the host's pickers ----
    // The code is written for the side "借方" (the only one the line has) and looked up as if typed;
    // any other side is an error.
    QString sfSet部門の順番(int32_t 順番, const QString& 貸借);
    QString sfSet主科目の順番(int32_t 順番, const QString& 貸借);
    QString sfSet副科目のコード(int32_t 順番, const QString& 貸借);
    // Appends the text to the description and focuses it.
    QString sfSet摘要文(const QString& 摘要文);
    // Fills the department, tax-category, 税処理, 端数計算 and business-kind lists.
    QString sfInitCombo();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    DR帳面入力(const std::shared_ptr<CEvent帳面入力>& relay, QWidget* parent);

    // Building (DR帳面入力.cpp).
    lumeno::SuperTB* makeBox(int index, const QString& tag, float left, float top, float width);
    void place(QWidget* part, float left, float top, float width, float height);
    void buildParts();
    void bindProperties();
    void addHostProperties();
    void addMethods();
    void connectParts();
    QString Control_Set振替伝票();
    void setExisting(const QString& value);
    void setHolder(int index, const QString& value);
    void holderChanged(int index);
    void noteChosen(const QString& value);
    void showNoteMenu(QWidget* control);

    // Codes, lists and tax (DR帳面入力Fields.cpp).
    void boxChanged(int index);
    void departmentChanged();
    void mainAccountChanged();
    void subAccountChanged();
    void amountChanged(int index);
    void emptyAccountFrom(int first);
    // The keys of the line's main account and sub-account in the account lists.
    QString mainKey() const;
    QString subKey() const;
    // The counter account is credited: the amount stands in the ledger's debit column.
    bool counterCredited() const;
    void writeTaxDefaults(const vb::Variant& entry, bool sub);
    void writeCategory(const vb::Variant& entry, int element);
    void followCounterSide(bool credited);
    void setCode(int box, const QString& value);
    void lowerSetFlags() { setFlags_.fill(false); }
    QString rateOnDate(const vb::Variant& rate, const vb::Variant& name) const;
    void refreshTax();
    bool lineTax(bool debit);
    void fillMainList();
    void fillSubList();

    // A main account as its department's list shows it.
    struct ListedAccount {
        QString name;
        double order;
    };
    // The main accounts of each department, in the order of the shared list, found without walking
    // every department's entries at each fill. Made for the list it was made from (held, so that a
    // new list is never taken for it) and made again when another list or a changed count is handed
    // over.
    class AccountsByDepartment {
    public:
        const std::vector<ListedAccount>& of(double department);

    private:
        void make();

        vb::CollectionPtr made_;
        int count_ = 0;
        std::map<double, std::vector<ListedAccount>> departments_;
    };
    void openBoxList(int box);
    void openCellList(int cell);
    void listGotFocus(int list);
    void listKeyDown(int list, int16_t& keyCode, int16_t shift);
    void listKeyPress(int list, int16_t& keyAscii);
    void search(int list);
    void listLostFocus(int list);
    void chooseFromList(int list);
    void openCalculator(int index);

    // Keys and focus (DR帳面入力Keys.cpp).
    void boxKeyDown(int index, int16_t& keyCode);
    void cellKeyDown(int index, int16_t& keyCode);
    void boxPlus(int index, int16_t& keyAscii);
    void boxOut(int index, int16_t& keyCode, int16_t shift);
    void leaveBox(int index, int16_t& keyCode, int16_t shift);
    // Repaints the row now, unless a field is being left: that repaints it once when done.
    void repaintRow();
    // The move of the field table for a field and key: a box to focus, or one of the moves below.
    int moveFor(int index, int16_t keyCode) const;
    void nextLine(int index);
    void descriptionOut(int16_t& keyCode, int16_t shift);
    void descriptionNextLine(bool plain);
    void dateOut(int16_t& keyCode);
    void boxGotFocus(int index);
    void boxLostFocus(int index);
    void reportAmounts(bool debit);
    // Asks for a move through the gate; the gate's answer, RetVal in `passed`.
    QString gate(const QString& Move, bool* passed = nullptr);
    bool loadedLine() const;

    std::shared_ptr<CEvent帳面入力> relay_;
    sorvik::ControlHizuke* date_ = nullptr;
    std::array<lumeno::SuperTB*, 11> boxes_{};
    std::array<forms::TextBox*, 20> cells_{};
    std::array<forms::ComboBox*, 13> lists_{};
    std::array<forms::Label*, 15> holders_{};
    pallumo::MultiLineTB* description_ = nullptr;
    QFrame* shape_ = nullptr;
    std::unique_ptr<StickyNoteMenu> menu_;
    QHash<const QWidget*, forms::TwipsPlacement> places_;

    int16_t reki_ = 0;
    vb::Variant startDate_;
    QString roundingName_, treatmentName_;
    int16_t rounding_ = 0, treatment_ = 0;
    int16_t slipType_ = 0;
    bool cashHasSubAccounts_ = false;
    int32_t cashOrder_ = 0;
    int32_t presetDepartment_ = 0;
    vb::Variant frmTarget_;
    bool justLostFocus_ = false;
    bool rowLocked_ = false;
    int16_t gotFocusNo_ = 0;
    int paintsHeld_ = 0;
    // What the main-account list was made from: the accounts handed over, their count and the
    // line's department (none: all accounts), and the number of entries it was given.
    struct MainListKey {
        vb::CollectionPtr accounts;
        int count = 0;
        std::optional<double> department;
        bool operator==(const MainListKey&) const = default;
    };
    MainListKey mainListKey_;
    int mainListLength_ = -1;
    AccountsByDepartment accountsByDepartment_;
    std::array<bool, 3> setFlags_{};  // the department, main-account and sub-account codes
    int16_t typingIndex_ = 0;         // 入力中Index: the box a key was last pressed in
    int16_t taxIndex_ = 0;            // 税計算Index: the box whose tax is pending
    int16_t calculatorIndex_ = 0;     // 電卓Index
    bool categoryByHand_ = false;     // the tax category was chosen from its list
};
