#include "runtime/repeater/RowDrawing.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include "runtime/forms/PlainlyPainted.h"

namespace repeater {

namespace {

// Laid-out texts kept; beyond this many they are all dropped and laid out again as they come.
constexpr qsizetype kMaxLines = 2048;
// Pictures of fields kept; beyond this many they are all dropped and painted again as they come.
constexpr qsizetype kMaxFields = 512;
// Pictures of containers' paint-overs kept, likewise.
constexpr qsizetype kMaxOvers = 128;

// The room QLineEdit keeps between its contents rectangle and its text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// Polished, laid out and placed, with every part it shows: a row with a part still waiting for any of
// it is rendered by Qt, which does it.
bool settled(const QWidget& part) {
    if (!part.testAttribute(Qt::WA_WState_Polished) || part.testAttribute(Qt::WA_PendingResizeEvent) ||
        part.testAttribute(Qt::WA_PendingMoveEvent))
        return false;
    for (const QObject* object : part.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child && !child->isWindow() && !child->isHidden() && !settled(*child)) return false;
    }
    return true;
}

bool hasShownChildren(const QWidget& part) {
    for (const QObject* object : part.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child && !child->isWindow() && !child->isHidden()) return true;
    }
    return false;
}

bool styledBySheet(const QWidget& part) { return part.style()->inherits("QStyleSheetStyle"); }

// The painter as a widget's own paint handler starts it: the widget's font, pen and brush.
void startAsWidget(QPainter& painter, const QWidget& part) {
    painter.setFont(part.font());
    painter.setPen(part.palette().color(part.foregroundRole()));
    painter.setBrush(part.palette().brush(part.backgroundRole()));
    painter.setLayoutDirection(part.layoutDirection());
}

// The shown text as the line edit lays it out: control characters and line breaks as spaces.
QString shownText(QString text) {
    for (QChar& c : text) {
        if ((c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

// The panel's options as QLineEdit gives them to its style.
QStyleOptionFrame panelOption(const QLineEdit& edit) {
    QStyleOptionFrame panel;
    panel.initFrom(&edit);
    panel.rect = edit.contentsRect();
    panel.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &edit) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (edit.isReadOnly()) panel.state |= QStyle::State_ReadOnly;
    panel.features = QStyleOptionFrame::None;
    return panel;
}

// Every pixel either fully painted or left transparent.
bool coveredOrUntouched(const QImage& picture) {
    const int width = picture.width();
    const int height = picture.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        // An alpha of 1 to 254 is a partly painted pixel: one less, it is below 254 as unsigned.
        bool partly = false;
        for (int x = 0; x < width; ++x) partly |= uint8_t(qAlpha(line[x]) - 1) < 254;
        if (partly) return false;
    }
    return true;
}

}  // namespace

bool RowDrawing::FieldKey::operator==(const FieldKey& other) const {
    return edit == other.edit && parent == other.parent && style == other.style && size == other.size &&
           panelRect == other.panelRect && pixelRatio == other.pixelRatio && state == other.state &&
           palette == other.palette && lineWidth == other.lineWidth && textAt == other.textAt &&
           contents == other.contents && over == other.over && text == other.text && font == other.font;
}

bool RowDrawing::OverKey::operator==(const OverKey& other) const {
    return part == other.part && style == other.style && size == other.size &&
           pixelRatio == other.pixelRatio && state == other.state && palette == other.palette &&
           over == other.over && font == other.font;
}

size_t qHash(const RowDrawing::OverKey& key, size_t seed) {
    return qHashMulti(seed, key.part, key.size.width(), key.size.height(), key.state, key.palette, key.over);
}

size_t qHash(const RowDrawing::FieldKey& key, size_t seed) {
    return qHashMulti(seed, key.edit, key.size.width(), key.state, key.palette, key.text, key.textAt.x(),
                      key.textAt.y());
}

struct RowDrawing::Line {
    QTextLayout layout;
    qreal naturalWidth = 0;
    int ascent = 0;
    int boundingHeight = 0;
    // The font's own height and ascent, as the box's font metrics give them.
    int fontHeight = 0;
    int fontAscent = 0;
};

RowDrawing::RowDrawing() = default;
RowDrawing::~RowDrawing() = default;

void RowDrawing::draw(QWidget& row, QPixmap& picture) {
    QPainter painter(&picture);
    if (!settled(row)) {
        row.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        return;
    }
    const QRect all = row.rect();
    const auto* plain = dynamic_cast<const forms::PlainlyPainted*>(&row);
    if (plain && drawContainer(painter, row, *plain, QPoint(), all)) return;
    // The row's own background and paint handler, then its parts.
    row.render(&painter, QPoint(), QRegion(all), QWidget::RenderFlags());
    drawChildren(painter, row, QPoint(), all);
}

bool RowDrawing::drawShownBox(QPainter& painter, const QLineEdit& edit, const forms::PlainlyPainted& plain) {
    return drawLineEdit(painter, edit, plain, QPoint(), edit.rect());
}

void RowDrawing::drawChildren(QPainter& painter, const QWidget& parent, const QPoint& offset,
                              const QRect& clip) {
    for (QObject* object : parent.children()) {
        auto* part = qobject_cast<QWidget*>(object);
        if (!part || part->isWindow() || part->isHidden()) continue;
        const QPoint at = offset + part->pos();
        const QRect area = clip & QRect(at, part->size());
        if (area.isEmpty()) continue;
        const auto* plain = dynamic_cast<const forms::PlainlyPainted*>(part);
        if (!plain || !part->mask().isEmpty()) {
            renderByQt(painter, *part, at, area);
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(part)) {
            if (!drawLineEdit(painter, *edit, *plain, at, area)) renderByQt(painter, *part, at, area);
        } else if (!drawContainer(painter, *part, *plain, at, area)) {
            renderByQt(painter, *part, at, area);
        }
    }
}

bool RowDrawing::drawContainer(QPainter& painter, const QWidget& part, const forms::PlainlyPainted& plain,
                               const QPoint& offset, const QRect& clip) {
    if (part.testAttribute(Qt::WA_StyledBackground)) return false;
    const QBrush fill = part.palette().brush(part.backgroundRole());
    if (part.autoFillBackground() && fill.style() != Qt::SolidPattern) return false;
    if (part.autoFillBackground()) painter.fillRect(clip, fill);
    if (!drawKeptOver(painter, part, plain, offset, clip)) paintOver(painter, part, plain, offset, clip);
    drawChildren(painter, part, offset, clip);
    return true;
}

bool RowDrawing::drawLineEdit(QPainter& painter, const QLineEdit& edit, const forms::PlainlyPainted& plain,
                              const QPoint& offset, const QRect& clip) {
    if (edit.hasFrame() || edit.hasFocus() || edit.hasSelectedText() ||
        edit.echoMode() != QLineEdit::Normal || !edit.inputMask().isEmpty() ||
        !edit.placeholderText().isEmpty() || !edit.actions().isEmpty() || edit.autoFillBackground() ||
        edit.testAttribute(Qt::WA_StyledBackground) || edit.layoutDirection() != Qt::LeftToRight ||
        hasShownChildren(edit))
        return false;
    const QString text = edit.text();
    const bool sheet = styledBySheet(edit);
    // A style sheet may give the text a colour of its own for the widget's state.
    if (!text.isEmpty() && (sheet || text.isRightToLeft())) return false;

    const QStyleOptionFrame panel = panelOption(edit);
    const QRect contents = edit.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, &edit)
                               .marginsRemoved(edit.textMargins());
    const Line* shown = text.isEmpty() ? nullptr : &line(edit.font(), text);
    QPoint textAt;
    if (shown) {
        const int height = std::max(shown->boundingHeight, shown->fontHeight);
        const Qt::Alignment alignment = QStyle::visualAlignment(Qt::LeftToRight, edit.alignment());
        int top = contents.y() + (contents.height() - height + 1) / 2;
        if (alignment & Qt::AlignBottom) top = contents.bottom() + 1 - height - kVerticalMargin;
        if (alignment & Qt::AlignTop) top = contents.y() + kVerticalMargin;
        const QRect lineRect(contents.x() + kHorizontalMargin, top, contents.width() - 2 * kHorizontalMargin,
                             height);
        const int scroll = textScroll(edit, *shown, contents, lineRect.width(), alignment);
        textAt = lineRect.topLeft() - QPoint(scroll, shown->ascent - shown->fontAscent);
    }

    const Field field{edit, panel, contents, shown, textAt};
    std::optional<Over> over;
    if (plain.paintsOver()) {
        if (const std::optional<quint64> state = plain.paintOverState()) over.emplace(Over{plain, *state});
    }
    const QImage* kept = clip.contains(QRect(offset, edit.size())) && !sheet
                             ? &keptField(field, over, painter.device()->devicePixelRatio())
                             : nullptr;
    if (kept && !kept->isNull()) {
        painter.drawImage(offset, *kept);
        if (!over) paintOver(painter, edit, plain, offset, clip);
        return true;
    }
    painter.save();
    painter.setClipRect(clip);
    painter.translate(offset);
    paintField(painter, field);
    painter.restore();
    paintOver(painter, edit, plain, offset, clip);
    return true;
}

// The panel and the text of a line edit, in its own coordinates, as its paint handler paints them.
void RowDrawing::paintField(QPainter& painter, const Field& field) {
    startAsWidget(painter, field.edit);
    field.edit.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &field.panel, &painter, &field.edit);
    if (field.shown) {
        painter.setClipRect(field.contents, Qt::IntersectClip);
        painter.setPen(field.edit.palette().text().color());
        field.shown->layout.draw(&painter, field.textAt, {}, field.contents);
    }
}

// The field painted on a transparent picture, with the box's paint-over when one is given, kept by
// everything its painting depends on. A picture whose pixels are each either fully covered or left
// untouched is copied over what lies beneath with the same result as painting it there; any other is
// null (the field is painted in place).
const QImage& RowDrawing::keptField(const Field& field, const std::optional<Over>& over, qreal pixelRatio) {
    const QLineEdit& edit = field.edit;
    FieldKey key{&edit,
                 edit.parentWidget(),
                 edit.style(),
                 edit.size(),
                 field.panel.rect,
                 pixelRatio,
                 int(field.panel.state),
                 field.panel.palette.cacheKey(),
                 field.panel.lineWidth,
                 edit.font(),
                 field.shown ? edit.text() : QString(),
                 field.textAt,
                 field.contents,
                 over ? std::optional<quint64>(over->state) : std::nullopt};
    if (const auto found = fields_.constFind(key); found != fields_.cend()) return *found;
    if (fields_.size() >= kMaxFields) fields_.clear();
    QImage picture(edit.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.save();
        paintField(painter, field);
        painter.restore();
        if (over) {
            startAsWidget(painter, edit);
            over->part.paintOver(painter);
        }
    }
    if (!coveredOrUntouched(picture)) picture = QImage();
    return *fields_.insert(std::move(key), std::move(picture));
}

// The paint-over of a container drawn whole (not clipped by its parent, not styled by a sheet) and
// naming the state that decides it, painted on a transparent picture and kept by everything it
// depends on; copied as the field pictures are, under the same condition on its pixels.
bool RowDrawing::drawKeptOver(QPainter& painter, const QWidget& part, const forms::PlainlyPainted& plain,
                              const QPoint& offset, const QRect& clip) {
    if (!plain.paintsOver() || !clip.contains(QRect(offset, part.size())) || styledBySheet(part))
        return false;
    const std::optional<quint64> over = plain.paintOverState();
    if (!over) return false;
    QStyleOption option;
    option.initFrom(&part);
    const qreal pixelRatio = painter.device()->devicePixelRatio();
    OverKey key{
        &part,       part.style(), part.size(), pixelRatio, int(option.state), part.palette().cacheKey(),
        part.font(), *over};
    auto found = overs_.constFind(key);
    if (found == overs_.cend()) {
        if (overs_.size() >= kMaxOvers) overs_.clear();
        QImage picture(part.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(pixelRatio);
        picture.fill(Qt::transparent);
        {
            QPainter overPainter(&picture);
            startAsWidget(overPainter, part);
            plain.paintOver(overPainter);
        }
        if (!coveredOrUntouched(picture)) picture = QImage();
        found = overs_.insert(std::move(key), std::move(picture));
    }
    if (found->isNull()) return false;
    painter.drawImage(offset, *found);
    return true;
}

// How far the text stands scrolled to the left, as QLineEdit decides it in its paint handler: a text
// that fits is placed by its alignment; a wider one keeps the scroll it had unless that leaves its
// caret or its end outside. The scroll it had is read back from where the box reports its caret
// (the caret's rectangle starts 5 pixels left of the caret, at the contents plus the margin).
int RowDrawing::textScroll(const QLineEdit& edit, const Line& shown, const QRect& contents, int width,
                           Qt::Alignment alignment) {
    const int used = qRound(shown.naturalWidth) + 1;
    if (used <= width) {
        if (alignment & Qt::AlignRight) return used - width + 1;
        if (alignment & Qt::AlignHCenter) return (used - width) / 2;
        return 0;
    }
    const int caret = qRound(shown.layout.lineAt(0).cursorToX(edit.cursorPosition()));
    const QRect reported = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int had = caret - 5 + contents.x() + kHorizontalMargin - reported.x();
    if (caret - had >= width) return caret - width + 1;
    if (caret - had < 0 && had < used) return caret;
    if (used - had < width) return used - width + 1;
    return std::max(0, had);
}

void RowDrawing::paintOver(QPainter& painter, const QWidget& part, const forms::PlainlyPainted& plain,
                           const QPoint& offset, const QRect& clip) {
    if (!plain.paintsOver()) return;
    painter.save();
    painter.setClipRect(clip);
    painter.translate(offset);
    startAsWidget(painter, part);
    plain.paintOver(painter);
    painter.restore();
}

void RowDrawing::renderByQt(QPainter& painter, QWidget& part, const QPoint& offset, const QRect& clip) {
    part.render(&painter, offset, QRegion(clip.translated(-offset)), QWidget::DrawChildren);
}

const RowDrawing::Line& RowDrawing::line(const QFont& font, const QString& text) {
    const LineKey key{font, text};
    if (const auto found = lines_.constFind(key); found != lines_.cend()) return **found;
    if (lines_.size() >= kMaxLines) lines_.clear();
    auto made = std::make_shared<Line>();
    made->layout.setText(shownText(text));
    made->layout.setFont(font);
    made->layout.setCacheEnabled(true);
    QTextOption option = made->layout.textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    made->layout.setTextOption(option);
    made->layout.beginLayout();
    const QTextLine laid = made->layout.createLine();
    made->layout.endLayout();
    made->ascent = qRound(laid.ascent());
    made->naturalWidth = laid.naturalTextWidth();
    const QFontMetrics metrics(font);
    made->boundingHeight = metrics.boundingRect(text).height();
    made->fontHeight = metrics.height();
    made->fontAscent = metrics.ascent();
    return **lines_.insert(key, std::move(made));
}

}  // namespace repeater
