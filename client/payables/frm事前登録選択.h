#pragma once

#include <array>
#include <cstdint>

#include "runtime/forms/Form.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Event.h"

namespace forms {
class Label;
class ListBox;
}  // namespace forms
namespace lumeno {
class SuperTB;
}
namespace garvent {
class ControlCmdButton;
}

// The template number last chosen in the picker, per kind; written only by the picker and read by
// the transaction screen when the picker raises Done.
extern int32_t g事前登録No費用;
extern int32_t g事前登録No支払;

// The picker of a pre-registered template: a list of [順番, メモ] given by the caller, a number box
// and 実行 and キャンセル. 実行 with a number above 0 stores it in the global of the kind and raises
// Done; the window closes for any number, and raises Unload whenever it closes. A number outside the
// 32-bit range of the templates' numbers is refused with a message and the window stays open. The
// caller creates one per offer, sets Col and キャプション, then calls showForm().
class frm事前登録選択 : public forms::Form {
public:
    explicit frm事前登録選択(QWidget* parent = nullptr);

    void setキャプション(const QString& kind);
    void setCol(vb::CollectionPtr templates) { col_ = std::move(templates); }
    QString sfSetTag();
    QString sfSetListData();

    lumeno::SuperTB* numberBox() const { return number_; }
    forms::ListBox* list() const { return list_; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }

    vb::Event<> Done;
    vb::Event<> Unload;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    // Takes the typed number and closes; a positive number that no listed template has is refused
    // with a word, the window staying open.
    void run();
    bool listed(int32_t number) const;
    void listClicked();
    void numberChanged();
    void listKeyDown(int16_t& keyCode);

    QString kind_;
    vb::CollectionPtr col_;
    forms::Label* title_ = nullptr;
    lumeno::SuperTB* number_ = nullptr;
    std::array<garvent::ControlCmdButton*, 2> buttons_{};
    forms::ListBox* list_ = nullptr;
    int32_t first_ = -1;
    int32_t last_ = -1;
    bool listClicking_ = false;
    bool numberChanging_ = false;
    bool activated_ = false;
};
