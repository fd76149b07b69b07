#include "client/slips/SlipLineRows.h"

#include <QStringList>

#include "client/slips/CB仕訳伝票.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/SqliteValue.h"

SlipLineRows::SlipLineRows(const std::shared_ptr<ado::Connection>& connection)
    : lines_(std::make_shared<ado::Recordset>()), places_(lines_->fields()) {
    // The fields (positions and types) come from an empty recordset of the line table.
    lines_->open(QStringLiteral("SELECT T_仕訳伝票明細.* FROM T_仕訳伝票明細 WHERE T_仕訳伝票明細.ID = -1"),
                 connection, ado::adOpenStatic, ado::adLockBatchOptimistic);
    QStringList names, marks;
    const ado::Fields& all = fields();
    for (int f = 0; f < all.count(); ++f) {
        if (all[f].name() == u"明細ID") continue;
        names << all[f].name();
        marks << QStringLiteral("?");
        written_.push_back(f);
    }
    insert_ =
        connection->database().query(QStringLiteral("INSERT INTO T_仕訳伝票明細 (") + names.join(u", ") +
                                     QStringLiteral(") VALUES (") + marks.join(u", ") + u')');
}

const ado::Fields& SlipLineRows::fields() const { return lines_->fields(); }

SlipLineRows::Row& SlipLineRows::add() {
    return rows_.emplace_back(size_t(fields().count()), vb::Variant::null());
}

QString SlipLineRows::code() { return CB仕訳伝票::sfInspect_諸口(rows_, places_); }

void SlipLineRows::insertAll() {
    bound_.resize(written_.size());
    for (const Row& row : rows_) {
        insert_.reset();
        // A statement keeps its bindings when it is reset: only the values that differ from the ones
        // bound for the last line (a slip's ID, an amount) are bound again.
        for (size_t i = 0; i < written_.size(); ++i) {
            const vb::Variant& value = row[size_t(written_[i])];
            if (bound_[i] && jet::bindsAsBound(value, *bound_[i])) continue;
            insert_.bind(int(i) + 1, value);
            bound_[i] = value;
        }
        insert_.next();
    }
    rows_.clear();
}
