/*
 * Reads the layout version of a company's payables file and brings an older file to version 5.
 * sfSet名簿FileVersion reads the version, keeps a copy, runs sfソリマ作成 when no version could be read,
 * and then runs sf名簿Version適合. They share g名簿FileVersion, which decides whether step 5 still has
 * to run. An empty result string means success, and a non-empty one stops the sequence and goes
 * back to the caller.
 */
#include "client/version/M名簿Version.h"

#include <optional>

#include "client/version/DataFileCopy.h"
#include "client/version/StepWork.h"
#include "client/version/VersionNumber.h"
#include "common/M安全なプロシージャ_Notice.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/jet/Catalog.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

double g名簿FileVersion = 1;

namespace {

const QString kTable = u"ソリマ"_qs;
const QString kColumn = u"バージョン"_qs;

QString payablesPath(const version::IOpenCompany& company) { return vb::trimBlanks(company.payablesPath()); }

// The stored version; nullopt when the table, its column or its row is missing or the value is Null.
std::optional<double> storedVersion(const version::IOpenCompany& company) {
    jet::Database db = jet::Database::open(payablesPath(company), company.password());
    jet::Catalog catalog(db);
    // Tested before the query because the query names the column; without this test a file lacking
    // it would end in an error instead of counting as unversioned.
    if (!catalog.hasColumn(kTable, kColumn)) return std::nullopt;
    jet::Query q = db.query(u"SELECT ソリマ.バージョン FROM ソリマ;"_qs);
    if (!q.next() || q.value(0).isNull()) return std::nullopt;
    return vb::CDbl(q.value(0));
}

}  // namespace

QString sfSet名簿FileVersion(version::IOpenCompany& company) {
    const QString name = u"sfSet名簿FileVersion "_qs;
    if (payablesPath(company).isEmpty()) return {};
    // Drops the value left by the company loaded before; it stays 1 when the file has no stored
    // version.
    g名簿FileVersion = 1;
    std::optional<double> stored;
    const QString read = vb::trap(name, [&] {
        stored = storedVersion(company);
        return QString();
    });
    if (!read.isEmpty()) return read;
    // Compares the raw number, because normalized名簿Version stops at 5: a stored 6 would come back
    // as 5 and pass for current.
    if (stored && *stored > version::kPayablesLayout)
        return dfSemCreate(name, -3, version::unsupported名簿Text(vb::CStr(*stored)), QString());
    // Rounds to a whole version: 1.9 gives 1, 1.95 gives 2 and 4.95 gives 5.
    if (stored) g名簿FileVersion = version::normalized名簿Version(*stored);
    if (stored && g名簿FileVersion >= version::kPayablesLayout) return {};

    QString copy;
    // Runs before the first write, so a failed copy leaves the file as it was.
    const QString kept = version::sfKeepCopyBeside(payablesPath(company), company.password(),
                                                   QString::number(g名簿FileVersion), copy);
    if (!kept.isEmpty()) return chainError(kept, name, -4, u"適合前の控えの作成でエラー"_qs);
    // Step 5 only updates the version row, so the row must exist first. This commits separately:
    // if step 5 then fails, the next load reads 1 and tries again.
    QString failed = stored ? QString() : sfソリマ作成(company);
    if (failed.isEmpty()) failed = sf名簿Version適合(company);
    if (failed.isEmpty()) return {};
    showToolkitMessage(u"名簿バージョン適合ミス"_qs);
    return failed + u" | "_qs + version::copyNoticeLine(name, copy);
}

QString sfソリマ作成(version::IOpenCompany& company) {
    return version::runStep(u"sfソリマ作成 "_qs, [&] {
        version::StepWork work(payablesPath(company), company.password());
        if (!work.hasTable(kTable)) work.catalog().createTable({kTable, {}, {}});
        work.ensureColumns(kTable, {version::numberColumn(kColumn, jet::JetType::Base::Long, u"0"_qs)});
        if (!work.exists(u"SELECT ソリマ.バージョン FROM ソリマ;"_qs))
            work.db().execute(u"INSERT INTO ソリマ ( バージョン ) SELECT 1 AS 式1;"_qs);
        // An existing row can hold Null, which the insert above does not touch.
        work.db().execute(u"UPDATE ソリマ SET ソリマ.バージョン = 1;"_qs);
        work.commit();
        g名簿FileVersion = 1;
    });
}

QString sf名簿Version適合(version::IOpenCompany& company) {
    if (g名簿FileVersion >= version::kPayablesLayout) return {};
    const QString failed = sf名簿Version適合_V5(company);
    if (failed.isEmpty()) return {};
    return chainError(failed, u"sf名簿Version適合"_qs, -1, u"sf名簿Version適合_V5 Err"_qs);
}

QString sf名簿Version適合_V5(version::IOpenCompany& company) {
    return version::runStep(u"sf名簿Version適合_V5 "_qs, [&] {
        version::StepWork work(payablesPath(company), company.password());
        work.ensureColumns(u"T_名簿"_qs,
                           {version::numberColumn(u"手数料持ち額"_qs, jet::JetType::Base::Long, u"0"_qs)});
        work.fillNull(u"T_名簿"_qs, u"手数料持ち額"_qs, u"0"_qs);
        // Shares the transaction with the new column, so the file cannot read 5 without it.
        work.db().execute(u"UPDATE ソリマ SET ソリマ.バージョン = 5;"_qs);
        work.commit();
        // Set after the commit, so a failed step leaves the old version here.
        g名簿FileVersion = 5;
    });
}
