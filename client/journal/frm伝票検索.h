#pragma once

#include <QPointer>
#include <array>
#include <memory>

#include "client/context/ui/Mプリンタ.h"
#include "runtime/forms/Form.h"

namespace forms {
class ComboBox;
class Frame;
class Label;
class TextBox;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace ravisco {
class ControlSPOption;
}
namespace sorvik {
class ControlHizuke;
}
namespace lumeno {
class SuperTB;
}
class CB伝票検索;
struct 検索条件DataType;
class C進捗表示;
class C伝票印刷;
class frm仕訳帳;
class frm月選択からまで;
class frmプリンタの設定;

// The slip search: conditions on the posted slips (slip type, period, journal type, tags, slip
// numbers, departments, accounts, description, amounts, side) copied into condition record 1 for
// each command: 伝票表示 pages through the found slips in the slip screen, 仕訳表示 lists their lines
// in the journal list, 伝票プレビュー builds the slip print of the found slips. The code fields show
// the names of their codes, keep From and To in order and offer pick lists on Space.
class frm伝票検索 : public forms::Form {
public:
    explicit frm伝票検索(QWidget* parent = nullptr);
    ~frm伝票検索() override;

    // Buttons by index.
    enum { k初期化, k月選択, k伝票表示, k仕訳表示, k伝票プレビュー, k伝票印刷, k印刷設定, k閉じる };

    void FormControlInit();
    // Copies the conditions into condition record 1 (every field the screen does not set starts
    // from the empty record).
    bool sf条件データ設定();
    void sf条件初期化();
    void 集計中表示(int16_t 表示);
    void 連続検索画面表示();

    lumeno::SuperTB* field(int index) const { return fields_[index]; }
    forms::TextBox* nameBox(int index) const { return names_[index]; }
    forms::ComboBox* combo(int index) const { return combos_[index]; }
    ravisco::ControlSPOption* option(int index) const { return options_[index]; }
    sorvik::ControlHizuke* date(int index) const { return dates_[index]; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }
    QString statusText() const;
    CB伝票検索* business() const { return business_.get(); }
    // The copy window of the engine's runs (キャンセル stops a run).
    C進捗表示* progress() const { return progress_.get(); }
    frm仕訳帳* journalList() const;
    frm月選択からまで* monthPicker() const;
    frmプリンタの設定* printerDialog() const;
    bool journalListShown() const { return journalListShown_; }
    bool printing() const;
    C伝票印刷& slipPrint() const { return *slipPrint_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void queryUnload(int16_t& cancel, int16_t unloadMode) override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void buildConditions();
    void buildCodeFields();
    void buildButtons();
    QString sfSetTag();
    void fill条件(検索条件DataType& r);
    void applyDateFormat();
    void hideOptionBorders();

    // Runs the engine on the conditions for the output kind; the wait message around the run.
    QString search(int16_t kind);
    void clicked(int index);
    void show伝票();
    void show仕訳();
    void preview伝票();
    void openMonthPicker();
    void openPrinterDialog();
    void journalListRerun();

    // The code fields' handlers (members 0-11).
    void fieldChanged(int index);
    void fieldGotFocus(int index);
    void fieldKeyDown(int index, int16_t& keyCode);
    void fieldOut(int index, int16_t& keyCode);
    void fillMainAccountList(int index);
    bool fillSubAccountList(int index);
    // A sub-account field is no tab stop while its main account is empty (entered, it would send the
    // keyboard back there); a click still enters it.
    void updateSubAccountTabStops();
    // The pick lists (5-8) and the condition lists (0-4).
    void comboKeyDown(int index, int16_t& keyCode, int16_t shift);
    void pickListLostFocus(int index);

    std::unique_ptr<CB伝票検索> business_;
    std::unique_ptr<C進捗表示> progress_;
    std::array<lumeno::SuperTB*, 12> fields_{};
    std::array<forms::TextBox*, 6> names_{};
    std::array<forms::ComboBox*, 9> combos_{};
    std::array<ravisco::ControlSPOption*, 7> options_{};
    std::array<sorvik::ControlHizuke*, 2> dates_{};
    std::array<garvent::ControlCmdButton*, 8> buttons_{};
    forms::Frame* frame2_ = nullptr;
    forms::Frame* frame3_ = nullptr;
    forms::Label* status_ = nullptr;
    std::array<forms::Label*, 2> departmentLabels_{};

    int 部門リスト呼出元 = 0;
    int 主科目リスト呼出元 = 0;
    int 副科目リスト呼出元 = 0;
    bool activated_ = false;
    bool journalListShown_ = false;
    bool 連続検索表示中 = false;
    std::unique_ptr<C伝票印刷> slipPrint_;
    QPointer<frm仕訳帳> journalList_;
    QPointer<frm月選択からまで> monthPicker_;
    QPointer<frmプリンタの設定> printerDialog_;
};
