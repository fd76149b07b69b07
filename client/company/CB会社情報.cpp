/*
 * Moves the company row between the database, a proxy's recordset and the form's controls, and
 * fills the form's operator data from T_社員 through a second proxy. Every step reports through a
 * string: empty means success, and the first non-empty result ends the method. The path and the
 * form have to be set before a display call, and a load has to come before a save, because saving
 * edits the recordset that the load left in the company proxy. One display object serves both
 * tables, so each display method hands it the form and its own recordset before showing.
 */
#include "client/company/CB会社情報.h"

#include "Proxy/CProxy.h"
#include "Proxy/display/CDisplay.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// Compared for exact equality with the load result in sf会社情報表示, so it must match the proxy's text
// to the letter; otherwise an empty table would be reported as a failed load.
const QString kEmpty = QStringLiteral("Recordset is Empty");
const QString kRowSql = QStringLiteral("SELECT * FROM T_会社情報");

// The bounds 0 to -1 give an array of no elements (-1 - 0 + 1 = 0), which passes "nothing extra"
// as a real array rather than a missing argument.
vb::Variant noExtras() { return vb::Variant(vb::Array({{0, -1}})); }

// Puts the callee's text first and this level's entry after the bar, so a nested failure reads
// from the innermost cause outwards.
QString chain(const QString& callee, const QString& procedure, int step, const QString& text) {
    return callee + QStringLiteral(" | ") + dfSemCreate(procedure, step, text, QString());
}

// The table holds one row and has no key: the row is written through a recordset over the table
// (its first row updated, or the row added when there is none), in one update.
QString writeRow(ado::Recordset& source) {
    return vb::trap(QStringLiteral("writeRow "), [&] {
        std::shared_ptr<ado::Connection> connection;
        const QString opened = sfGetConnect(connection, gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        if (!opened.isEmpty()) return opened;
        auto target = std::make_shared<ado::Recordset>();
        // A keyset cursor with optimistic locking makes the recordset writable; ADO's defaults,
        // forward-only and read-only, would refuse the addNew and update below.
        const QString read = sfOpenRecordsetBySQL(connection, vb::Variant(target), ado::adLockOptimistic,
                                                  ado::adOpenKeyset, kRowSql);
        if (!read.isEmpty()) return read;
        if (target->recordCount() == 0) target->addNew();
        // Columns are matched by name, not position, so their order may differ between the two
        // recordsets, and a source field that the table lacks is skipped.
        for (int i = 0; i < source.fields().count(); ++i) {
            const QString field = source.fields().item(i).name();
            if (target->fields().indexOf(field) >= 0) target->setValue(field, source.value(i));
        }
        target->update();
        target->close();
        connection->close();
        return QString();
    });
}

}  // namespace

// Two proxies keep the recordsets apart, so loading the operators does not replace the company row
// that a later save needs.
CB会社情報::CB会社情報()
    : company_(std::make_shared<CProxy>()),
      operators_(std::make_shared<CProxy>()),
      display_(std::make_unique<CDisplay>()) {
    company_->setBrelmarPassword(gDBPassword);
    operators_->setBrelmarPassword(gDBPassword);
}

CB会社情報::~CB会社情報() = default;

// Hands out the same recordset that sfDatasetSave edits, not a copy, so a change made through it
// can end up in the table.
std::shared_ptr<ado::Recordset> CB会社情報::row() const { return company_->rstHeader(); }

// The path reaches only the two proxies. writeRow opens gDataBase.M_MDB_Dir_Kaimo instead, so both
// must name the same database for a save to land where the load read. If the second proxy fails,
// the first has already been given the new path.
QString CB会社情報::sfSetDBPath(int16_t mdbOrSql, const QString& path) {
    if (!company_->sfSetDBPath(mdbOrSql, path).isEmpty())
        return dfSemCreate(QStringLiteral("sfSetDBPath "), -1,
                           QStringLiteral("Proxy会社情報.sfSetDBPath Err"), {});
    if (!operators_->sfSetDBPath(mdbOrSql, path).isEmpty())
        return dfSemCreate(QStringLiteral("sfSetDBPath "), -1, QStringLiteral("Proxy認証者.sfSetDBPath Err"),
                           {});
    return {};
}

// The pointer is kept without ownership and used by every later display, save and undo, so the
// form must outlive those calls.
QString CB会社情報::sfSetTargetForm(forms::Form* form) {
    form_ = form;
    if (!company_->sfSetTargetForm(formReference(form)).isEmpty() ||
        !operators_->sfSetTargetForm(formReference(form)).isEmpty())
        return dfSemCreate(QStringLiteral("sfSetTargetForm "), -1,
                           QStringLiteral("Proxy.sfSetTargetForm Err"), {});
    return {};
}

// The operators are loaded as a sub recordset with a null header, which is why the display gets
// rstSub(0) here and not rstHeader. The negative step number in an error tells which of the five
// calls failed.
QString CB会社情報::sf認証者表示() {
    const QString name = QStringLiteral("sf認証者表示 ");
    return vb::trap(name, [&]() -> QString {
        vb::Variant sql = QStringLiteral("SELECT * FROM T_社員");
        operators_->sfSetType(enumAll);
        int16_t no = 0;
        QString r = operators_->sfDataSetCriate(vb::Variant::null(), sql, no, noExtras());
        if (!r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
        r = operators_->sfDataSetLoad(vb::Variant::null(), sql, vb::Variant::missing(), 0);
        if (!r.isEmpty()) return chain(r, name, -2, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        r = display_->sfSetForm(formReference(form_));
        if (!r.isEmpty()) return chain(r, name, -3, QStringLiteral("Display.sfSetFormの呼び出しでエラー"));
        r = display_->sfSetrstSub(vb::Variant(operators_->rstSub(0)));
        if (!r.isEmpty()) return chain(r, name, -4, QStringLiteral("Display.sfSetrstSubの呼び出しでエラー"));
        r = display_->sfDatasetShow(QStringLiteral("T_社員"));
        if (!r.isEmpty())
            return chain(r, name, -5, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
        return QString();
    });
}

QString CB会社情報::sf会社情報表示() {
    const QString name = QStringLiteral("sf会社情報表示 ");
    return vb::trap(name, [&]() -> QString {
        company_->sfSetType(enumOne);
        int16_t no = 0;
        QString r = company_->sfDataSetCriate(kRowSql, QString(), no, noExtras());
        if (!r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy会社情報.sfDataSetCriateの呼び出しでエラー"));
        vb::Variant none = QString();
        r = company_->sfDataSetLoad(kRowSql, none, vb::Variant::missing(), 0);
        // Has to precede the general test: the text is returned unwrapped so the caller can tell
        // an empty table from a failure, and the controls are left as they are.
        if (r == kEmpty) return r;
        if (!r.isEmpty())
            return chain(r, name, -2, QStringLiteral("Proxy会社情報.sfDataSetLoadの呼び出しでエラー"));
        r = display_->sfSetForm(formReference(form_));
        if (!r.isEmpty()) return chain(r, name, -3, QStringLiteral("Display.sfSetFormの呼び出しでエラー"));
        r = display_->sfSetrstHeader(vb::Variant(company_->rstHeader()));
        if (!r.isEmpty())
            return chain(r, name, -4, QStringLiteral("Display.sfSetrstHeaderの呼び出しでエラー"));
        r = display_->sfDatasetShow(QStringLiteral("T_会社情報"));
        if (!r.isEmpty())
            return chain(r, name, -5, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
        return QString();
    });
}

// Data goes from the controls into the loaded recordset, from there into the table, and last into
// the registry. newRow is written only when a row is added, so the caller should pass 0; a
// leftover -1 would make an existing row look new.
QString CB会社情報::sfDatasetSave(int16_t& newRow, const QString* payablesPassword) {
    const QString name = QStringLiteral("sfDatasetSave ");
    return vb::trap(name, [&]() -> QString {
        std::shared_ptr<ado::Recordset> rst = company_->rstHeader();
        if (rst->recordCount() == 0) {
            rst->addNew();
            newRow = -1;
        } else {
            rst->moveFirst();
        }
        QString r = company_->sfSetDataToFieldFromControl(formReference(form_), QStringLiteral("T_会社情報"),
                                                          vb::Variant(rst), display_.get());
        if (!r.isEmpty())
            return chain(r, name, -2,
                         QStringLiteral("Proxy会社情報.sfSetDataToFieldFromControlの呼び出しでエラー"));
        // Comes after the controls are copied, so the given password wins over anything they put
        // in that field, and before the update so that it is part of the same edit.
        if (payablesPassword) rst->setValue(QStringLiteral("取引先MDBパスワード"), *payablesPassword);
        // With no edit pending there is nothing to commit, but writeRow still runs and writes the
        // row's current values.
        if (rst->editMode() != ado::adEditNone) rst->update();
        r = writeRow(*rst);
        // The step records which case failed: -5 for an added row, -6 for an existing one.
        if (!r.isEmpty())
            return chain(r, name, newRow == -1 ? -5 : -6,
                         QStringLiteral("Proxy会社情報.sfDatasetSaveの呼び出しでエラー"));
        // Without a local connection the registry is skipped and the save still counts as
        // successful.
        if (!gLocalConnection) return QString();
        // The date is written year first between # signs, the Access date literal, so 1 April 2024
        // becomes #2024/04/01# and day and month cannot be swapped. The company row is already
        // stored by now; a failure from here on does not undo it.
        const QString mirror =
            QStringLiteral("UPDATE T_Brelmar_KaimoDataBase SET T_Brelmar_KaimoDataBase.会社名 = ") +
            dfSQLValue(rst->value(QStringLiteral("会社名"))) +
            QStringLiteral(", T_Brelmar_KaimoDataBase.会計期間開始日 = #") +
            vb::Format(rst->value(QStringLiteral("会計期間開始日")), QStringLiteral("yyyy/mm/dd")) +
            QStringLiteral("#, T_Brelmar_KaimoDataBase.決算期 =") +
            QString::number(vb::CLng(rst->value(QStringLiteral("決算期")))) +
            QStringLiteral(" WHERE (((T_Brelmar_KaimoDataBase.DataBaseNo)=") +
            QString::number(gDataBase.DataBaseNo) + QStringLiteral("));");
        // Caught here rather than left to the surrounding trap, so the error carries the number
        // and description of the failed statement and its own step, -10.
        try {
            gLocalConnection->execute(mirror);
        } catch (const vb::Error& e) {
            return chain(vb::errorLine(QStringLiteral("sfCnExecute"), e.number(), e.description()),
                         QStringLiteral("sfDatasetSave"), -10,
                         QStringLiteral("sfCnExecute の呼び出しでエラー"));
        }
        return QString();
    });
}

// Refills the company recordset through sfDataSetFrom一次, passing no SQL, and shows it again; the
// operators are not touched. Step -2 is left out so that -3 to -5 mean the same display calls as
// in sf会社情報表示.
QString CB会社情報::sfDatasetUndo() {
    const QString name = QStringLiteral("sfDatasetUndo ");
    return vb::trap(name, [&]() -> QString {
        company_->sfSetType(enumOne);
        QString r = company_->sfDataSetFrom一次(vb::Variant::missing(), vb::Variant::missing(), 0);
        if (!r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy会社情報.sfDataSetLoadの呼び出しでエラー"));
        r = display_->sfSetForm(formReference(form_));
        if (!r.isEmpty()) return chain(r, name, -3, QStringLiteral("Display.sfSetFormの呼び出しでエラー"));
        r = display_->sfSetrstHeader(vb::Variant(company_->rstHeader()));
        if (!r.isEmpty())
            return chain(r, name, -4, QStringLiteral("Display.sfSetrstHeaderの呼び出しでエラー"));
        r = display_->sfDatasetShow(QStringLiteral("T_会社情報"));
        if (!r.isEmpty())
            return chain(r, name, -5, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
        return QString();
    });
}
