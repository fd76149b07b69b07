/*
 * Keeps category labels and series of optional numbers and paints them as a line chart with a
 * value axis, grid, legend and footnote. Scripts reach it through memberTable, whose handlers
 * convert each Variant and call a setter; the setters store state and call update(), so the
 * drawing follows later in paintEvent. No layout is cached: plotArea, valueScale and pointOf work
 * it out again from the current data, font and widget size. Every series holds exactly one value
 * per row label, and the code that indexes values by row relies on that.
 */
#include "runtime/forms/Chart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace forms {

namespace {

constexpr int kSubscript = 9;
constexpr int kTypeMismatch = 13;
constexpr int kMargin = 8;
constexpr int kSwatch = 18;

// A tick step of 1, 2 or 5 times a power of ten that gives about five intervals.
double niceStep(double span) {
    // The span must be above zero because its logarithm is taken; valueScale sees to that. A span
    // of 12 gives rough 2.4 and power 1, so the step is 5.
    const double rough = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (rough <= factor * power) return factor * power;
    // Reached when rough lies above 5 powers: a span of 37 gives rough 7.4, hence a step of 10.
    return 10 * power;
}

QString tickText(double value) {
    // A step such as 0.1 has no exact binary form, so a multiple of it may miss a whole number by
    // a hair; the tolerance still prints it without decimals.
    return vb::Format(vb::Variant(value), std::abs(value - std::round(value)) < 1e-9
                                              ? QStringLiteral("#,##0")
                                              : QStringLiteral("#,##0.###"));
}

}  // namespace

Chart::Chart(QWidget* parent) : QWidget(parent), Control(this) {
    // Qt fills the widget with the palette's Window colour before paintEvent runs, which is why
    // paintEvent does not clear the background itself.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

const MemberTable& Chart::memberTable() const {
    using Self = Chart;
    using V = vb::Variant;
    // Built on the first call and shared by all charts, so the handlers capture nothing and get
    // their chart as the Self argument.
    static const MemberTable table =
        MembersOf<Self>(Control::memberTable())
            .property(
                "ChartData",
                [](Self&, const Args&) -> vb::Variant {
                    // ChartData can only be written; reading it raises error 13.
                    throw vb::Error(kTypeMismatch, QStringLiteral("型が一致しません。"));
                },
                [](Self& self, const V& v, const Args&) {
                    // Tested before asArray is called; setChartData then checks the number of
                    // dimensions.
                    if (!v.isArray()) throw vb::Error(kTypeMismatch, QStringLiteral("型が一致しません。"));
                    self.setChartData(v.asArray());
                })
            .property(
                "ColumnCount",
                [](Self& self, const Args&) { return V(static_cast<int16_t>(self.columnCount())); },
                [](Self& self, const V& v, const Args&) { self.setColumnCount(vb::CInt(v)); })
            .property(
                "ColumnLabel",
                [](Self& self, const Args& at) { return V(self.columnLabel(vb::CInt(argument(at, 0)))); },
                [](Self& self, const V& v, const Args& at) {
                    self.setColumnLabel(vb::CInt(argument(at, 0)), vb::CStr(v));
                })
            .property(
                "FootnoteText", [](Self& self, const Args&) { return V(self.footnote_); },
                [](Self& self, const V& v, const Args&) { self.setFootnoteText(vb::CStr(v)); })
            .property(
                "ShowLegend", [](Self& self, const Args&) { return V(self.showLegend_); },
                [](Self& self, const V& v, const Args&) { self.setShowLegend(vb::CBool(v)); })
            .property(
                "MinorDivision",
                [](Self& self, const Args&) { return V(static_cast<int16_t>(self.minorDivision_)); },
                [](Self& self, const V& v, const Args&) { self.setMinorDivision(vb::CInt(v)); })
            .method("Refresh", [](Self& self, Args&) {
                self.refresh();
                return V();
            });
    return table;
}

void Chart::setChartData(const vb::Array& data) {
    // Has to come before the bounds of dimension 2 are asked for.
    if (data.dims() != 2) throw vb::Error(kTypeMismatch, QStringLiteral("型が一致しません。"));
    const int firstRow = data.lbound(1);
    const int firstColumn = data.lbound(2);
    const int rows = data.ubound(1) - firstRow + 1;
    // There is no + 1 here because the first column holds the labels: bounds 0 to 3 are four
    // columns, so three series. Rows and columns are counted from the array's own lower bounds, so
    // an array starting at 1 works too.
    const int columns = data.ubound(2) - firstColumn;
    rowLabels_.clear();
    // Replaces the old series as a whole, labels included. The max keeps a negative count from
    // turning into a huge unsigned size.
    series_.assign(std::max(columns, 0), Series{});
    for (int r = 0; r < rows; ++r) {
        const vb::Variant& label = data(firstRow + r, firstColumn);
        rowLabels_ << (label.isNull() || label.isEmpty() ? QString() : vb::CStr(label));
        for (int s = 0; s < columns; ++s) {
            const vb::Variant& v = data(firstRow + r, firstColumn + 1 + s);
            // Null and Empty both become a gap, not a zero; other values must convert to a number.
            series_[s].values.push_back(v.isNull() || v.isEmpty() ? std::nullopt
                                                                  : std::optional<double>(vb::CDbl(v)));
        }
    }
    update();
}

void Chart::setColumnCount(int count) {
    if (count < 0) throw vb::Error(kSubscript, QStringLiteral("インデックスが有効範囲にありません。"));
    // Added series get one gap per existing row, which keeps all series as long as rowLabels_.
    // Going from 2 to 4 series with 5 rows adds two unlabelled series of five gaps.
    series_.resize(count, Series{{}, std::vector<std::optional<double>>(rowLabels_.size())});
    update();
}

QString Chart::columnLabel(int series) const {
    if (series < 1 || series > columnCount())
        throw vb::Error(kSubscript, QStringLiteral("インデックスが有効範囲にありません。"));
    return series_[series - 1].label;
}

void Chart::setColumnLabel(int series, const QString& label) {
    if (series < 1 || series > columnCount())
        throw vb::Error(kSubscript, QStringLiteral("インデックスが有効範囲にありません。"));
    series_[series - 1].label = label;
    update();
}

std::optional<double> Chart::value(int row, int series) const {
    // Rows count from 0 but series from 1. The vector access below is unchecked, so this test and
    // the equal length of all series keep it in range.
    if (series < 1 || series > columnCount() || row < 0 || row >= rowCount())
        throw vb::Error(kSubscript, QStringLiteral("インデックスが有効範囲にありません。"));
    return series_[series - 1].values[row];
}

void Chart::setFootnoteText(const QString& text) {
    footnote_ = text;
    update();
}

void Chart::setShowLegend(bool on) {
    showLegend_ = on;
    update();
}

void Chart::setMinorDivision(int count) {
    minorDivision_ = std::max(count, 0);
    update();
}

QColor Chart::seriesColor(int series) {
    static const QColor palette[] = {QColor(0, 0, 255),   QColor(255, 0, 0),   QColor(0, 160, 0),
                                     QColor(255, 128, 0), QColor(128, 0, 160), QColor(0, 160, 160),
                                     QColor(160, 96, 0),  QColor(255, 0, 255), QColor(96, 96, 96)};
    // Colours repeat after the ninth series: series 10 gives 9 % 9 = 0 and shares the blue of
    // series 1.
    return palette[(series - 1) % std::size(palette)];
}

Chart::Scale Chart::valueScale() const {
    // Both ends start at 0, so the axis includes zero even when all values lie well above or below
    // it.
    double low = 0;
    double high = 0;
    for (const Series& s : series_)
        for (const auto& v : s.values)
            if (v) {
                low = std::min(low, *v);
                high = std::max(high, *v);
            }
    // With no values, or only zeros, the range would be empty; it becomes 0 to 1 so that niceStep
    // and the division in pointOf get a positive span.
    if (high - low < 1e-9) high = low + 1;
    const double step = niceStep(high - low);
    // Both ends move outwards to a multiple of the step. Values from -3 to 12 span 15, the step is
    // 5, and the axis runs from -5 to 15.
    return Scale{std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

int Chart::legendWidth() const {
    if (!showLegend_ || series_.empty()) return 0;
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const Series& s : series_) widest = std::max(widest, metrics.horizontalAdvance(s.label));
    // A long label may take at most a third of the widget; paintLegend shortens the text that no
    // longer fits.
    return std::min(widest + kSwatch + 3 * kMargin, width() / 3);
}

QRect Chart::plotArea() const {
    const QFontMetrics metrics(font());
    const Scale scale = valueScale();
    const int axisText = std::max(metrics.horizontalAdvance(tickText(scale.low)),
                                  metrics.horizontalAdvance(tickText(scale.high)));
    int labelWidth = 0;
    for (const QString& label : rowLabels_)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
    const int left = kMargin + axisText + kMargin;
    const int right = width() - kMargin - legendWidth();
    // The pixels one category may use. With 300 pixels and 6 categories a slot is 50, so a 100
    // pixel label is slanted and needs about 71 pixels of height (0.71 is roughly the sine of 45
    // degrees) plus one text height.
    const int slot = rowLabels_.isEmpty() ? 1 : (right - left) / static_cast<int>(rowLabels_.size());
    // Category labels too wide for their slot are set slanting.
    const int labelHeight =
        labelWidth > slot ? qCeil(labelWidth * 0.71) + metrics.height() : metrics.height();
    const int footnote = footnote_.isEmpty() ? 0 : metrics.height() + kMargin;
    // Half a text height stays free above the plot because the topmost tick label is centred on
    // its line.
    const int top = kMargin + metrics.height() / 2;
    const int bottom = height() - kMargin - labelHeight - kMargin - footnote;
    // In a very small widget the margins can exceed the space; the max calls keep the rectangle at
    // least two pixels wide and high instead of inverted.
    return QRect(QPoint(left, top), QPoint(std::max(right, left + 1), std::max(bottom, top + 1)));
}

QPointF Chart::pointOf(int row, double value) const {
    const QRect plot = plotArea();
    const Scale scale = valueScale();
    // The max avoids a division by zero when there are no rows. A plot 400 pixels wide with 4 rows
    // has slots of 100, so row 0 lies 50 pixels from the left edge, in the middle of its slot.
    const double slot = static_cast<double>(plot.width()) / std::max<qsizetype>(rowLabels_.size(), 1);
    const double x = plot.left() + slot * (row + 0.5);
    // Pixel rows count downwards, hence the subtraction from the bottom. On a scale of 0 to 20 the
    // value 5 lies a quarter of the height up.
    const double y = plot.bottom() - (value - scale.low) / (scale.high - scale.low) * plot.height();
    return QPointF(x, y);
}

void Chart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect plot = plotArea();
    const Scale scale = valueScale();
    // Axes and grid go first so that the series lines are drawn over them.
    paintAxes(painter, plot, scale);
    paintLines(painter, plot);
    if (showLegend_) paintLegend(painter, plot);
    if (!footnote_.isEmpty()) {
        painter.setPen(Qt::black);
        // Uses the strip at the bottom that plotArea leaves free when there is a footnote.
        painter.drawText(QRect(kMargin, height() - kMargin - QFontMetrics(font()).height(), width(),
                               QFontMetrics(font()).height()),
                         Qt::AlignLeft | Qt::AlignVCenter, footnote_);
    }
}

void Chart::paintAxes(QPainter& painter, const QRect& plot, const Scale& scale) const {
    const QFontMetrics metrics(font());
    // Rounded because the quotient of two doubles may fall just short of a whole number. A scale
    // of -5 to 15 with step 5 has 4 intervals and so 5 ticks.
    const int ticks = qRound((scale.high - scale.low) / scale.step);
    for (int i = 0; i <= ticks; ++i) {
        const double value = scale.low + i * scale.step;
        // Only the height is used, so row 0 will do, even for a chart without rows.
        const int y = qRound(pointOf(0, value).y());
        painter.setPen(QColor(210, 210, 210));
        painter.drawLine(plot.left(), y, plot.right(), y);
        // The count is of marks, not parts: 1 puts a mark halfway, 4 cut the interval into five.
        // The last tick gets none, as they would lie above the scale.
        for (int m = 1; m <= minorDivision_ && i < ticks; ++m) {
            const int minor = qRound(pointOf(0, value + scale.step * m / (minorDivision_ + 1)).y());
            painter.setPen(Qt::black);
            painter.drawLine(plot.left() - 3, minor, plot.left(), minor);
        }
        painter.setPen(Qt::black);
        painter.drawLine(plot.left() - 6, y, plot.left(), y);
        const QString text = tickText(value);
        painter.drawText(QRect(0, y - metrics.height() / 2, plot.left() - kMargin, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, text);
    }
    painter.setPen(Qt::black);
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    // The slot width below divides by the number of rows.
    if (rowLabels_.isEmpty()) return;
    const double slot = static_cast<double>(plot.width()) / rowLabels_.size();
    int widest = 0;
    for (const QString& label : rowLabels_) widest = std::max(widest, metrics.horizontalAdvance(label));
    // One label that is too wide slants them all. plotArea makes the same kind of test to reserve
    // the height, so a change to the rule belongs in both places.
    const bool slanting = widest > slot;
    for (int r = 0; r < rowLabels_.size(); ++r) {
        const double x = plot.left() + slot * (r + 0.5);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        if (!slanting) {
            painter.drawText(QRectF(x - slot / 2, plot.bottom() + 6, slot, metrics.height()), Qt::AlignCenter,
                             rowLabels_[r]);
            continue;
        }
        painter.save();
        // The origin moves to just below the tick and the axes turn, so the right-aligned text
        // ends at its tick and runs down to the left. The save and restore around it keep the turn
        // from adding up over the labels.
        painter.translate(x, plot.bottom() + 6);
        painter.rotate(-45);
        painter.drawText(QRectF(-metrics.horizontalAdvance(rowLabels_[r]) - 2, 0,
                                metrics.horizontalAdvance(rowLabels_[r]) + 2, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, rowLabels_[r]);
        painter.restore();
    }
}

void Chart::paintLines(QPainter& painter, const QRect& plot) const {
    painter.save();
    // Dots and thick strokes reach past the edge, and the top of the scale maps to one pixel above
    // plot.top(), so the clip is 4 pixels wider on each side.
    painter.setClipRect(plot.adjusted(-4, -4, 4, 4));
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int s = 1; s <= columnCount(); ++s) {
        painter.setPen(QPen(seriesColor(s), 2));
        painter.setBrush(seriesColor(s));
        const auto& values = series_[s - 1].values;
        // A Null breaks the line: each run of values is drawn on its own.
        QPainterPath path;
        // True while the previous row had a value. The values 3, 4, gap, 6 give a line from 3 to 4
        // and a separate start at 6.
        bool drawing = false;
        for (int r = 0; r < static_cast<int>(values.size()); ++r) {
            if (!values[r]) {
                drawing = false;
                continue;
            }
            const QPointF at = pointOf(r, *values[r]);
            if (drawing) {
                path.lineTo(at);
            } else {
                path.moveTo(at);
            }
            drawing = true;
            // The dot keeps a value visible that has gaps on both sides, since a path with only a
            // moveTo draws no line.
            painter.drawEllipse(at, 2.5, 2.5);
        }
        // With a brush set, drawPath would fill the area enclosed by the line.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.restore();
}

void Chart::paintLegend(QPainter& painter, const QRect& plot) const {
    const QFontMetrics metrics(font());
    // Starts in the strip that legendWidth takes off the right side of the plot.
    const int left = plot.right() + 2 * kMargin;
    int y = plot.top();
    for (int s = 1; s <= columnCount(); ++s) {
        painter.setPen(QPen(seriesColor(s), 2));
        const int middle = y + metrics.height() / 2;
        painter.drawLine(left, middle, left + kSwatch, middle);
        painter.setPen(Qt::black);
        // The text is cut with an ellipsis to the space left of the widget's edge, which matters
        // once legendWidth has hit its limit.
        painter.drawText(
            QRect(left + kSwatch + 4, y, width() - left - kSwatch - 4, metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(series_[s - 1].label, Qt::ElideRight, width() - left - kSwatch - 6));
        y += metrics.height() + 2;
    }
}

}  // namespace forms
