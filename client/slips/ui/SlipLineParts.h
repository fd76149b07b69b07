#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "client/slips/CB仕訳伝票.h"
#include "client/slips/I仕訳伝票Host.h"

class DR仕訳明細部門別;
class frm検索;
namespace forms {
class Label;
class TextBox;
}  // namespace forms
class QWidget;
namespace repeater {
class DataRepeater;
}

// What the slip screen and the template editor share of their lines: the search dialog and the
// current line row as the slip class sees them, a loaded row's bindings and requests, the totals'
// balance text and a picked value handed back into the line.

class SlipSearchAdapter : public I検索Dialog {
public:
    explicit SlipSearchAdapter(frm検索& dialog) : dialog_(dialog) {}
    void show(int16_t nameIME, int16_t focusSet, const vb::CollectionPtr& list,
              const QString& target) override;

private:
    frm検索& dialog_;
};

class SlipRowAdapter : public I仕訳明細Row {
public:
    explicit SlipRowAdapter(DR仕訳明細部門別& row) : row_(row) {}
    void set日付(const vb::Variant& date) override;
    void set伝票タイプ(int16_t type) override;
    void set設定部門順番(int32_t department) override;
    void set現金の順番(int32_t order) override;
    void set現金の副科目(bool has) override;
    void setForm状態(const vb::Variant& state) override;
    QString sfSet白紙() override;
    QString sfUserControlRefresh() override;
    QString sfSetFocus(const vb::Variant& field) override;
    QString sfSet部門の順番(int16_t order, const QString& side) override;
    QString sfSet主科目の順番(int16_t order, const QString& side) override;
    QString sfSet副科目のコード(int16_t code, const QString& side) override;
    QString sfSet摘要文(const QString& text) override;
    QString sfLocked(bool locked) override;
    QString sfGotFocusByNo() override;
    QString sfLostFocusALL() override;

private:
    DR仕訳明細部門別& row_;
};

// A newly loaded line row: its fields bound to the line's by name, its requests routed to the class.
void connectLineRow(DR仕訳明細部門別& row, CB仕訳伝票& cb, repeater::DataRepeater& lines);

// The debit and credit totals (read-only, right-aligned, no focus) and the balance label under them,
// placed in the footer frame.
struct SlipTotals {
    std::array<forms::TextBox*, 2> totals{};
    forms::Label* balance = nullptr;
};
SlipTotals buildSlipTotals(QWidget& frame);
// The balance of the two totals shown in the label: "貸借合計一致　OK" centred in blue, else the
// difference and the heavier side in red.
void showBalance(forms::Label& label, const QString& debitText, const QString& creditText);

// The value picked in the search dialog for the kind ("主科目の順番借方", ...) written into the current
// line (nothing for ID -1); the row field to focus afterwards, 0 for a kind the lines do not have
// (then the operator is told, naming the screen).
double applySearchResult(CB仕訳伝票& cb, int32_t ID, const QString& kind, const QString& screenName);

// Copies the lines into the line clipboard (gRst伝票一覧), replacing the copy before. The copy walks
// the lines to their end; the line that was current is made current again, so that a line command
// after the copy finds its line. The failure text is returned.
QString copyClipboardLines(const std::shared_ptr<ado::Recordset>& lines);

// Pastes the line clipboard (gRst伝票一覧) over the lines, leaving out the columns that belong to the
// slip itself (明細ID, 月度, ID, 伝票タイプ, 仕訳タイプ, 日付); an empty clipboard empties the lines. A
// paste that fails part-way puts the lines back as they were; the failure text is returned. Before
// any copy the lines stay and the answer is "データがありません".
QString pasteClipboardLines(const std::shared_ptr<ado::Recordset>& lines);
