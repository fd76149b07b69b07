#pragma once

#include <array>
#include <memory>

#include "client/accounts/CB税区分.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"

namespace garvent {
class ControlCmdButton;
}
namespace repeater {
class DataRepeater;
}
class QFrame;

// The tax-category table screen: every row of T_税区分 in code order as DR税区分 rows, with 登録
// (save the whole list, rebuild the program's lists, close), 行追加, 行削除 and キャンセル. Opened
// modeless by the tax settings screen.
class frm税区分 : public forms::Form {
public:
    explicit frm税区分(QWidget* parent = nullptr);
    ~frm税区分() override;

    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }
    repeater::DataRepeater* rows() const { return rows_; }
    CB税区分* business() const { return business_.get(); }

    vb::Event<> 終了;

protected:
    void formLoad() override;
    void formUnload(int16_t& cancel) override;
    void formResize() override;

private:
    void clicked(int index);
    void rowsLoaded();
    bool warn(const QString& result, const QString& label);

    std::unique_ptr<CB税区分> business_;
    repeater::DataRepeater* rows_ = nullptr;
    QFrame* frame_ = nullptr;
    std::array<garvent::ControlCmdButton*, 4> buttons_{};
};
