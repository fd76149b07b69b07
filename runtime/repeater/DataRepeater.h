#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/forms/Control.h"
#include "runtime/repeater/DrawingRows.h"
#include "runtime/repeater/Records.h"
#include "runtime/repeater/RepeaterBindings.h"
#include "runtime/repeater/RowControl.h"
#include "runtime/repeater/RowPictures.h"
#include "runtime/vb/Event.h"

namespace ado {
class Recordset;
}

// The repeated-row view: the records of a recordset shown one under another as row controls.
//
// The host sets DataSource to a (scrollable) recordset, or gives it records read as they are shown
// (setRecords: Records.h, such as a table's rows read one at a time), then RepeatedControlName to a
// ProgID of the row registry. The repeater creates the row control, drops its bindings and raises
// RepeatedControlLoaded; the host then adds its bindings (RepeaterBindings), and reaches the live
// row through RepeatedControl. Only the current record has a live row control; the other visible
// records are pictures drawn by a second instance of the row (RowPictures), so a recordset of any
// length costs only the rows in view; that instance is kept for the next repeater of the same row
// when this one goes, and a new live row is made ahead for it (DrawingRows).
//
// Binding: when the current record changes, every bound setter of the live row is called in binding
// order with the field's value as its format shows it; when a bound field of the same record is
// written through the recordset, only that property's setter is called. When the row announces a
// changed property, its getter's text is written into the current record's field at once; that
// write never shows the record again in the row, and whatever the row announces while a record is
// being shown in it is not written back (the row only shows what the record holds).
//
// Moves belong to the host: the row asks through its relay, the host moves the recordset, and the
// repeater follows the recordset (its Changed event): it shows the new record in the same live row,
// which keeps its focused field, and scrolls it into view. A click on a drawn record moves the
// recordset to it, puts the focus on the clicked field of the live row and hands it the click.
//
// Events: RepeatedControlLoaded, CurrentRecordChanged (the current record is another one), Click,
// GotFocus and LostFocus (the focus entered or left the repeater and its live row). As a control its
// type name is "DataRepeater", with the members DataSource, RepeatedControlName, RepeatedControl,
// Refresh and SetFocus (into the live row).
namespace repeater {

class DataRepeater : public QAbstractScrollArea, public forms::Control {
    Q_OBJECT
public:
    explicit DataRepeater(QWidget* parent = nullptr);
    ~DataRepeater() override;
    QString typeName() const override { return QStringLiteral("DataRepeater"); }

    // The recordset given as DataSource; null when there is none or records were given instead.
    const std::shared_ptr<ado::Recordset>& dataSource() const { return source_; }
    // Error 3251 for a forward-only recordset; 3265 when a bound field is missing from it.
    void setDataSource(std::shared_ptr<ado::Recordset> recordset);
    // Shows the records in place of a recordset (null: none); 3265 when a bound field is missing.
    // Moves and writes go to the records as they would go to the recordset.
    void setRecords(std::shared_ptr<Records> records);
    const std::shared_ptr<Records>& records() const { return records_; }

    QString repeatedControlName() const { return controlName_; }
    // Creates the row control of the ProgID (error 429 when none is registered) in place of the
    // previous one, clears the bindings and raises RepeatedControlLoaded.
    void setRepeatedControlName(const QString& progId);
    // The live row control, on the current record; null before a row is loaded.
    RowControl* repeatedControl() const { return live_.get(); }
    RepeaterBindings& repeaterBindings() { return bindings_; }

    // Shows the current record in the live row again and redraws every other record.
    void refresh();
    // Shows the current record in the live row again and repaints the other records, drawing anew
    // only those whose bound values changed (for a change of the records, not of the row's look).
    void refreshValues();
    // Puts the focus into the live row: on the field that had it last, else on its entry field (or
    // the first in its focus chain).
    void focusRow();
    // Forgets the field used last, so that the next focusRow enters the row at its entry field.
    void forgetLastField() { lastField_ = nullptr; }

    // The index of the first record in view, and the place of a record's row in the viewport.
    int topRecord() const;
    QRect recordRect(int record) const;
    // Records that fit whole in the viewport (at least 1).
    int recordsInView() const;

    vb::Event<> RepeatedControlLoaded;
    vb::Event<> CurrentRecordChanged;
    vb::Event<> Click;
    vb::Event<> GotFocus;
    vb::Event<> LostFocus;

protected:
    const forms::MemberTable& memberTable() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class RepeaterBindings;

    // The live row goes; a spare of its key is made for the next repeater (DrawingRows).
    void releaseLiveRow();
    // The drawing row: one kept from an earlier repeater of the same key (DrawingRows), or a new one.
    DrawingRowKey painterKey() const;
    void takePainter();
    void releasePainter();

    void bindingAdded(int binding);
    void bindingsChanged();

    // Follows the data source after each of its changes and repaints the records; CurrentRecordChanged
    // is announced only for a move of the recordset under a loaded row.
    void follow(bool announce);
    int recordCount() const;
    // 0-based index of the current record; nullopt when there is none.
    std::optional<int> currentIndex() const;
    std::optional<uint64_t> currentBookmark() const;
    // Shows the current record in the live row: every binding, or only those whose value changed.
    void showCurrent(bool all);
    void writeBack(const QString& property);
    void writeField(int record, int binding, const QString& text);

    void showCurrentAgain();

    void updateScrollRange();
    void ensureCurrentVisible();
    void ensureFieldVisible(const QWidget* focused);
    void placeLiveRow();
    void watchLiveRow(QWidget* widget);
    void focusChanged(QWidget* old, QWidget* now);
    bool contains(const QWidget* widget) const;
    void clickRecord(const QPoint& inRow);
    void forwardMouse(QMouseEvent* event);
    int rowHeight() const;

    std::shared_ptr<ado::Recordset> source_;
    std::shared_ptr<Records> records_;
    int recordsConnection_ = 0;
    QString controlName_;
    std::unique_ptr<RowControl> live_;
    DrawingRowKey liveKey_;  // what live_ was made from
    std::unique_ptr<RowControl> painter_;
    DrawingRowKey painterKey_;
    RepeaterBindings bindings_{*this};
    RowPictures pictures_;

    // The record the live row shows, and the bound values it was shown with.
    std::optional<uint64_t> shownBookmark_;
    std::vector<vb::Variant> shownValues_;
    bool showing_ = false;
    bool writing_ = false;
    QPointer<QWidget> clickTarget_;
    bool forwarding_ = false;  // a mouse event is being handed on to clickTarget_
    QPointer<QWidget> lastField_;
};

}  // namespace repeater
