#include <algorithm>
#include <vector>

#include "Proxy/CProxy.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

// The detail-line operations: they keep 順番 dense (1 … R) in display order, which is the order the
// lines are saved in and the order the moves find a line's neighbours by.

namespace {

const QString kOrder = QStringLiteral("順番");
const QString kAscending = QStringLiteral("順番");
const QString kDescending = QStringLiteral("順番 DESC");
const QString kNoDelete = QStringLiteral("No Delete");
const QString kLastRow = QStringLiteral("Last Row");
const QString kNotDense =
    QStringLiteral("行を最下行まで移動できません（順番が 1 から行数までの連番ではありません）");

std::shared_ptr<ado::Recordset> required(std::shared_ptr<ado::Recordset> rst) {
    if (!rst) throw vb::Error(vb::err::kObjectNotSet);
    return rst;
}

QString orderEquals(const vb::Variant& number) { return kOrder + QStringLiteral(" = ") + vb::CStr(number); }

// Makes the first row holding that number current, searching from the top (a row renumbered a
// moment ago has already moved to its new place in the sort).
void findOrder(ado::Recordset& rst, const vb::Variant& number) {
    rst.find(orderEquals(number), 0, ado::adSearchForward, int32_t{ado::adBookmarkFirst});
}

bool sameRow(const vb::Variant& a, const vb::Variant& b) { return a.asDouble() == b.asDouble(); }

// The rows a view shows, by bookmark, in its order.
std::vector<vb::Variant> rowsInOrder(ado::Recordset& view) {
    std::vector<vb::Variant> rows;
    if (view.recordCount() == 0) return rows;
    for (view.moveFirst(); !view.eof(); view.moveNext()) rows.push_back(view.bookmark());
    return rows;
}

// Writes first, first + step, … into 順番 of the given rows in turn. Going by bookmark keeps the
// walk right although the sorted view moves a row as soon as its number changes.
void numberRows(ado::Recordset& view, const std::vector<vb::Variant>& rows, float first, float step) {
    float number = first;
    for (const vb::Variant& row : rows) {
        view.setBookmark(row);
        view.setValue(kOrder, number);
        view.update();
        number += step;
    }
}

// Numbers all rows 1 … R in ascending order of their old numbers, the new row standing directly
// before (or after) the line it was inserted at. The place is taken from the anchor rather than
// from the half-step number the new row was given, since a whole-number column rounds that number
// and would put the line one place off.
QString 連番設定挿入時(ado::Recordset& rst, const vb::Variant& newRow, const vb::Variant& anchor,
                       bool afterAnchor) {
    return vb::trap(QStringLiteral("連番設定挿入時 "), [&] {
        const std::shared_ptr<ado::Recordset> clone = rst.clone();
        clone->setSort(kAscending);
        std::vector<vb::Variant> rows = rowsInOrder(*clone);
        std::erase_if(rows, [&](const vb::Variant& row) { return sameRow(row, newRow); });
        auto at = rows.end();
        if (!anchor.isEmpty()) {
            at = std::find_if(rows.begin(), rows.end(),
                              [&](const vb::Variant& row) { return sameRow(row, anchor); });
            if (at != rows.end() && afterAnchor) ++at;
        }
        rows.insert(at, newRow);
        numberRows(*clone, rows, 1, 1);
        clone->close();
        return QString();
    });
}

QString renumberAfterDelete(ado::Recordset& rst, const QString& procedure) {
    return vb::trap(procedure, [&] {
        const std::shared_ptr<ado::Recordset> clone = rst.clone();
        clone->setSort(kAscending);
        numberRows(*clone, rowsInOrder(*clone), 1, 1);
        clone->close();
        return QString();
    });
}

QString 連番設定削除時(ado::Recordset& rst) {
    return renumberAfterDelete(rst, QStringLiteral("連番設定削除時 "));
}

QString 連番設定削除時降順(ado::Recordset& rst) {
    return renumberAfterDelete(rst, QStringLiteral("連番設定削除時降順 "));
}

// After a deletion: one row back, or the first row when that passes the beginning.
void stepBackFromDeleted(ado::Recordset& rst) {
    if (!rst.bof()) rst.movePrevious();
    if (rst.bof()) rst.moveFirst();
}

// Swaps the current line with its neighbour in the list's order (descending or not, toward the
// next or the previous line); the line stays current. False when it stands at that edge already.
bool swapWithNeighbour(ado::Recordset& rst, bool descending, bool towardNext) {
    const int16_t a = vb::CInt(rst.value(kOrder));
    const int32_t count = rst.recordCount();
    const vb::Variant line = rst.bookmark();
    const bool towardHigher = descending != towardNext;
    if (a == (towardHigher ? count : 1)) return false;

    const QString sort = descending ? kDescending : kAscending;
    const std::shared_ptr<ado::Recordset> clone = rst.clone();
    clone->setSort(sort);
    findOrder(*clone, a);
    towardNext ? clone->moveNext() : clone->movePrevious();
    const int16_t c = vb::CInt(clone->value(kOrder));
    towardNext ? clone->movePrevious() : clone->moveNext();
    // The line is parked on R + 1 while its neighbour takes its number.
    const int32_t parked = count + 1;
    clone->setValue(kOrder, parked);
    clone->update();
    findOrder(*clone, c);
    clone->setValue(kOrder, a);
    clone->update();
    descending ? findOrder(*clone, parked) : clone->moveLast();
    clone->setValue(kOrder, c);
    clone->update();
    clone->close();

    rst.setSort(sort);
    rst.setBookmark(line);
    return true;
}

int16_t lessOne(int16_t value) { return vb::CInt(int32_t(value) - 1); }

}  // namespace

QString CProxy::sf明細AddNew(int16_t rstNo) {
    const QString procedure = QStringLiteral("IProxy_sf明細AddNew ");
    return vb::trap(procedure, [&] {
        const std::shared_ptr<ado::Recordset> rst = required(rstSub(rstNo));
        const bool hadRows = rst->recordCount() > 0;
        vb::Variant anchor;
        float number = 1;
        if (hadRows) {
            anchor = rst->bookmark();
            number = float(vb::CDbl(rst->value(kOrder)) - 0.5);
        }
        rst->setSort(QString());
        rst->addNew();
        rst->setValue(kOrder, number);
        rst->update();
        const QString renumbered = 連番設定挿入時(*rst, rst->bookmark(), anchor, false);
        if (!renumbered.isEmpty())
            return chainError(renumbered, procedure, -1, QStringLiteral("連番設定挿入時の呼び出しでエラー"));
        rst->setSort(kAscending);
        if (hadRows) {
            rst->setBookmark(anchor);
            rst->movePrevious();
        }
        return QString();
    });
}

QString CProxy::sf明細AddNew降順(int16_t rstNo, const vb::Variant& FName, const vb::Variant& FData) {
    const QString procedure = QStringLiteral("IProxy_sf明細AddNew降順 ");
    addNew降順中_ = true;
    const QString result = vb::trap(procedure, [&] {
        const std::shared_ptr<ado::Recordset> rst = required(rstSub(rstNo));
        vb::Variant anchor;
        float number = 1;
        if (rst->recordCount() > 0) {
            anchor = rst->bookmark();
            number = float(vb::CDbl(rst->value(kOrder)) + 0.5);
        }
        rst->addNew();
        rst->setValue(kOrder, vb::CStr(number));
        if (!FData.isMissing()) {
            // The field name is matched exactly, case included; no such field, no write.
            const QString name = FName.isMissing() ? QString() : vb::CStr(FName);
            for (int index = 0; index < rst->fields().count(); ++index) {
                if (rst->fields()[index].name() == name) {
                    rst->setValue(index, FData);
                    break;
                }
            }
        }
        rst->update();
        const QString renumbered = 連番設定挿入時(*rst, rst->bookmark(), anchor, true);
        if (!renumbered.isEmpty()) {
            return chainError(renumbered, procedure, -1,
                              QStringLiteral("連番設定降順挿入時の呼び出しでエラー"));
        }
        rst->setSort(kDescending);
        return QString();
    });
    addNew降順中_ = false;
    return result;
}

QString CProxy::sf明細AddNewLast(int16_t rstNo) {
    const QString procedure = QStringLiteral("IProxy_sf明細AddNewLast ");
    return vb::trap(procedure, [&] {
        const std::shared_ptr<ado::Recordset> rst = rstSub(rstNo);
        if (!rst)
            return dfSemCreate(procedure, -1, QStringLiteral("このレコードセットは、無効てす"), QString());
        if (!rst->supports(ado::adAddNew)) {
            return dfSemCreate(procedure, -1,
                               QStringLiteral("このレコードセットは、AddNew をサポートしていない"),
                               QString());
        }
        const float number = float(rst->recordCount() + 1);
        rst->addNew();
        rst->setValue(kOrder, number);
        const vb::Variant added = rst->bookmark();
        rst->setSort(kAscending);
        rst->update();
        // The new line by its bookmark: on numbering with a gap it is not the last row.
        rst->setBookmark(added);
        return QString();
    });
}

QString CProxy::sf明細Delete(int16_t rstNo, int16_t& GR) {
    const QString procedure = QStringLiteral("IProxy_sf明細Delete ");
    return vb::trap(procedure, [&] {
        const std::shared_ptr<ado::Recordset> rst = required(rstSub(rstNo));
        if (rst->recordCount() == 0) return kNoDelete;
        const int16_t c = vb::CInt(rst->value(kOrder));
        if (rst->recordCount() == 1) {
            const QString cleared = sfAllRstDelete(rst, true);
            if (!cleared.isEmpty())
                return chainError(cleared, procedure, -1, QStringLiteral("連番設定削除時の呼び出しでエラー"));
            return kLastRow;
        }
        if (rst->absolutePosition() != 1) {
            if (rst->absolutePosition() != rst->recordCount()) {
                const QString walked = walkLineToEnd(rstNo, *rst);
                if (!walked.isEmpty()) return walked;
            }
            rst->moveLast();
        }
        rst->deleteRecord();
        stepBackFromDeleted(*rst);
        const QString renumbered = 連番設定削除時(*rst);
        if (!renumbered.isEmpty())
            return chainError(renumbered, procedure, -1, QStringLiteral("連番設定削除時の呼び出しでエラー"));
        rst->setSort(kAscending);
        findOrder(*rst, c);
        if (rst->eof()) rst->moveLast();
        GR = lessOne(GR);
        return QString();
    });
}

// Moves the current line down one place at a time until it is the last line. Each move must take
// it further down: on numbering that is not 1 … R a move fails, or leaves the line where it is, or
// reports the last line while the line stands elsewhere; the walk then ends with a failure instead
// of going round for ever or deleting another line.
QString CProxy::walkLineToEnd(int16_t rstNo, ado::Recordset& rst) {
    const QString procedure = QStringLiteral("IProxy_sf明細Delete ");
    最下行_ = false;
    while (!最下行_) {
        const int32_t before = rst.absolutePosition();
        const QString moved = sf明細下に行移動(rstNo);
        if (!moved.isEmpty()) return chainError(moved, procedure, -2, kNotDense);
        if (!最下行_ && rst.absolutePosition() <= before)
            return dfSemCreate(procedure, -3, kNotDense, QString());
    }
    if (rst.absolutePosition() != rst.recordCount()) return dfSemCreate(procedure, -3, kNotDense, QString());
    return QString();
}

QString CProxy::sf明細Delete順番なし(int16_t rstNo) {
    const QString procedure = QStringLiteral("IProxy_sf明細Delete順番なし ");
    return vb::trap(procedure, [&] {
        const std::shared_ptr<ado::Recordset> rst = required(rstSub(rstNo));
        if (rst->recordCount() == 0) return kNoDelete;
        if (rst->recordCount() == 1) {
            const QString cleared = sfAllRstDelete(rst, true);
            if (!cleared.isEmpty()) {
                return chainError(cleared, procedure, -1,
                                  QStringLiteral("IProxy_sfAllRstDeleteの呼び出しでエラー"));
            }
            return kLastRow;
        }
        rst->deleteRecord();
        return QString();
    });
}

QString CProxy::sf明細Delete降順(int16_t rstNo, int16_t& GR) {
    const QString procedure = QStringLiteral("IProxy_sf明細Delete降順 ");
    return vb::trap(procedure, [&] {
        const std::shared_ptr<ado::Recordset> rst = required(rstSub(rstNo));
        if (rst->recordCount() == 0) return kNoDelete;
        if (rst->recordCount() == 1) return kLastRow;
        rst->deleteRecord();
        stepBackFromDeleted(*rst);
        const QString renumbered = 連番設定削除時降順(*rst);
        if (!renumbered.isEmpty())
            return chainError(renumbered, procedure, -1, QStringLiteral("連番設定削除時の呼び出しでエラー"));
        rst->setSort(kDescending);
        GR = lessOne(GR);
        return QString();
    });
}

QString CProxy::sf明細Delete順番なしFilterOn(int16_t rstNo) {
    return vb::trap(QStringLiteral("IProxy_sf明細Delete順番なしFilterOn "), [&] {
        const std::shared_ptr<ado::Recordset> rst = required(rstSub(rstNo));
        if (rst->recordCount() == 0) return kNoDelete;
        rst->deleteRecord();
        return QString();
    });
}

QString CProxy::sf明細Sort(int16_t rstNo, const QString& strSort) {
    return vb::trap(QStringLiteral("IProxy_sf明細Sort "), [&] {
        required(rstSub(rstNo))->setSort(strSort);
        return QString();
    });
}

QString CProxy::sf明細下に行移動(int16_t rstNo) {
    return vb::trap(QStringLiteral("IProxy_sf明細下に行移動 "), [&] {
        if (!swapWithNeighbour(*required(rstSub(rstNo)), false, true)) 最下行_ = true;
        return QString();
    });
}

QString CProxy::sf明細上に行移動(int16_t rstNo) {
    return vb::trap(QStringLiteral("IProxy_sf明細上に行移動 "), [&] {
        swapWithNeighbour(*required(rstSub(rstNo)), false, false);
        return QString();
    });
}

QString CProxy::sf明細下に行移動降順(int16_t rstNo) {
    return vb::trap(QStringLiteral("IProxy_sf明細下に行移動降順 "), [&] {
        swapWithNeighbour(*required(rstSub(rstNo)), true, true);
        return QString();
    });
}

QString CProxy::sf明細上に行移動降順(int16_t rstNo) {
    return vb::trap(QStringLiteral("IProxy_sf明細上に行移動降順 "), [&] {
        swapWithNeighbour(*required(rstSub(rstNo)), true, false);
        return QString();
    });
}

QString CProxy::sf明細MovePrevious(int16_t rstNo, int16_t& RetVal) {
    return vb::trap(QStringLiteral("IProxy_sf明細MovePrevious "), [&] {
        const std::shared_ptr<ado::Recordset> rst = required(rstSub(rstNo));
        RetVal = 0;
        rst->movePrevious();
        if (rst->bof()) {
            rst->moveFirst();
            RetVal = 1;
        }
        return QString();
    });
}

QString CProxy::sf明細MoveNext(int16_t rstNo, int16_t& RetVal) {
    return vb::trap(QStringLiteral("IProxy_sf明細MoveNext "), [&] {
        const std::shared_ptr<ado::Recordset> rst = required(rstSub(rstNo));
        RetVal = 0;
        rst->moveNext();
        if (rst->eof()) {
            rst->moveLast();
            RetVal = 1;
        }
        return QString();
    });
}

QString CProxy::sf行番号整理降順(const vb::Variant& rst仕訳明細) {
    return vb::trap(QStringLiteral("IProxy_sf行番号整理降順 "), [&] {
        if (addNew降順中_) return QString();
        const std::shared_ptr<ado::Recordset> clone = rst_detail::recordsetIn(rst仕訳明細)->clone();
        clone->setSort(kDescending);
        // Through numbers far above the final ones first, so that no two rows share a number on
        // the way.
        const std::vector<vb::Variant> descending = rowsInOrder(*clone);
        numberRows(*clone, descending, float(descending.size()) + 9990, -10);
        clone->setSort(kAscending);
        numberRows(*clone, rowsInOrder(*clone), 1, 1);
        clone->close();
        return QString();
    });
}
