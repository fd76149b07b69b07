#pragma once

#include <array>
#include <functional>
#include <memory>

#include "client/slips/I仕訳伝票Host.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Event.h"

namespace forms {
class ListBox;
}
namespace garvent {
class ControlCmdButton;
}

// The description registration screen as the picker opens it.
class I摘要登録画面 {
public:
    virtual ~I摘要登録画面() = default;
    virtual void setMyCaption(const QString& caption) = 0;
    virtual void showForm() = 0;
    // Raised when the registration screen closes.
    vb::Event<> Out;
};

// The description picker: debit candidates, credit candidates and every assigned description side
// by side; OK hands the chosen texts back through get摘要結果 and closes. 登録・削除 opens the
// registration screen; when it closes, the lists are built again from the program's assignment
// list by the picker's own rule, and every list is refilled, an empty one included.
class frm摘要選択 : public forms::Form, public I摘要選択Dialog {
public:
    using RegistrationFactory = std::function<std::unique_ptr<I摘要登録画面>()>;
    explicit frm摘要選択(RegistrationFactory registration = {}, QWidget* parent = nullptr);
    ~frm摘要選択() override;

    // I摘要選択Dialog
    void show(const vb::CollectionPtr& 借方, const vb::CollectionPtr& 貸方, const vb::CollectionPtr& 全摘要,
              const QString& 借方主科目ID, const QString& 借方副科目ID, const QString& 貸方主科目ID,
              const QString& 貸方副科目ID) override;

    QString sf摘要選択Col();
    forms::ListBox* list(int index) const { return lists_[index]; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }

    vb::Event<QString&> get摘要結果;

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload(int16_t& cancel) override;

private:
    void fillLists();
    void clicked(int index);
    void listKey(int index, int16_t& key);
    void registrationClosed();

    RegistrationFactory registration_;
    std::unique_ptr<I摘要登録画面> touroku_;
    bool 摘要登録表示中_ = false;
    vb::CollectionPtr cols_[3];
    QString ids_[4];
    std::array<forms::ListBox*, 3> lists_{};
    std::array<garvent::ControlCmdButton*, 3> buttons_{};
};
