/*
 * Carries out the changes of an adaptation step and turns its errors into result strings. A step
 * calls runStep, builds a StepWork inside the body and commits last; an exception before that
 * destroys the StepWork uncommitted, and runStep returns the text. runPart sits inside runStep and
 * names the part that failed.
 */
#include "client/version/StepWork.h"

#include "client/version/VersionNumber.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/vb/Error.h"

namespace version {

// Members are built in the order of their declaration and destroyed in reverse, so the transaction
// ends while its connection still exists.
StepWork::StepWork(const QString& path, const QString& password)
    : db_(jet::Database::open(path, password)), catalog_(db_), transaction_(db_) {}

bool StepWork::hasTable(const QString& table) const { return catalog_.hasTable(table); }

bool StepWork::exists(const QString& jetSql) {
    jet::Query q = db_.query(jetSql);
    return q.next();
}

void StepWork::ensureColumns(const QString& table, const QList<jet::ColumnDef>& columns) {
    // Read once, before any change; each name should therefore appear only once in the list, or a
    // missing column would be added twice.
    const jet::TableDef current = catalog_.table(table);
    QList<jet::ColumnDef> missing;
    for (const jet::ColumnDef& c : columns) {
        const jet::ColumnDef* existing = current.column(c.name);
        if (!existing) {
            missing.append(c);
        } else if (*existing != c) {
            catalog_.alterColumn(current.name, c);
        }
    }
    if (!missing.isEmpty()) catalog_.addColumns(current.name, missing);
}

void StepWork::fillNull(const QString& table, const QString& column, const QString& value) {
    // The value goes into the statement as it stands, so text needs its own quotes.
    db_.execute(u"UPDATE "_qs + table + u" SET "_qs + table + u'.' + column + u" = "_qs + value +
                u" WHERE ((("_qs + table + u'.' + column + u") Is Null));"_qs);
}

void StepWork::commitFileVersion(double version) {
    const QString v = fileVersionText(version);
    // A count of 0 means the table has no row yet, so one is inserted.
    if (db_.execute(u"UPDATE カイモ SET カイモ.対応バージョン = "_qs + v + u';') == 0)
        db_.execute(u"INSERT INTO カイモ ( 対応バージョン ) VALUES ( "_qs + v + u" );"_qs);
    commit();
}

void StepWork::commit() { transaction_.commit(); }

jet::ColumnDef textColumn(const QString& name, int size, const QString& defaultValue) {
    return {.name = name,
            .type = jet::JetType(jet::JetType::Base::Text, size),
            .allowZeroLength = true,
            .defaultValue = defaultValue};
}

jet::ColumnDef numberColumn(const QString& name, jet::JetType::Base base, const QString& defaultValue) {
    return {.name = name, .type = jet::JetType(base), .defaultValue = defaultValue};
}

QString runStep(const QString& procedureName, const std::function<void()>& body) {
    try {
        body();
        return {};
    } catch (const StepFailure& failure) {
        return failure.text;
    } catch (...) {
        const vb::Error e = vb::currentError();
        return vb::errorLine(procedureName, e.number(), e.description());
    }
}

void runPart(const QString& stepName, const QString& partName, const std::function<void()>& body) {
    try {
        body();
    } catch (const StepFailure&) {
        // Passed on untouched: the handler below would wrap the finished chain a second time.
        throw;
    } catch (...) {
        const vb::Error e = vb::currentError();
        throw StepFailure{chainError(vb::errorLine(partName + u' ', e.number(), e.description()), stepName,
                                     -1, partName + u" Err"_qs)};
    }
}

}  // namespace version
