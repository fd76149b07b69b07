/*
 * Holds three small steps of the company-file adaptation. Each opens a StepWork, makes its change,
 * commits it together with the version and only then sets FileVersion, so a failure leaves both at
 * the old version.
 */
#include "client/version/StepWork.h"
#include "client/version/Steps.h"
#include "runtime/jet/JetError.h"

using version::StepWork;

// The update has no condition, so each line moves, for example from 31 to 41.
QString sfVersion適合_V0104(version::IOpenCompany& company) {
    return version::runStep(u"sfVersion適合_V0104 "_qs, [&] {
        StepWork work(company.companyPath(), company.password());
        // Leaves the body without a commit, so the result is empty, as on success, although
        // FileVersion has not moved.
        if (!work.exists(u"SELECT T_決算利益処分.* From T_決算利益処分;"_qs)) return;
        // The shift and the version share the transaction: the lines never move twice.
        work.db().execute(
            u"UPDATE T_決算利益処分 SET T_決算利益処分.小科目分類 = [小科目分類]+10, "
            u"T_決算利益処分.科目分類 = [科目分類]+10;"_qs);
        work.commitFileVersion(1.04);
        company.FileVersion() = 1.04;
    });
}

QString sfVersion適合_V0115(version::IOpenCompany& company) {
    return version::runStep(u"sfVersion適合_V0115 "_qs, [&] {
        StepWork work(company.companyPath(), company.password());
        // No Null is filled here, unlike in steps that add number columns.
        work.ensureColumns(u"T_会社情報"_qs, {version::textColumn(u"取引先MDBPath"_qs, 255),
                                              version::textColumn(u"取引先MDBパスワード"_qs, 255),
                                              version::textColumn(u"全銀データPath"_qs, 255)});
        work.commitFileVersion(1.15);
        company.FileVersion() = 1.15;
    });
}

QString sfVersion適合_V0119(version::IOpenCompany& company) {
    return version::runStep(u"sfVersion適合_V0119 "_qs, [&] {
        StepWork work(company.companyPath(), company.password());
        const jet::TableDef table = work.catalog().table(u"T_税区分"_qs);
        const jet::ColumnDef* column = table.column(u"貸借"_qs);
        if (!column) jet::raise(3265, u"テーブル 'T_税区分' にフィールド '貸借' がありません。"_qs);
        if (!column->allowZeroLength) {
            // alterColumn takes a whole definition, so the existing one is copied and a single
            // property changed.
            jet::ColumnDef changed = *column;
            changed.allowZeroLength = true;
            work.catalog().alterColumn(table.name, changed);
        }
        work.commitFileVersion(1.19);
        company.FileVersion() = 1.19;
    });
}
