/*
 * Runs the life of a recordset: opening, closing, rereading, cloning, saving and reading its rows.
 * Every way of opening ends in openRows, which binds three things together: the store that owns
 * the rows, the Fields built on its definitions, and the view that picks and orders the rows
 * shown. Clones share the store but have their own view, so a value put into a row is seen by all
 * of them. Operations that replace or write out the rows first deal with a pending edit, and those
 * that change what is shown end in announceChange.
 */
#include "runtime/ado/Recordset.h"

#include <QFileInfo>
#include <algorithm>

#include "runtime/ado/ChapterSource.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/RecordsetXml.h"
#include "runtime/ado/ShapeCommand.h"
#include "runtime/ado/ValueCoercion.h"

namespace ado {

namespace {

// The error number callers test for when Save meets an existing file.
constexpr int32_t kFileExists = -2147286816;

// A text of blanks only also counts as no source, so open("  ") opens the fields built in memory.
bool isNoSource(const vb::Variant& source) {
    return source.isEmpty() || source.isMissing() || source.isNull() ||
           (source.isString() && source.asString().trimmed().isEmpty());
}

}  // namespace

// The empty store is there from the start because appendField adds definitions to it before open.
Recordset::Recordset() : fields_(std::make_unique<Fields>(this)), store_(std::make_shared<RowStore>()) {
    view_.reset(store_);
}

// The view is not bound to the store here; clone() calls openRows right after, which does it.
Recordset::Recordset(SharedRows, std::shared_ptr<RowStore> store)
    : fields_(std::make_unique<Fields>(this)), store_(std::move(store)) {}

Recordset::~Recordset() = default;

void Recordset::announceChange() {
    if (changesHeld_ > 0) {
        changePending_ = true;
        return;
    }
    Changed.raise();
}

Recordset::ChangesHeld::ChangesHeld(Recordset& rs) : rs_(rs) { ++rs_.changesHeld_; }

// Holds may nest: with two alive, the inner one only lowers the count from 2 to 1, and the outer
// one raises the event. The catch is needed because an error leaving a destructor would end the
// program.
Recordset::ChangesHeld::~ChangesHeld() {
    if (--rs_.changesHeld_ > 0 || !rs_.changePending_) return;
    // Cleared before raising, so that a hold begun and ended by a handler does not raise again for
    // the same changes.
    rs_.changePending_ = false;
    // A view that cannot follow reports it itself; the changes are made whatever it shows.
    try {
        rs_.Changed.raise();
    } catch (const vb::Error& e) {
        qWarning("Recordset: a view could not follow the changes: %s", e.what());
    }
}

void Recordset::requireOpen() const {
    if (state_ != adStateOpen) err::raise(err::kObjectClosed);
}

void Recordset::requireClosed() const {
    if (state_ == adStateOpen) err::raise(err::kObjectOpen);
}

void Recordset::setCursorType(int32_t cursorType) {
    requireClosed();
    cursorType_ = cursorType;
}

void Recordset::setLockType(int32_t lockType) {
    requireClosed();
    lockType_ = lockType;
    lockTypeSet_ = true;
}

void Recordset::setActiveConnection(std::shared_ptr<Connection> connection) {
    if (state_ == adStateOpen) {
        if (connection) err::raise(err::kNotAllowedInContext);
        // The store is shared, so this disconnects the clones on the same rows too.
        store_->setSource(nullptr);
    }
    connection_ = std::move(connection);
}

// The name is checked against the store before anything is added, and the rebuild afterwards makes
// Fields count the new definition.
void Recordset::appendField(FieldDef def) {
    if (state_ == adStateOpen) err::raise(err::kNotAllowedInContext);
    if (def.name.isEmpty()) err::raise(err::kBadArgument);
    if (store_->fieldIndex(def.name) >= 0) err::raise(err::kNameExists);
    store_->editFields().push_back(std::move(def));
    fields_->rebuild(int(store_->fields().size()));
}

void Recordset::open(const vb::Variant& source, std::shared_ptr<Connection> connection, int32_t cursorType,
                     int32_t lockType, int32_t options) {
    // Checked before any setting is touched, so a call on an open recordset leaves it as it was.
    requireClosed();
    if (cursorType != adOpenUnspecified) cursorType_ = cursorType;
    if (lockType != adLockUnspecified) {
        lockType_ = lockType;
        lockTypeSet_ = true;
    }
    if (connection) connection_ = std::move(connection);
    options_ = options;
    if (isNoSource(source)) {
        source_.clear();
        openInMemory();
        return;
    }
    source_ = textOf(source);
    // A connection given earlier counts as well: with one set, a path is taken for a command
    // unless options is adCmdFile.
    if (options == adCmdFile || !connection_) {
        openRows(RecordsetXml::load(source_));
        // The default applies only while no lock type was ever chosen; one set by setLockType or
        // passed to open is kept.
        if (!lockTypeSet_) lockType_ = adLockBatchOptimistic;
        if (cursorType_ == adOpenForwardOnly) cursorType_ = adOpenStatic;
        return;
    }
    if (!connection_->isOpen()) err::raise(err::kConnectionUnusable);
    openOnConnection(source_, options);
}

std::shared_ptr<Recordset> Recordset::openChapter(std::shared_ptr<RowStore> store,
                                                  std::unordered_set<uint64_t> rows) {
    auto chapter = std::make_shared<Recordset>();
    chapter->cursorType_ = adOpenStatic;
    chapter->lockType_ = adLockReadOnly;
    chapter->lockTypeSet_ = true;
    chapter->openRows(std::move(store), std::move(rows));
    return chapter;
}

// Only the definitions survive in the store: rows left in it are cleared before it is shown.
void Recordset::openInMemory() {
    if (store_->fields().empty()) err::raise(err::kBadArgument);
    if (!lockTypeSet_) lockType_ = adLockBatchOptimistic;
    if (cursorType_ == adOpenForwardOnly) cursorType_ = adOpenStatic;
    store_->clear();
    openRows(store_);
}

// Sort, filter and edit state are reset because they refer to the previous rows. An absent base
// shows all rows, while an empty set shows none.
void Recordset::openRows(std::shared_ptr<RowStore> store, std::optional<std::unordered_set<uint64_t>> base) {
    store_ = std::move(store);
    fields_->rebuild(int(store_->fields().size()));
    view_.reset(store_, std::move(base));
    sortText_.clear();
    filterValue_ = int32_t{adFilterNone};
    editMode_ = adEditNone;
    editRow_.reset();
    // Cleared for every kind of opening; openOnConnection and clone() set it again after this
    // call.
    onConnection_ = false;
    state_ = adStateOpen;
    announceChange();
}

void Recordset::openOnConnection(const QString& source, int32_t options) {
    // Parent/child sets are client-side and always scrollable.
    if (ShapeCommand::isShape(source) && cursorType_ == adOpenForwardOnly) cursorType_ = adOpenStatic;
    openRows(connection_->readRows(source, options));
    onConnection_ = true;
}

void Recordset::close() {
    requireOpen();
    // An edit bound for a table is not dropped unseen: Update or CancelUpdate it first.
    if (editMode_ != adEditNone && store_->source() && lockType_ != adLockBatchOptimistic) {
        err::raise(err::kNotAllowedInContext);
    }
    editMode_ = adEditNone;
    editRow_.reset();
    editSaved_.clear();
    // A new store is made instead of emptying the old one, since clones may still show its rows.
    // The definitions are copied only when there was no source, so the recordset can be opened
    // again.
    auto fresh = std::make_shared<RowStore>();
    if (source_.isEmpty()) fresh->editFields() = store_->fields();
    store_ = fresh;
    fields_->rebuild(int(store_->fields().size()));
    view_.reset(store_);
    sortText_.clear();
    filterValue_ = int32_t{adFilterNone};
    state_ = adStateClosed;
    announceChange();
}

void Recordset::requery() {
    requireOpen();
    // Must come before the rows are replaced, or the pending edit would be lost with them.
    commitPending();
    if (onConnection_ && connection_) {
        store_ = connection_->readRows(source_, options_);
        view_.reset(store_);
    }
    // The sort text is parsed again because the definitions may now belong to a new store.
    if (!sortText_.isEmpty()) view_.setSort(SortOrder::parse(sortText_, store_->fields()));
    view_.setFilter(criteriaOf(filterValue_));
    view_.moveTo(0);
    announceChange();
}

std::shared_ptr<Recordset> Recordset::clone(int32_t lockType) const {
    requireOpen();
    if (cursorType_ == adOpenForwardOnly) err::raise(err::kNotSupported);
    // The copy takes the same store, so no row is duplicated.
    auto copy = std::make_shared<Recordset>(SharedRows(), store_);
    copy->cursorType_ = cursorType_;
    // Only adLockReadOnly is honoured; another value passed in gives the clone this recordset's
    // own lock type.
    copy->lockType_ = lockType == adLockReadOnly ? adLockReadOnly : lockType_;
    copy->lockTypeSet_ = true;
    copy->connection_ = connection_;
    copy->source_ = source_;
    copy->options_ = options_;
    copy->openRows(store_, view_.base());  // a chapter's clone keeps to the chapter's rows
    copy->onConnection_ = onConnection_;
    return copy;
}

void Recordset::save(const QString& path, int32_t persistFormat) {
    requireOpen();
    if (persistFormat != adPersistXML) err::raise(err::kNotSupported);
    // The edit is committed even when the existing file then makes the save fail.
    commitPending();
    if (QFileInfo::exists(path)) err::raise(kFileExists, QStringLiteral("ファイルは既に存在します。"));
    std::vector<std::shared_ptr<Row>> rows;
    for (int i = 0; i < view_.count(); ++i) rows.push_back(view_.at(i));
    RecordsetXml::save(path, store_->fields(), rows);
}

bool Recordset::supports(int32_t options) const {
    if (state_ != adStateOpen) return false;
    const bool writable = lockType_ != adLockReadOnly;
    const bool scrollable = cursorType_ != adOpenForwardOnly;
    int32_t served = adFind;
    if (writable) served |= adAddNew | adDelete | adUpdate;
    if (scrollable) served |= adMovePrevious | adBookmark | adApproxPosition | adHoldRecords;
    if (lockType_ == adLockBatchOptimistic) served |= adUpdateBatch;
    // One unserved bit is enough for false: adFind with adMovePrevious fails on a forward-only
    // recordset although adFind alone succeeds.
    return (options & ~served) == 0;
}

vb::Variant Recordset::readField(int index) const {
    requireOpen();
    const std::shared_ptr<Row> row = currentRow();
    vb::Variant& value = row->values[size_t(index)];
    const FieldDef& def = fieldDef(index);
    // The child recordset is made at the first read and kept in the row, so later reads, also
    // through a clone, get the same object.
    if (def.chapter && !value.isObject()) value = vb::Variant(def.chapter->childrenOf(*row));
    return value;
}

const std::shared_ptr<Row>& Recordset::shownRow(int row) const {
    requireOpen();
    if (row < 0 || row >= view_.count()) throw vb::Error(vb::err::kSubscript);
    return view_.at(row);
}

vb::Variant Recordset::valueAt(int row, int field) const {
    const std::shared_ptr<Row>& shown = shownRow(row);
    const FieldDef& def = fieldDef(field);
    // Unlike readField, this leaves the row untouched and asks the chapter for the children on
    // each call.
    if (def.chapter) return vb::Variant(def.chapter->childrenOf(*shown));
    return shown->values[size_t(field)];
}

std::vector<vb::Variant> Recordset::currentValues() const { return currentValuesInPlace(); }

const std::vector<vb::Variant>& Recordset::currentValuesInPlace() const {
    requireOpen();
    return valuesOf(*currentRow());
}

const std::vector<vb::Variant>& Recordset::valuesOf(Row& row) const {
    // Without chapter columns the row is returned as it is, which spares the pass over the
    // definitions.
    if (!store_->hasChapters()) return row.values;
    const std::vector<FieldDef>& defs = store_->fields();
    for (size_t f = 0; f < defs.size(); ++f) {
        vb::Variant& value = row.values[f];
        if (defs[f].chapter && !value.isObject()) value = vb::Variant(defs[f].chapter->childrenOf(row));
    }
    return row.values;
}

std::vector<vb::Variant> Recordset::valuesAt(int row) const {
    const std::shared_ptr<Row>& shown = shownRow(row);
    // Copied first, so that the child recordsets go into the copy and not into the shared row.
    std::vector<vb::Variant> values = shown->values;
    if (store_->hasChapters()) readChapters(*shown, values);
    return values;
}

void Recordset::readChapters(const Row& row, std::vector<vb::Variant>& values) const {
    const std::vector<FieldDef>& defs = store_->fields();
    for (size_t f = 0; f < defs.size(); ++f)
        if (defs[f].chapter) values[f] = vb::Variant(defs[f].chapter->childrenOf(row));
}

std::vector<std::vector<vb::Variant>> Recordset::storedRowValues() const {
    requireOpen();
    // Refused here because clone() refuses it, and this stands in for reading a clone.
    if (cursorType_ == adOpenForwardOnly) err::raise(err::kNotSupported);
    const std::vector<std::shared_ptr<Row>>& stored = store_->rows();
    const std::optional<std::unordered_set<uint64_t>>& base = view_.base();
    const bool chapters = store_->hasChapters();
    std::vector<std::vector<vb::Variant>> rows;
    // The base may name rows the store no longer has, so the smaller count bounds the result: 3
    // ids over 1000 rows reserve 3.
    rows.reserve(base ? std::min(base->size(), stored.size()) : stored.size());
    for (const std::shared_ptr<Row>& row : stored) {
        if (base && base->count(row->id) == 0) continue;
        rows.push_back(row->values);
        if (chapters) readChapters(*row, rows.back());
    }
    return rows;
}

void Recordset::watchField(int field, RowStore::ValueTest test) {
    requireOpen();
    // Chapter fields are skipped, as scanFieldWhere tests their values one by one and does not use
    // the store's watch.
    if (!fieldDef(field).chapter) store_->watched(size_t(field), test);
}

const std::vector<vb::Variant>& Recordset::valuesInPlace(int row) const { return valuesOf(*shownRow(row)); }

vb::Variant Recordset::bookmarkAt(int row) const { return vb::Variant(double(shownRow(row)->id)); }

// No current row has two causes with different errors: the row was deleted and no move followed,
// or the position is at BOF or EOF.
std::shared_ptr<Row> Recordset::currentRow() const {
    if (std::shared_ptr<Row> row = view_.current()) return row;
    if (view_.onDeletedRow()) err::raise(err::kDeletedRow);
    err::raise(err::kNoCurrentRecord);
}

}  // namespace ado
