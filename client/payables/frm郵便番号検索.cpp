#include "client/payables/frm郵便番号検索.h"

#include <QTabWidget>

#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Error.h"

namespace {
constexpr int kWidth = 7755;
constexpr int kHeight = 5280;

forms::Label* label(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new forms::Label(parent);
    l->setText(text);
    placeTwips(l, left, top, width, 255);
    return l;
}

// The list filled with the texts, item data 0, 1, 2 …
void fill(forms::ListBox* list, const QStringList& texts) {
    list->clearItems();
    for (int i = 0; i < texts.size(); ++i) list->setItemData(list->addListItem(texts[i]), i);
}

QStringList textsOf(const QList<postal::Place>& places) {
    QStringList texts;
    for (const postal::Place& place : places) texts << place.text;
    return texts;
}
}  // namespace

frm郵便番号検索::frm郵便番号検索(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm郵便番号検索"));
    setCaption(QStringLiteral("郵便番号検索"));
    build();
}

void frm郵便番号検索::build() {
    label(this, QStringLiteral("都道府県"), 240, 240, 855);
    m_prefecture = new forms::ComboBox(this);
    m_prefecture->setName(QStringLiteral("Combo1"));
    m_prefecture->setTabIndex(0);
    placeTwips(m_prefecture, 1080, 200, 1815, 345);
    m_prefecture->Click.connect([this] { prefectureChosen(); });
    label(this, QStringLiteral("郵便番号"), 3240, 240, 855);
    m_postcode = new forms::Label(this);
    m_postcode->setName(QStringLiteral("Label郵便番号"));
    QFont bold = m_postcode->font();
    bold.setBold(true);
    bold.setPointSize(12);
    m_postcode->setFont(bold);
    m_postcode->setStyleSheet(QStringLiteral("color: blue"));
    placeTwips(m_postcode, 4080, 150, 1215, 330);
    const char16_t* captions[2] = {u"OK", u"キャンセル"};
    for (int i = 0; i < 2; ++i) {
        auto* command = new forms::CommandButton(this);
        command->setName(QStringLiteral("Command1"));
        command->setIndex(int16_t(i));
        command->setTabIndex(int16_t(6 + i));
        command->setText(QString::fromUtf16(captions[i]));
        placeTwips(command, 5400 + 1080 * i, 120, 975, 375);
        command->Click.connect([this, i] {
            if (i == 0) {
                m_result = m_postcode->text().isEmpty() ? -1 : 1;
                m_code = m_postcode->text();
            } else {
                m_cancelled = true;
            }
            unload();
        });
        m_commands[i] = command;
    }
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    placeTwips(m_tabs, 240, 720, 7215, 3855);
    auto* standard = new QWidget;
    auto* free = new QWidget;
    m_tabs->addTab(standard, QStringLiteral("標準検索"));
    m_tabs->addTab(free, QStringLiteral("地名検索"));
    label(standard, QStringLiteral("市区町村"), 240, 240, 1200);
    label(standard, QStringLiteral("地名"), 3000, 240, 1200);
    label(free, QStringLiteral("地名の検索語"), 240, 240, 1215);
    m_text = new forms::TextBox(free);
    m_text->setName(QStringLiteral("Text1"));
    m_text->setTabIndex(4);
    placeTwips(m_text, 1440, 210, 2415, 300);
    QObject::connect(m_text, &QLineEdit::textChanged, m_text, [this] { textChanged(); });
    const struct {
        QWidget* page;
        int left, top, width;
    } places[3] = {{standard, 240, 540, 2655}, {standard, 3000, 540, 3975}, {free, 240, 600, 6735}};
    for (int i = 0; i < 3; ++i) {
        auto* list = new forms::ListBox(places[i].page);
        list->setName(QStringLiteral("List1"));
        list->setIndex(int16_t(i));
        list->setTabIndex(int16_t(i < 2 ? 2 + i : 5));
        placeTwips(list, places[i].left, places[i].top, places[i].width, 2760);
        m_lists[i] = list;
    }
    QObject::connect(m_lists[0], &QListWidget::currentRowChanged, m_lists[0], [this] { cityChosen(); });
    QObject::connect(m_lists[1], &QListWidget::currentRowChanged, m_lists[1],
                     [this] { placeChosen(m_towns, m_lists[1]); });
    QObject::connect(m_lists[2], &QListWidget::currentRowChanged, m_lists[2],
                     [this] { placeChosen(m_hits, m_lists[2]); });
    applyTabOrder();
}

QString frm郵便番号検索::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        m_prefecture->setTag(QStringLiteral("19;CTLName都道府県;DTint;"));
        return QString();
    });
}

void frm郵便番号検索::showFailure(const QString& failed, const char* procedure) {
    if (failed.isEmpty()) return;
    forms::msgBox(
        failed + QStringLiteral(" | ") + QString::fromUtf8(procedure) + QStringLiteral(" の呼び出しでエラー"),
        forms::mb::OKOnly | forms::mb::Exclamation);
}

void frm郵便番号検索::formLoad() {
    m_result = -1;
    m_cancelled = false;
    setWidth(kWidth);
    setHeight(kHeight);
    sfSetTag();
    FormControlInit();
    sfSetForm値(this);
}

void frm郵便番号検索::FormControlInit() {
    showFailure(postal::sfSetCol都道府県(m_prefectures), "sfSetCol都道府県");
    m_prefecture->clearItems();
    for (int i = 0; i < m_prefectures.size(); ++i)
        m_prefecture->setItemData(m_prefecture->addListItem(m_prefectures[i]), i);
}

void frm郵便番号検索::formActivate() {
    if (m_activated) return;
    m_activated = true;
    sfFocus(m_prefecture);
}

void frm郵便番号検索::formResize() {
    try {
        setWidth(kWidth);
        setHeight(kHeight);
    } catch (const vb::Error&) {
        // A minimised window cannot take a size; it gets it back when restored.
        return;
    }
}

void frm郵便番号検索::prefectureChosen() {
    for (forms::ListBox* list : m_lists) list->clearItems();
    m_postcode->setText(QString());
    showFailure(postal::sfSetCol市区町村(m_prefecture->text(), m_cities), "sfSetCol市区町村");
    fill(m_lists[0], m_cities);
}

void frm郵便番号検索::cityChosen() {
    m_lists[1]->clearItems();
    m_postcode->setText(QString());
    const int row = m_lists[0]->listIndex();
    const QString city = row >= 0 ? m_lists[0]->itemText(row) : QString();
    showFailure(postal::sfSetCol地名(m_prefecture->text(), city, m_towns), "sfSetCol地名");
    fill(m_lists[1], textsOf(m_towns));
}

// The row is found by its position, so that two places of one name keep their own postcodes.
void frm郵便番号検索::placeChosen(const QList<postal::Place>& places, forms::ListBox* list) {
    const int row = list->listIndex();
    const int32_t at = row >= 0 ? list->itemData(row) : -1;
    m_postcode->setText(at >= 0 && at < places.size() ? places[at].postcode : QString());
}

void frm郵便番号検索::textChanged() {
    m_lists[2]->clearItems();
    m_postcode->setText(QString());
    showFailure(postal::sfSetCol地名検索(m_prefecture->text(), m_text->text(), m_hits), "sfSetCol地名検索");
    fill(m_lists[2], textsOf(m_hits));
}

void frm郵便番号検索::formUnload(int16_t& cancel) {
    const QString saved = sfSaveForm値(this);
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    int32_t result = m_cancelled ? -1 : m_result;
    QString code = m_code;
    frm検索終了.raise(result, code);
}
