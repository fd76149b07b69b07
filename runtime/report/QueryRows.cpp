/*
 * Serves the rows of one SELECT by number while holding a single row: the constructor counts the
 * rows and opens the statement, and value() moves forward to the row asked for before taking a
 * field from it.
 */
#include "runtime/report/QueryRows.h"

#include "runtime/ado/Connection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace report {

QueryRows::QueryRows(std::shared_ptr<ado::Connection> connection, QString jetSql)
    : connection_(std::move(connection)), sql_(std::move(jetSql)) {
    jet::Database& db = connection_->database();
    jet::Query count = db.query(QStringLiteral("SELECT Count(*) FROM (%1) AS T_行;").arg(sql_));
    count.next();
    count_ = vb::CLng(count.value(0));
    query_ = db.query(sql_);
    for (int i = 0; i < query_->columnCount(); ++i) names_ << query_->columnName(i);
}

int QueryRows::fieldIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

vb::Variant QueryRows::value(int row, int field) const {
    moveTo(row);
    return row_.at(size_t(field));
}

void QueryRows::moveTo(int row) const {
    if (row == at_) return;
    if (row < 0 || row >= count_) throw vb::Error(vb::err::kSubscript);
    if (row < at_) {
        query_ = connection_->database().query(sql_);
        at_ = -1;
    }
    // From at_ 2 to row 5 this calls next() three times, and only row 5 is then copied into row_.
    for (; at_ < row; ++at_)
        if (!query_->next()) throw vb::Error(vb::err::kSubscript);
    query_->readRow(row_);
    // row_ keeps the last row's values, so that row can still be read without the statement.
    if (at_ == count_ - 1) query_.reset();
}

}  // namespace report
