#include "runtime/repeater/DataRepeater.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>

#include "runtime/ado/Errors.h"
#include "runtime/ado/FieldDef.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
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
    addMembers();
}

DataRepeater::~DataRepeater() {
    disconnect(qApp, &QApplication::focusChanged, this, &DataRepeater::focusChanged);
    if (m_source) m_source->Changed.disconnect(m_sourceConnection);
    m_live.reset();
    m_painter.reset();
}

void DataRepeater::addMembers() {
    addProperty(
        QStringLiteral("DataSource"),
        [this](const Args&) { return m_source ? vb::Variant(m_source) : vb::Variant::nothing(); },
        [this](const vb::Variant& value, const Args&) { setDataSource(value.objectAs<ado::Recordset>()); });
    addProperty(
        QStringLiteral("RepeatedControlName"), [this](const Args&) { return vb::Variant(m_controlName); },
        [this](const vb::Variant& value, const Args&) { setRepeatedControlName(vb::CStr(value)); });
    addProperty(QStringLiteral("RepeatedControl"), [this](const Args&) {
        if (!m_live) return vb::Variant::nothing();
        return vb::Variant(std::shared_ptr<RowControl>(m_live.get(), [](RowControl*) {}));
    });
    addMethod(QStringLiteral("Refresh"), [this](Args&) {
        refresh();
        return vb::Variant();
    });
    addMethod(QStringLiteral("SetFocus"), [this](Args&) {
        focusRow();
        return vb::Variant();
    });
}

// ---- Data source and row control ----------------------------------------------------------------

void DataRepeater::setDataSource(std::shared_ptr<ado::Recordset> recordset) {
    if (recordset && recordset->isOpen() && recordset->cursorType() == ado::adOpenForwardOnly) {
        ado::err::raise(ado::err::kNotSupported);
    }
    m_bindings.resolve(recordset.get());
    if (m_source) m_source->Changed.disconnect(m_sourceConnection);
    m_source = std::move(recordset);
    if (m_source) m_sourceConnection = m_source->Changed.connect([this] { follow(true); });
    m_pictures.clear();
    m_shownBookmark.reset();
    m_shownValues.clear();
    follow(false);
}

void DataRepeater::setRepeatedControlName(const QString& progId) {
    std::unique_ptr<RowControl> live = createRow(progId);
    std::unique_ptr<RowControl> painter = createRow(progId);
    m_live.reset();
    m_painter.reset();
    m_controlName = progId;
    m_bindings.items_.clear();
    m_bindings.fields_.clear();
    m_shownBookmark.reset();
    m_shownValues.clear();

    m_live = std::move(live);
    m_live->setParent(viewport());
    m_live->PropertyChanged.connect([this](const QString& property) { writeBack(property); });
    watchLiveRow(m_live.get());
    m_painter = std::move(painter);
    m_painter->setParent(this);
    m_painter->hide();
    m_pictures.setPainter(m_painter.get());
    updateScrollRange();
    placeLiveRow();

    RepeatedControlLoaded.raise();
    follow(false);
}

void DataRepeater::bindingAdded(int binding) {
    m_pictures.clear();
    const std::optional<int> index = currentIndex();
    if (!m_live || !index) return;
    if (m_shownBookmark != currentBookmark() || int(m_shownValues.size()) != binding) {
        showCurrent(true);
        return;
    }
    const RepeaterBinding& added = m_bindings.item(binding);
    const vb::Variant value = m_source->valueAt(*index, m_bindings.fieldOf(binding));
    QScopedValueRollback<bool> showing(m_showing, true);
    m_live->setMember(added.propertyName, added.dataFormat.toText(value));
    m_shownValues.push_back(value);
}

void DataRepeater::bindingsChanged() {
    m_pictures.clear();
    const std::optional<int> index = currentIndex();
    m_shownValues = index ? m_bindings.valuesAt(*m_source, *index) : std::vector<vb::Variant>();
    viewport()->update();
}

void DataRepeater::refresh() {
    m_pictures.clear();
    try {
        showCurrent(true);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
    viewport()->update();
}

// ---- Following the recordset ---------------------------------------------------------------------

int DataRepeater::recordCount() const {
    if (!m_source || !m_source->isOpen()) return 0;
    return std::max(m_source->recordCount(), 0);
}

std::optional<int> DataRepeater::currentIndex() const {
    if (!m_source || !m_source->isOpen()) return std::nullopt;
    const int position = m_source->absolutePosition();
    if (position < 1) return std::nullopt;
    return position - 1;
}

std::optional<uint64_t> DataRepeater::currentBookmark() const {
    const std::optional<int> index = currentIndex();
    if (!index) return std::nullopt;
    return uint64_t(m_source->bookmarkAt(*index).asDouble());
}

void DataRepeater::follow(bool announce) {
    if (m_writing) return;
    const bool moved = currentBookmark() != m_shownBookmark;
    try {
        showCurrent(moved);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
    updateScrollRange();
    if (moved) ensureCurrentVisible();
    placeLiveRow();
    viewport()->update();
    if (moved && announce && m_live) CurrentRecordChanged.raise();
}

void DataRepeater::showCurrent(bool all) {
    const std::optional<int> index = currentIndex();
    if (!index) {
        m_shownBookmark.reset();
        m_shownValues.clear();
        return;
    }
    std::vector<vb::Variant> values = m_bindings.valuesAt(*m_source, *index);
    const bool partly = !all && m_shownValues.size() == values.size();
    m_shownBookmark = currentBookmark();
    if (m_live) {
        QScopedValueRollback<bool> showing(m_showing, true);
        m_bindings.show(*m_live, values, partly ? &m_shownValues : nullptr);
    }
    m_shownValues = std::move(values);
}

void DataRepeater::writeBack(const QString& property) {
    if (m_showing || !m_live) return;
    const std::optional<int> index = currentIndex();
    if (!index) return;
    try {
        const QString text = textOf(m_live->getMember(property));
        for (const int binding : m_bindings.bindingsOf(property)) writeField(*index, binding, text);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}

void DataRepeater::writeField(int record, int binding, const QString& text) {
    const int field = m_bindings.fieldOf(binding);
    const bool textField = ado::isTextType(m_source->fields()[field].type());
    try {
        QScopedValueRollback<bool> writing(m_writing, true);
        m_source->setValue(field, m_bindings.item(binding).dataFormat.fromText(text, textField));
    } catch (const vb::Error& e) {
        // A text the field cannot take yet ("2024/" on the way to a date) stays in the row and is
        // written once it reads as the field's type; until then the record keeps its value.
        if (e.number() != ado::err::kMultipleStep) throw;
        return;
    }
    m_shownValues[size_t(binding)] = m_source->valueAt(record, field);
}

// ---- Geometry and scrolling ----------------------------------------------------------------------

int DataRepeater::rowHeight() const { return m_live ? std::max(m_live->height(), 1) : 1; }

int DataRepeater::recordsInView() const { return std::max(viewport()->height() / rowHeight(), 1); }

int DataRepeater::topRecord() const { return verticalScrollBar()->value(); }

QRect DataRepeater::recordRect(int record) const {
    const int width = m_live ? m_live->width() : viewport()->width();
    return QRect(-horizontalScrollBar()->value(), (record - topRecord()) * rowHeight(), width, rowHeight());
}

void DataRepeater::updateScrollRange() {
    const int inView = recordsInView();
    verticalScrollBar()->setPageStep(inView);
    verticalScrollBar()->setRange(0, std::max(recordCount() - inView, 0));
    const int width = m_live ? m_live->width() : 0;
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(width - viewport()->width(), 0));
    m_pictures.setCapacity(std::max(kMinimumPictures, 3 * (inView + 1)));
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

// The live row stands on its record when that is in view; otherwise it waits above the viewport,
// where it keeps the focus without being seen. With no records at all it is hidden.
void DataRepeater::placeLiveRow() {
    if (!m_live) return;
    if (recordCount() == 0) {
        m_live->hide();
        return;
    }
    const std::optional<int> index = currentIndex();
    const int top = topRecord();
    const bool inView = index && *index >= top && *index <= top + recordsInView();
    m_live->move(inView ? recordRect(*index).topLeft()
                        : QPoint(-horizontalScrollBar()->value(), -2 * rowHeight()));
    m_live->show();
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
    if (!m_painter || !m_source) return;
    const std::optional<int> current = currentIndex();
    const int last = std::min(recordCount(), topRecord() + recordsInView() + 1);
    try {
        for (int record = topRecord(); record < last; ++record) {
            if (record == current && m_live->isVisible()) continue;
            const QRect rect = recordRect(record);
            if (rect.intersects(event->rect()))
                painter.drawPixmap(rect.topLeft(), m_pictures.picture(*m_source, record, m_bindings));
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
    if (event->type() == QEvent::KeyPress) ensureCurrentVisible();
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool DataRepeater::contains(const QWidget* widget) const {
    return widget && (widget == this || isAncestorOf(widget));
}

void DataRepeater::focusChanged(QWidget* old, QWidget* now) {
    const bool wasIn = contains(old);
    const bool isIn = contains(now);
    if (isIn && m_live && m_live->isAncestorOf(now)) m_lastField = now;
    if (isIn && !wasIn) {
        ensureCurrentVisible();
        GotFocus.raise();
    } else if (wasIn && !isIn) {
        LostFocus.raise();
    }
}

void DataRepeater::focusRow() {
    if (!m_live || !m_live->isVisible()) return;
    QWidget* field = m_lastField && m_live->isAncestorOf(m_lastField) ? m_lastField.data() : nullptr;
    for (QWidget* w = m_live->nextInFocusChain(); !field && w != m_live.get() && m_live->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(m_live.get())) field = w;
    }
    if (field) field->setFocus(Qt::OtherFocusReason);
}

void DataRepeater::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A press on the live row reaches the repeater only when the row's control left it unhandled
    // (also the press the repeater itself hands on): handing it back to that control would loop.
    if (m_live && m_live->isVisible() && m_live->geometry().contains(at)) return;
    m_clickTarget = nullptr;
    if (event->button() != Qt::LeftButton || !m_live) return;
    const int record = topRecord() + at.y() / rowHeight();
    if (record >= recordCount()) return;
    const QPoint inRow = at - recordRect(record).topLeft();
    if (record != currentIndex()) {
        try {
            m_source->setBookmark(m_source->bookmarkAt(record));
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
    QWidget* target = m_live->childAt(inRow);
    while (target && target != m_live.get() && !(target->focusPolicy() & Qt::ClickFocus)) {
        target = target->parentWidget();
    }
    if (!target || target == m_live.get()) return;
    target->setFocus(Qt::MouseFocusReason);
    m_clickTarget = target;
}

void DataRepeater::forwardMouse(QMouseEvent* event) {
    if (!m_clickTarget) return;
    const QPointF global = event->globalPosition();
    QMouseEvent forwarded(event->type(), m_clickTarget->mapFromGlobal(global), event->scenePosition(), global,
                          event->button(), event->buttons(), event->modifiers());
    QApplication::sendEvent(m_clickTarget, &forwarded);
}

void DataRepeater::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    forwardMouse(event);
    m_clickTarget = nullptr;
    Click.raise();
}

}  // namespace repeater
