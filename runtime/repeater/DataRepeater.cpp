#include "runtime/repeater/DataRepeater.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "runtime/ado/Errors.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/repeater/DrawingRows.h"
#include "runtime/repeater/RowRegistry.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace repeater {

namespace {

// Pictures kept beyond the records in view, so that scrolling back and forth redraws nothing.
constexpr int kMinimumPictures = 64;

QString textOf(const vb::Variant& value) {
    return value.isNull() || value.isEmpty() ? QString() : vb::CStr(value);
}

}  // namespace

DataRepeater::DataRepeater(QWidget* parent) : QAbstractScrollArea(parent), forms::Control(this) {
    setFocusPolicy(Qt::NoFocus);
    viewport()->setBackgroundRole(QPalette::Window);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);
    connect(qApp, &QApplication::focusChanged, this, &DataRepeater::focusChanged);
}

DataRepeater::~DataRepeater() {
    disconnect(qApp, &QApplication::focusChanged, this, &DataRepeater::focusChanged);
    if (records_) records_->Changed.disconnect(recordsConnection_);
    releaseLiveRow();
    releasePainter();
}

const forms::MemberTable& DataRepeater::memberTable() const {
    using Self = DataRepeater;
    using V = vb::Variant;
    static const forms::MemberTable table =
        forms::MembersOf<Self>(Control::memberTable())
            .property(
                QStringLiteral("DataSource"),
                [](Self& self, const Args&) {
                    return self.source_ ? V(self.source_) : vb::Variant::nothing();
                },
                [](Self& self, const V& value, const Args&) {
                    self.setDataSource(value.objectAs<ado::Recordset>());
                })
            .property(
                QStringLiteral("RepeatedControlName"),
                [](Self& self, const Args&) { return V(self.controlName_); },
                [](Self& self, const V& value, const Args&) { self.setRepeatedControlName(vb::CStr(value)); })
            .property(QStringLiteral("RepeatedControl"),
                      [](Self& self, const Args&) {
                          if (!self.live_) return vb::Variant::nothing();
                          return V(std::shared_ptr<RowControl>(self.live_.get(), [](RowControl*) {}));
                      })
            .method(QStringLiteral("Refresh"),
                    [](Self& self, Args&) {
                        self.refresh();
                        return V();
                    })
            .method(QStringLiteral("SetFocus"), [](Self& self, Args&) {
                self.focusRow();
                return V();
            });
    return table;
}

// ---- Data source and row control ----------------------------------------------------------------

void DataRepeater::setDataSource(std::shared_ptr<ado::Recordset> recordset) {
    if (recordset && recordset->isOpen() && recordset->cursorType() == ado::adOpenForwardOnly) {
        ado::err::raise(ado::err::kNotSupported);
    }
    std::shared_ptr<Records> records = recordset ? std::make_shared<RecordsetRecords>(recordset) : nullptr;
    setRecords(std::move(records));
    source_ = std::move(recordset);
}

void DataRepeater::setRecords(std::shared_ptr<Records> records) {
    bindings_.resolve(records.get());
    if (records_) records_->Changed.disconnect(recordsConnection_);
    source_.reset();
    records_ = std::move(records);
    if (records_) recordsConnection_ = records_->Changed.connect([this] { follow(true); });
    pictures_.clear();
    shownBookmark_.reset();
    shownValues_.clear();
    follow(false);
}

void DataRepeater::setRepeatedControlName(const QString& progId) {
    const DrawingRowKey liveKey{progId, {}, viewport()->font(), viewport()->palette(), drawingRowValues()};
    std::unique_ptr<RowControl> live = takeSpareRow(liveKey, viewport());
    if (!live) live = createRow(progId, viewport());
    releaseLiveRow();
    releasePainter();
    liveKey_ = liveKey;
    controlName_ = progId;
    bindings_.items_.clear();
    bindings_.fields_.clear();
    shownBookmark_.reset();
    shownValues_.clear();

    live_ = std::move(live);
    live_->PropertyChanged.connect([this](const QString& property) { writeBack(property); });
    watchLiveRow(live_.get());
    updateScrollRange();
    placeLiveRow();

    RepeatedControlLoaded.raise();
    // After the host's bindings, which are part of the key a drawing row is kept under.
    takePainter();
    follow(false);
}

void DataRepeater::releaseLiveRow() {
    if (!live_) return;
    live_.reset();
    // The next window of the same lines takes a row made meanwhile; none while the program ends.
    if (!QCoreApplication::closingDown()) makeSpareRowSoon(liveKey_);
}

DrawingRowKey DataRepeater::painterKey() const {
    QStringList properties;
    for (const RepeaterBinding& binding : bindings_.items_) properties << binding.propertyName;
    return {controlName_, properties, font(), palette(), drawingRowValues()};
}

void DataRepeater::takePainter() {
    painterKey_ = painterKey();
    painter_ = takeDrawingRow(painterKey_, this);
    if (!painter_) {
        painter_ = createRow(controlName_, this);
        painter_->hide();
    }
    pictures_.setPainter(painter_.get());
}

void DataRepeater::releasePainter() {
    pictures_.setPainter(nullptr);
    if (!painter_) return;
    // A row whose bindings, font, palette or library values changed since it was taken holds what
    // was set under the old ones: it goes with its repeater.
    if (painterKey() == painterKey_)
        keepDrawingRow(painterKey_, std::move(painter_));
    else
        painter_.reset();
}

void DataRepeater::bindingAdded(int binding) {
    pictures_.clear();
    const std::optional<int> index = currentIndex();
    if (!live_ || !index) return;
    if (shownBookmark_ != currentBookmark() || int(shownValues_.size()) != binding) {
        showCurrent(true);
        return;
    }
    const RepeaterBinding& added = bindings_.item(binding);
    const vb::Variant value = records_->values(*index).at(size_t(bindings_.fieldOf(binding)));
    QScopedValueRollback<bool> showing(showing_, true);
    live_->setMember(added.propertyName, added.dataFormat.toText(value));
    shownValues_.push_back(value);
}

void DataRepeater::bindingsChanged() {
    pictures_.clear();
    const std::optional<int> index = currentIndex();
    shownValues_ = index ? bindings_.valuesAt(*records_, *index) : std::vector<vb::Variant>();
    viewport()->update();
}

void DataRepeater::refresh() {
    pictures_.clear();
    showCurrentAgain();
    viewport()->update();
}

void DataRepeater::refreshValues() {
    showCurrentAgain();
    viewport()->update();
}

void DataRepeater::showCurrentAgain() {
    try {
        showCurrent(true);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}

// ---- Following the records ------------------------------------------------------------------------

int DataRepeater::recordCount() const { return records_ ? records_->count() : 0; }

std::optional<int> DataRepeater::currentIndex() const {
    return records_ ? records_->current() : std::nullopt;
}

std::optional<uint64_t> DataRepeater::currentBookmark() const {
    const std::optional<int> index = currentIndex();
    if (!index) return std::nullopt;
    return records_->key(*index);
}

void DataRepeater::follow(bool announce) {
    if (writing_) return;
    const bool moved = currentBookmark() != shownBookmark_;
    try {
        showCurrent(moved);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
    updateScrollRange();
    if (moved) ensureCurrentVisible();
    placeLiveRow();
    viewport()->update();
    if (moved && announce && live_) CurrentRecordChanged.raise();
}

void DataRepeater::showCurrent(bool all) {
    const std::optional<int> index = currentIndex();
    if (!index) {
        shownBookmark_.reset();
        shownValues_.clear();
        return;
    }
    std::vector<vb::Variant> values = bindings_.valuesAt(*records_, *index);
    const bool partly = !all && shownValues_.size() == values.size();
    shownBookmark_ = currentBookmark();
    if (live_) {
        QScopedValueRollback<bool> showing(showing_, true);
        bindings_.show(*live_, values, partly ? &shownValues_ : nullptr);
    }
    shownValues_ = std::move(values);
}

void DataRepeater::writeBack(const QString& property) {
    if (showing_ || !live_) return;
    const std::optional<int> index = currentIndex();
    if (!index) return;
    try {
        const QString text = textOf(live_->getMember(property));
        for (const int binding : bindings_.bindingsOf(property)) writeField(*index, binding, text);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}

void DataRepeater::writeField(int record, int binding, const QString& text) {
    const int field = bindings_.fieldOf(binding);
    const bool textField = records_->isTextField(field);
    try {
        QScopedValueRollback<bool> writing(writing_, true);
        records_->write(field, bindings_.item(binding).dataFormat.fromText(text, textField));
    } catch (const vb::Error& e) {
        // A text the field cannot take yet ("2024/" on the way to a date) stays in the row and is
        // written once it reads as the field's type; until then the record keeps its value.
        if (e.number() != ado::err::kMultipleStep) throw;
        return;
    }
    shownValues_[size_t(binding)] = records_->values(record).at(size_t(field));
}

// ---- Geometry and scrolling ----------------------------------------------------------------------

int DataRepeater::rowHeight() const { return live_ ? std::max(live_->height(), 1) : 1; }

int DataRepeater::recordsInView() const { return std::max(viewport()->height() / rowHeight(), 1); }

int DataRepeater::topRecord() const { return verticalScrollBar()->value(); }

QRect DataRepeater::recordRect(int record) const {
    const int width = live_ ? live_->width() : viewport()->width();
    return QRect(-horizontalScrollBar()->value(), (record - topRecord()) * rowHeight(), width, rowHeight());
}

void DataRepeater::updateScrollRange() {
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    const auto barsNeeded = [&] { return std::pair(vertical->maximum() > 0, horizontal->maximum() > 0); };
    const auto neededBefore = barsNeeded();
    const int inView = recordsInView();
    vertical->setPageStep(inView);
    vertical->setRange(0, std::max(recordCount() - inView, 0));
    const int width = live_ ? live_->width() : 0;
    horizontal->setPageStep(viewport()->width());
    horizontal->setRange(0, std::max(width - viewport()->width(), 0));
    pictures_.setCapacity(std::max(kMinimumPictures, 3 * (inView + 1)));
    // A bar that comes or goes moves the viewport's edge. The scroll area would lay that out from a
    // queued call, after the window's first paint, and the viewport and its bars would be painted
    // again; laid out now, the viewport's resize comes back here and finds the bars as they stay.
    if (barsNeeded() != neededBefore) {
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &layout);
    }
}

void DataRepeater::ensureCurrentVisible() {
    const std::optional<int> index = currentIndex();
    if (!index) return;
    const int top = topRecord();
    const int inView = recordsInView();
    if (*index < top) {
        verticalScrollBar()->setValue(*index);
    } else if (*index >= top + inView) {
        verticalScrollBar()->setValue(*index - inView + 1);
    }
}

// Scrolls the row sideways so that the field of the live row (the row's own control that holds the
// focused widget) stands in the viewport; a field wider than the viewport shows its left part.
void DataRepeater::ensureFieldVisible(const QWidget* focused) {
    const QWidget* field = focused;
    while (field->parentWidget() && field->parentWidget() != live_.get()) field = field->parentWidget();
    const int left = field->mapTo(live_.get(), QPoint()).x();
    const int right = left + field->width();
    QScrollBar* bar = horizontalScrollBar();
    const int shown = viewport()->width();
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + shown)
        bar->setValue(std::min(left, right - shown));
}

// The live row stands on its record when that is in view; otherwise it waits above the viewport,
// where it keeps the focus without being seen. With no records at all it is hidden.
void DataRepeater::placeLiveRow() {
    if (!live_) return;
    if (recordCount() == 0) {
        live_->hide();
        return;
    }
    const std::optional<int> index = currentIndex();
    const int top = topRecord();
    const bool inView = index && *index >= top && *index <= top + recordsInView();
    live_->move(inView ? recordRect(*index).topLeft()
                       : QPoint(-horizontalScrollBar()->value(), -2 * rowHeight()));
    live_->show();
}

void DataRepeater::scrollContentsBy(int, int) {
    placeLiveRow();
    viewport()->update();
}

void DataRepeater::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    placeLiveRow();
}

void DataRepeater::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (!painter_ || !records_) return;
    const std::optional<int> current = currentIndex();
    const bool liveShown = live_ && live_->isVisible();
    const int last = std::min(recordCount(), topRecord() + recordsInView() + 1);
    try {
        for (int record = topRecord(); record < last; ++record) {
            if (record == current && liveShown) continue;
            const QRect rect = recordRect(record);
            if (rect.intersects(event->rect()))
                painter.drawPixmap(rect.topLeft(), pictures_.picture(*records_, record, bindings_));
        }
    } catch (const vb::Error& e) {
        qWarning("DataRepeater: a record could not be drawn: %s", e.what());
    }
}

// ---- Focus and mouse -----------------------------------------------------------------------------

void DataRepeater::watchLiveRow(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool DataRepeater::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            ensureCurrentVisible();
            break;
        default:
            break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool DataRepeater::contains(const QWidget* widget) const {
    // A pop-up opened from a field (a combo box's list, a context menu) is a window of its own; the
    // focus in it has not left the field that opened it.
    while (widget && widget->window()->windowType() == Qt::Popup) widget = widget->window()->parentWidget();
    return widget && (widget == this || isAncestorOf(widget));
}

void DataRepeater::focusChanged(QWidget* old, QWidget* now) {
    const bool wasIn = contains(old);
    const bool isIn = contains(now);
    if (isIn && live_ && live_->isAncestorOf(now)) {
        lastField_ = now;
        ensureFieldVisible(now);
    }
    if (isIn && !wasIn) {
        ensureCurrentVisible();
        GotFocus.raise();
    } else if (wasIn && !isIn) {
        LostFocus.raise();
    }
}

void DataRepeater::focusRow() {
    if (!live_ || !live_->isVisible()) return;
    // A field can be entered when the widget that takes its focus (its focus proxy) can.
    const auto enterable = [this](QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && forms::focusTaker(w)->isEnabled() &&
               w->isVisibleTo(live_.get());
    };
    // The field used last, unless it can no longer be entered.
    QWidget* field =
        lastField_ && live_->isAncestorOf(lastField_) && enterable(lastField_) ? lastField_.data() : nullptr;
    if (!field && live_->entryField() && enterable(live_->entryField())) field = live_->entryField();
    for (QWidget* w = live_->nextInFocusChain(); !field && w != live_.get() && live_->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if (enterable(w)) field = w;
    }
    if (field) field->setFocus(Qt::OtherFocusReason);
}

void DataRepeater::mousePressEvent(QMouseEvent* event) {
    // A press the repeater hands on comes back here when the field leaves it unhandled.
    if (forwarding_) return;
    clickTarget_ = nullptr;
    const QPoint at = event->position().toPoint();
    // A press on the live row reaches the repeater only when the row's control left it unhandled:
    // handing it back to that control would loop.
    if (live_ && live_->isVisible() && live_->geometry().contains(at)) return;
    if (event->button() != Qt::LeftButton || !live_) return;
    const int record = topRecord() + at.y() / rowHeight();
    if (record >= recordCount()) return;
    const QPoint inRow = at - recordRect(record).topLeft();
    if (record != currentIndex()) {
        try {
            records_->setCurrent(record);
        } catch (const vb::Error& e) {
            forms::msgBox(e.description());
            return;
        }
    }
    clickRecord(inRow);
    forwardMouse(event);
}

// The field under the point of the live row, or the nearest of its containers that takes a click,
// gets the focus.
void DataRepeater::clickRecord(const QPoint& inRow) {
    QWidget* target = live_->childAt(inRow);
    while (target && target != live_.get() && !(target->focusPolicy() & Qt::ClickFocus)) {
        target = target->parentWidget();
    }
    if (!target || target == live_.get()) return;
    target->setFocus(Qt::MouseFocusReason);
    clickTarget_ = target;
}

// Mouse events the field leaves unhandled go up to its parents, the repeater's viewport among them:
// while one is handed on, the repeater lets it pass.
void DataRepeater::forwardMouse(QMouseEvent* event) {
    if (!clickTarget_) return;
    const QScopedValueRollback<bool> handingOn(forwarding_, true);
    const QPointF global = event->globalPosition();
    QMouseEvent forwarded(event->type(), clickTarget_->mapFromGlobal(global), event->scenePosition(), global,
                          event->button(), event->buttons(), event->modifiers());
    QApplication::sendEvent(clickTarget_, &forwarded);
}

void DataRepeater::mouseReleaseEvent(QMouseEvent* event) {
    if (forwarding_ || event->button() != Qt::LeftButton) return;
    forwardMouse(event);
    clickTarget_ = nullptr;
    Click.raise();
}

}  // namespace repeater
