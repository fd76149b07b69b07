#pragma once

#include <QList>
#include <QStringList>
#include <array>
#include <cstdint>

#include "client/payables/M郵便番号検索.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"

class QTabWidget;
namespace forms {
class ComboBox;
class CommandButton;
class Label;
class ListBox;
class TextBox;
}  // namespace forms

// The postal-code search: a prefecture, then a city and a town from lists, or a free text searched
// in the prefecture's places; OK hands the chosen postcode back through frm検索終了 (1 and the
// postcode), anything else (OK without a postcode, キャンセル, the close box) with -1. The opener
// keeps one and calls showForm() for each search.
class frm郵便番号検索 : public forms::Form {
public:
    explicit frm郵便番号検索(QWidget* parent = nullptr);

    QString sfSetTag();
    void FormControlInit();

    forms::ComboBox* prefecture() const { return prefecture_; }
    forms::ListBox* list(int index) const { return lists_[index]; }
    forms::TextBox* searchText() const { return text_; }
    forms::Label* postcode() const { return postcode_; }
    forms::CommandButton* command(int index) const { return commands_[index]; }
    QTabWidget* tabs() const { return tabs_; }

    vb::Event<int32_t&, QString&> frm検索終了;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void prefectureChosen();
    void cityChosen();
    void placeChosen(const QList<postal::Place>& places, forms::ListBox* list);
    void textChanged();
    void showFailure(const QString& failed, const char* procedure);

    forms::ComboBox* prefecture_ = nullptr;
    forms::Label* postcode_ = nullptr;
    std::array<forms::CommandButton*, 2> commands_{};
    std::array<forms::ListBox*, 3> lists_{};
    forms::TextBox* text_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QStringList prefectures_;
    QStringList cities_;
    QList<postal::Place> towns_;
    QList<postal::Place> hits_;
    int32_t result_ = -1;
    QString code_;
    bool cancelled_ = false;
    bool activated_ = false;
};
