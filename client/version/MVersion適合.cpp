/*
 * Reads the layout version of the company file and raises the file step by step to the current
 * layout. sfSetUDT_FileVersion has to run first, since sfVersion適合 decides by FileVersion alone
 * and does not read the stored version itself. Both turn runtime errors into result text through
 * vb::trap.
 */
#include "client/version/MVersion適合.h"

#include "client/version/DataFileCopy.h"
#include "client/version/Steps.h"
#include "client/version/VersionNumber.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

struct ScheduledStep {
    double version;
    QString (*run)(version::IOpenCompany&);
    const char16_t* context;
};

// The entries must stay in ascending order, because the driver walks them once from top to bottom.
const ScheduledStep kSchedule[] = {
    {1.03, &sfVersion適合_V0103, u"sfVersion適合_V0103 Err"},
    {1.04, &sfVersion適合_V0104, u"sfVersion適合_V0104 Err"},
    {1.15, &sfVersion適合_V0115, u"sfVersion適合_V0115 Err"},
    {1.19, &sfVersion適合_V0119, u"sfVersion適合_V0119 Err"},
    {1.28, &sfVersion適合_V0128, u"sfVersion適合_V0128 Err"},
    {1.34, &sfVersion適合_V0134, u"sfVersion適合_V0134 Err"},
    {1.35, &sfVersion適合_V0135, u"sfVersion適合_V0135 Err"},
};

}  // namespace

QString sfSetUDT_FileVersion(version::IOpenCompany& company) {
    const QString name = u"sfSetUDT_FileVersion "_qs;
    return vb::trap(name, [&] {
        jet::Database db = jet::Database::open(company.companyPath(), company.password());
        jet::Query q = db.query(u"SELECT カイモ.対応バージョン FROM カイモ;"_qs);
        const vb::Variant stored = q.next() ? q.value(0) : vb::Variant();
        const double value = vb::CDbl(dfNullToZero(stored));
        company.FileVersion() = version::normalizedFileVersion(value);
        // The check uses the normalised value, but the message names the version as stored.
        if (company.FileVersion() > version::kNewestSupported)
            return dfSemCreate(name, -3, version::unsupportedCompanyText(vb::CStr(value)), QString());
        return QString();
    });
}

QString sfVersion適合(version::IOpenCompany& company) {
    const QString name = u"sfVersion適合 "_qs;
    return vb::trap(name, [&] {
        if (company.FileVersion() > version::kNewestSupported)
            return dfSemCreate(name, -2, version::unsupportedCompanyText(vb::CStr(company.FileVersion())),
                               QString());
        QString copy;
        for (const ScheduledStep& step : kSchedule) {
            // FileVersion is read anew for each entry because the steps raise it. A file at 1.15
            // skips the first three entries and starts with 1.19.
            if (!(company.FileVersion() < step.version)) continue;
            // The path is empty only until the first due step, so one copy serves the whole run
            // and shows the file before any change. A file with nothing due gets no copy.
            if (copy.isEmpty()) {
                const QString kept =
                    version::sfKeepCopyBeside(company.companyPath(), company.password(),
                                              version::fileVersionText(company.FileVersion()), copy);
                if (!kept.isEmpty()) return chainError(kept, name, -3, u"適合前の控えの作成でエラー"_qs);
            }
            const QString failed = step.run(company);
            if (!failed.isEmpty())
                return chainError(failed, name, -1, QString::fromUtf16(step.context)) + u" | "_qs +
                       version::copyNoticeLine(name, copy);
        }
        return QString();
    });
}
