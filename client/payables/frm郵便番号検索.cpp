/*
 * Lets the operator find a postcode in two ways on two tabs: prefecture, city and town chosen from
 * lists, or a free text searched within the prefecture. Each choice clears the lists that depend
 * on it and the postcode label, then looks up the next level through postal and refills the list.
 * The label holds the current answer, which OK copies into result_ and code_. formUnload raises
 * frm検索終了 with the outcome, so the opener hears of it however the form was closed.
 */
#include "client/payables/frm郵便番号検索.h"

#include <QTabWidget>
#include <utility>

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
    // The item data is the index of the text in its source list; placeChosen relies on that to
    // find the postcode.
    for (int i = 0; i < texts.size(); ++i) list->setItemData(list->addListItem(texts[i]), i);
}

QStringList textsOf(const QList<postal::Place>& places) {
    QStringList texts;
    for (const postal::Place& place : places) texts << place.text;
    return texts;
}

// The hits of a search with their postcodes: one address may have many (a town's and its offices').
QStringList hitTexts(const QList<postal::Place>& places) {
    QStringList texts;
    for (const postal::Place& place : places) texts << place.postcode + QStringLiteral("  ") + place.text;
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
    prefecture_ = new forms::ComboBox(this);
    prefecture_->setName(QStringLiteral("Combo1"));
    prefecture_->setTabIndex(0);
    placeTwips(prefecture_, 1080, 200, 1815, 345);
    prefecture_->Click.connect([this] { prefectureChosen(); });
    label(this, QStringLiteral("郵便番号"), 3240, 240, 855);
    postcode_ = new forms::Label(this);
    postcode_->setName(QStringLiteral("Label郵便番号"));
    QFont bold = postcode_->font();
    bold.setBold(true);
    bold.setPointSize(12);
    postcode_->setFont(bold);
    postcode_->setStyleSheet(QStringLiteral("color: blue"));
    placeTwips(postcode_, 4080, 150, 1215, 330);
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
                // OK without a postcode counts as no result. Both members are filled before
                // unload(), because formUnload reads them to raise the event.
                result_ = postcode_->text().isEmpty() ? -1 : 1;
                code_ = postcode_->text();
            } else {
                // The flag overrides result_ in formUnload, so a cancelled search reports -1 in
                // any case.
                cancelled_ = true;
            }
            unload();
        });
        commands_[i] = command;
    }
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    placeTwips(tabs_, 240, 720, 7215, 3855);
    auto* standard = new QWidget;
    auto* free = new QWidget;
    tabs_->addTab(standard, QStringLiteral("標準検索"));
    tabs_->addTab(free, QStringLiteral("地名検索"));
    label(standard, QStringLiteral("市区町村"), 240, 240, 1200);
    label(standard, QStringLiteral("地名"), 3000, 240, 1200);
    label(free, QStringLiteral("地名の検索語"), 240, 240, 1215);
    text_ = new forms::TextBox(free);
    text_->setName(QStringLiteral("Text1"));
    text_->setTabIndex(4);
    placeTwips(text_, 1440, 210, 2415, 300);
    QObject::connect(text_, &QLineEdit::textChanged, text_, [this] { textChanged(); });
    // List 0 holds the cities, list 1 the towns and list 2 the hits of the free search; the
    // handlers below address them by these positions.
    const struct {
        QWidget* page;
        int left, top, width;
    } places[3] = {{standard, 240, 540, 2655}, {standard, 3000, 540, 3975}, {free, 240, 600, 6735}};
    for (int i = 0; i < 3; ++i) {
        auto* list = new forms::ListBox(places[i].page);
        list->setName(QStringLiteral("List1"));
        list->setIndex(int16_t(i));
        // The lists of the first page take 2 and 3, and the hit list takes 5, right after the
        // search text with 4. The buttons follow with 6 and 7.
        list->setTabIndex(int16_t(i < 2 ? 2 + i : 5));
        placeTwips(list, places[i].left, places[i].top, places[i].width, 2760);
        lists_[i] = list;
    }
    // Connected only after the loop, as the handlers use the entries of lists_, and cityChosen
    // clears the second list as well.
    QObject::connect(lists_[0], &QListWidget::currentRowChanged, lists_[0], [this] { cityChosen(); });
    QObject::connect(lists_[1], &QListWidget::currentRowChanged, lists_[1],
                     [this] { placeChosen(towns_, lists_[1]); });
    QObject::connect(lists_[2], &QListWidget::currentRowChanged, lists_[2],
                     [this] { placeChosen(hits_, lists_[2]); });
    applyTabOrder();
}

QString frm郵便番号検索::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        prefecture_->setTag(QStringLiteral("19;CTLName都道府県;DTint;"));
        return QString();
    });
}

void frm郵便番号検索::showFailure(const QString& failed, const char* procedure) {
    // An empty text means success, so callers can wrap a lookup directly without testing its
    // result first.
    if (failed.isEmpty()) return;
    forms::msgBox(
        failed + QStringLiteral(" | ") + QString::fromUtf8(procedure) + QStringLiteral(" の呼び出しでエラー"),
        forms::mb::OKOnly | forms::mb::Exclamation);
}

void frm郵便番号検索::formLoad() {
    // The opener shows the same form again for each search, so the outcome of the last one is
    // reset here.
    result_ = -1;
    cancelled_ = false;
    setWidth(kWidth);
    setHeight(kHeight);
    sfSetTag();
    // The prefecture list must be filled before sfSetForm値 brings back kept values, or there would
    // be no entry to choose.
    FormControlInit();
    sfSetForm値(this);
}

void frm郵便番号検索::FormControlInit() {
    showFailure(postal::sfSetCol都道府県(prefectures_), "sfSetCol都道府県");
    prefecture_->clearItems();
    for (int i = 0; i < prefectures_.size(); ++i)
        prefecture_->setItemData(prefecture_->addListItem(prefectures_[i]), i);
}

void frm郵便番号検索::formActivate() {
    if (activated_) return;
    activated_ = true;
    sfFocus(prefecture_);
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
    // The free search is limited to the prefecture too, so its hits are cleared along with the
    // cities and towns.
    for (forms::ListBox* list : lists_) list->clearItems();
    postcode_->setText(QString());
    showFailure(postal::sfSetCol市区町村(prefecture_->text(), cities_), "sfSetCol市区町村");
    fill(lists_[0], cities_);
}

void frm郵便番号検索::cityChosen() {
    lists_[1]->clearItems();
    postcode_->setText(QString());
    const int row = lists_[0]->listIndex();
    // With no row selected the lookup still runs, with an empty city name.
    const QString city = row >= 0 ? lists_[0]->itemText(row) : QString();
    showFailure(postal::sfSetCol地名(prefecture_->text(), city, towns_), "sfSetCol地名");
    fill(lists_[1], textsOf(towns_));
}

// The row is found by its position, so that two places of one name keep their own postcodes.
void frm郵便番号検索::placeChosen(const QList<postal::Place>& places, forms::ListBox* list) {
    const int row = list->listIndex();
    // No row gives -1, and an index outside the list gives an empty postcode: with three places,
    // only 0 to 2 are accepted.
    const int32_t at = row >= 0 ? list->itemData(row) : -1;
    postcode_->setText(at >= 0 && at < places.size() ? places[at].postcode : QString());
}

void frm郵便番号検索::textChanged() {
    // Runs at each change of the text. The old hits and postcode go first, so a refused text
    // leaves nothing behind that belongs to an earlier search.
    lists_[2]->clearItems();
    postcode_->setText(QString());
    // A NUL would end the statement's text where it stands: such a text is refused, not searched.
    for (const auto& [caption, typed] : {std::pair{QStringLiteral("都道府県"), prefecture_->text()},
                                         std::pair{QStringLiteral("地名の検索語"), text_->text()}}) {
        if (typed.contains(QChar(u'\0'))) {
            forms::msgBox(caption + QStringLiteral("に使えない文字（NUL）があります"));
            return;
        }
    }
    // hits_ is renewed before the list is filled from it in the same order, which keeps the item
    // data in step with the places.
    showFailure(postal::sfSetCol地名検索(prefecture_->text(), text_->text(), hits_), "sfSetCol地名検索");
    fill(lists_[2], hitTexts(hits_));
}

void frm郵便番号検索::formUnload(int16_t& cancel) {
    const QString saved = sfSaveForm値(this);
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    // The event takes references that a handler may change; local copies keep such changes out of
    // the members. After the close box result_ is still the -1 set in formLoad.
    int32_t result = cancelled_ ? -1 : result_;
    QString code = code_;
    frm検索終了.raise(result, code);
}
