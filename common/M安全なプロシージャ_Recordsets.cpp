/*
 * Opens, edits, copies and searches recordsets, reporting failures as result strings where "" is
 * success. Both copy procedures walk the source row by row and pass each row to copyRow, which
 * matches fields by name and writes them through sfEditField, so its checks apply to every copied
 * value. One copies over an existing target, the other into a new in-memory recordset whose fields
 * come from dfCloneFieldsRst. The current row of the recordsets is shared state: the copying moves
 * the caller's own source and target cursors, while dfGetMaxValue works on a clone.
 */
#include "common/M安全なプロシージャ_Recordsets.h"

#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Error.h"

namespace {

// A value that is no object counts as nothing too, so sfEditField answers -1 for a number or a
// text and -2 only for an object of another kind.
bool holdsNothing(const vb::Variant& value) { return !value.isObject() || value.isNothing(); }

// The first target field whose name equals the name exactly (letter case counts), or -1.
int sameNamedField(const ado::Recordset& target, const QString& name) {
    for (int i = 0; i < target.fields().count(); ++i)
        if (target.fields()[i].name() == name) return i;
    return -1;
}

// Writes every source field of the current row into the target's current row by name; the first
// failure of sfEditField is the answer.
QString copyRow(const ado::Recordset& source, const vb::Variant& target, const vb::Variant& excluded) {
    const auto to = rst_detail::recordsetIn(target);
    for (const auto& field : source.fields()) {
        if (sfSearchInDims(excluded, field->name()) == QLatin1String("True")) continue;
        const int index = sameNamedField(*to, field->name());
        // A source field unknown to the target is passed over without an error.
        if (index < 0) continue;
        const QString result = sfEditField(target, index, field->value());
        if (!result.isEmpty()) return result;
    }
    return {};
}

// Deletes from the end, so the rows just overwritten at the front stay. With 5 rows before and 3
// copied, k runs over 3 and 4 and two rows go; with copied at or above count nothing is deleted.
void deleteSurplusRows(ado::Recordset& target, int32_t copied, int32_t count) {
    for (int32_t k = copied; k < count; ++k) {
        target.moveLast();
        target.deleteRecord();
    }
}

// Reads the position itself, so that a closed recordset raises its error instead of counting as empty.
bool holdsNoRows(const ado::Recordset& recordset) { return recordset.eof() && recordset.bof(); }

// Deletes every row of the target, whether or not its cursor can count them.
void deleteEveryRow(ado::Recordset& target) {
    while (!holdsNoRows(target)) {
        target.moveFirst();
        target.deleteRecord();
    }
}

}  // namespace

QString sfOpenRecordsetBySQL(const std::shared_ptr<ado::Connection>& connection, const vb::Variant& recordset,
                             int32_t lockType, int32_t cursorType, const vb::Variant& sql) {
    return vb::trap(QStringLiteral("sfOpenRecordsetBySQL "), [&] {
        // Raised inside the trap, so a missing connection is reported under this procedure's name,
        // like a failed opening.
        if (!connection) throw vb::Error(vb::err::kObjectNotSet);
        if (connection->state() != ado::adStateOpen)
            return dfSemCreate(QStringLiteral("dfOpenRecordsetBySQL "), -1,
                               QStringLiteral("Connectionが開いていない"), QString());
        const auto rst = rst_detail::recordsetIn(recordset);
        // ADO accepts the lock and cursor type only while the recordset is closed, so both are set
        // before open.
        rst->setLockType(lockType);
        rst->setCursorType(cursorType);
        rst->open(sql, connection);
        return QString();
    });
}

namespace {

const QString kEditField = QStringLiteral("sfEditField ");

QString refuseEdit(int32_t step, const QString& message) {
    return dfSemCreate(kEditField, step, message, QString());
}

// The checks and the write of sfEditField once the recordset is in hand; `target` finds the field.
template <class Target>
QString editIn(ado::Recordset& rst, Target&& target, const vb::Variant& value) {
    return vb::trap(kEditField, [&] {
        if (rst.lockType() == ado::adLockReadOnly)
            return refuseEdit(-3, QStringLiteral("レコードセットはリードオンリーで更新できません"));
        // Has its own trap: an error while reading the position, as on a closed recordset, becomes
        // the -4 line instead of ending in the outer trap.
        if (!vb::trapValue(false, [&] { return !rst.eof() && !rst.bof(); }))
            return refuseEdit(-4, QStringLiteral("カーソルの位置が不正です"));
        // The field is looked up only now, so an unknown name or index is reported after the
        // read-only and position checks have passed.
        ado::Field& field = target();
        if ((field.attributes() & ado::adFldUpdatable) == 0)
            return refuseEdit(-5, QStringLiteral("フィールドが更新できません"));
        field.setValue(value);
        return QString();
    });
}

}  // namespace

QString sfEditField(const vb::Variant& recordset, const vb::Variant& field, const vb::Variant& value) {
    return vb::trap(kEditField, [&] {
        if (holdsNothing(recordset)) return refuseEdit(-1, QStringLiteral("レコードセットが存在しません"));
        const auto rst = recordset.objectAs<ado::Recordset>();
        if (!rst) return refuseEdit(-2, QStringLiteral("レコードセットではありません"));
        return editIn(
            *rst, [&]() -> ado::Field& { return rst->field(field); }, value);
    });
}

QString sfEditField(ado::Recordset& recordset, int field, const vb::Variant& value) {
    return editIn(
        recordset, [&]() -> ado::Field& { return recordset.fields()[field]; }, value);
}

QString sfCopyRecordsetData(const vb::Variant& source, const vb::Variant& target,
                            const vb::Variant& excluded) {
    if (holdsNothing(source)) return QStringLiteral("FromRst Is Nothing");
    if (holdsNothing(target)) return QStringLiteral("ToRst Is Nothing");
    return vb::trap(QStringLiteral("sfCopyRecordsetData "), [&] {
        const auto from = rst_detail::recordsetIn(source);
        const auto to = rst_detail::recordsetIn(target);
        // dfIsEmptyRst would not do here: it answers true for a closed source, and the target
        // would then lose all its rows.
        if (holdsNoRows(*from)) {
            deleteEveryRow(*to);
            return QString();
        }
        from->moveFirst();
        // ADO raises an error for MoveFirst on a recordset without rows, hence the test.
        if (!dfIsEmptyRst(target)) to->moveFirst();
        // Read before the loop because appended rows would raise it. It decides between
        // overwriting and appending: with 2 target rows and 4 source rows, the third and fourth
        // call addNew. A cursor that cannot count gives -1, so each row is appended and none is
        // surplus.
        const int32_t count = to->recordCount();
        int32_t copied = 0;
        while (!from->eof()) {
            ++copied;
            if (copied > count) to->addNew();
            const QString result = copyRow(*from, target, excluded);
            if (!result.isEmpty()) return result;
            from->moveNext();
            // Leaving the row makes ADO save its pending values; no Update is called here.
            to->moveNext();
            if (to->eof()) to->moveLast();
        }
        to->moveNext();
        deleteSurplusRows(*to, copied, count);
        to->moveFirst();
        return QString();
    });
}

QString sfCopyRecordset(const vb::Variant& source, vb::Variant& target) {
    return vb::trap(QStringLiteral("sfCopyRecordset "), [&] {
        if (!holdsNothing(target)) {
            rst_detail::recordsetIn(target)->close();
            target = vb::Variant::nothing();
        }
        const auto copy = dfCloneFieldsRst(source);
        // Stored before any row is copied, since copyRow writes through this Variant. A later
        // failure therefore leaves the partly filled copy in target.
        target = copy ? vb::Variant(copy) : vb::Variant::nothing();
        // dfCloneFieldsRst swallows its error and answers nullptr, so a failure is raised again
        // here to reach the result string.
        if (!copy) throw vb::Error(vb::err::kObjectNotSet);
        // Opened without source or connection, which makes it an in-memory recordset. ADO needs
        // the fields appended beforehand.
        copy->open();
        const auto from = rst_detail::recordsetIn(source);
        from->moveFirst();
        while (!from->eof()) {
            // In ADO a new AddNew saves the row still pending from the previous pass.
            copy->addNew();
            const QString result = copyRow(*from, target, vb::Variant());
            if (!result.isEmpty()) return result;
            from->moveNext();
        }
        return QString();
    });
}

QString sfCopyRecordset(const vb::Variant& source, std::shared_ptr<ado::Recordset>& target) {
    vb::Variant held = target ? vb::Variant(target) : vb::Variant::nothing();
    const QString result = sfCopyRecordset(source, held);
    // Taken back on failure as well, so the caller's pointer follows whatever the Variant version
    // left, including null.
    target = held.objectAs<ado::Recordset>();
    return result;
}

std::shared_ptr<ado::Recordset> dfCloneFieldsRst(const vb::Variant& source) {
    return vb::trapValue(std::shared_ptr<ado::Recordset>(), [&] {
        const auto from = rst_detail::recordsetIn(source);
        auto copy = std::make_shared<ado::Recordset>();
        for (const auto& field : from->fields())
            copy->fields().append(field->name(), field->type(), field->definedSize(), field->attributes());
        return copy;
    });
}

vb::Variant dfGetMaxValue(const std::shared_ptr<ado::Recordset>& recordset, const QString& fieldName) {
    return vb::trapValue(vb::Variant(int16_t{0}), [&] {
        if (!recordset) throw vb::Error(vb::err::kObjectNotSet);
        // The clone has a cursor of its own, so the caller's current row stays put.
        const auto clone = recordset->clone(ado::adLockUnspecified);
        vb::Variant largest = int16_t{0};
        if (!dfIsEmptyRst(clone)) {
            clone->moveFirst();
            // Starts from the first row rather than from 0: for -5 and -3 the answer is -3. A Null
            // counts as 0 and would win over both.
            largest = dfNullToZero(clone->value(fieldName));
            for (; !clone->eof(); clone->moveNext()) {
                const vb::Variant value = dfNullToZero(clone->value(fieldName));
                if (value > largest) largest = value;
            }
        }
        return largest;
    });
}
