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

    forms::ComboBox* prefecture() const { return m_prefecture; }
    forms::ListBox* list(int index) const { return m_lists[index]; }
    forms::TextBox* searchText() const { return m_text; }
    forms::Label* postcode() const { return m_postcode; }
    forms::CommandButton* command(int index) const { return m_commands[index]; }
    QTabWidget* tabs() const { return m_tabs; }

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

    forms::ComboBox* m_prefecture = nullptr;
    forms::Label* m_postcode = nullptr;
    std::array<forms::CommandButton*, 2> m_commands{};
    std::array<forms::ListBox*, 3> m_lists{};
    forms::TextBox* m_text = nullptr;
    QTabWidget* m_tabs = nullptr;
    QStringList m_prefectures;
    QStringList m_cities;
    QList<postal::Place> m_towns;
    QList<postal::Place> m_hits;
    int32_t m_result = -1;
    QString m_code;
    bool m_cancelled = false;
    bool m_activated = false;
};
