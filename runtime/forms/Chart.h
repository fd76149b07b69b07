#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "runtime/forms/Control.h"
#include "runtime/vb/Array.h"

// The line chart of the result screens, as they drive it: the data come as one two-dimensional
// array (rows 0..n-1 are the categories along the horizontal axis, column 0 holds each category's
// label, columns 1..m one series each; a Null value leaves a gap in its line), then the series
// count and labels, a unit text under the plot, the legend, and Refresh. Only the two-dimensional
// line chart is drawn. As a control its type name is "MSChart", with the members ChartData,
// ColumnCount, ColumnLabel(series), FootnoteText, ShowLegend, MinorDivision and Refresh.
namespace forms {

class Chart : public QWidget, public Control {
    Q_OBJECT
public:
    explicit Chart(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("MSChart"); }

    // Takes the array (error 13 when it is not two-dimensional); the series count becomes the
    // number of value columns and the series labels are cleared.
    void setChartData(const vb::Array& data);

    int rowCount() const { return static_cast<int>(rowLabels_.size()); }
    QString rowLabel(int row) const { return rowLabels_.at(row); }
    // Series count; setting it keeps the values of the series that remain and adds empty ones.
    int columnCount() const { return static_cast<int>(series_.size()); }
    void setColumnCount(int count);
    // Series are numbered from 1; error 9 outside 1..ColumnCount.
    QString columnLabel(int series) const;
    void setColumnLabel(int series, const QString& label);
    // The value of a category (row from 0) in a series (from 1); none for a gap.
    std::optional<double> value(int row, int series) const;

    QString footnoteText() const { return footnote_; }
    void setFootnoteText(const QString& text);
    bool showLegend() const { return showLegend_; }
    void setShowLegend(bool on);
    // Minor divisions between the value axis' labelled ticks (0: none).
    int minorDivision() const { return minorDivision_; }
    void setMinorDivision(int count);

    // Draws the chart again from its data.
    void refresh() { update(); }

    // Where the plot area lies in the widget (pixels), and the colour of a series' line.
    QRect plotArea() const;
    static QColor seriesColor(int series);
    // The pixel a value of a category takes in the plot area.
    QPointF pointOf(int row, double value) const;

protected:
    const MemberTable& memberTable() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Scale {
        double low = 0;
        double high = 1;
        double step = 1;
    };
    struct Series {
        QString label;
        std::vector<std::optional<double>> values;
    };
    Scale valueScale() const;
    int legendWidth() const;
    void paintAxes(class QPainter& painter, const QRect& plot, const Scale& scale) const;
    void paintLines(class QPainter& painter, const QRect& plot) const;
    void paintLegend(class QPainter& painter, const QRect& plot) const;

    QStringList rowLabels_;
    std::vector<Series> series_;
    QString footnote_;
    bool showLegend_ = false;
    int minorDivision_ = 1;
};

}  // namespace forms
