/*
 * Changes the report runtime's current printer by two routes. For a document, sfGetFrontEndプリンタ設定
 * records the current setup and reads the stored one, sfSetプリンタ applies it and sfReSetプリンタ設定 goes
 * back, so one プリンタ設定DataType has to pass through them in that order. For the program as a whole,
 * sfCommonDialogプリンタ設定 fills gプリンタ名 and its companions and sfプリンタ設定保存 applies them. The current
 * printer is shared by both routes, and a change lasts until the next one.
 */
#include "client/context/ui/Mプリンタ.h"

#include <algorithm>

#include "client/context/ProgramGlobals.h"
#include "client/context/ui/PrinterCatalog.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/CommonDialogs.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/report/CurrentPrinter.h"
#include "runtime/report/PdfOutput.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

QString g既定プリンタ名;
int16_t g既定サイズ = 0;
int16_t g既定印刷の向き = 0;
int16_t g既定給紙方法 = 0;
QString gプリンタ名;
int16_t g印刷サイズ = 0;
int16_t g印刷の向き = 0;
int16_t g給紙方法 = 0;

namespace {

const QString kNoDocumentPrinter = QStringLiteral("プリンタ名がありません in 新プリンタ設定");

// Used for both reading and saving, so both find the row by the same quoted document name.
QString rowQuery(const QString& 文書名) {
    return QStringLiteral("SELECT T_印刷の設定.* From T_印刷の設定 WHERE (((T_印刷の設定.文書名)=") +
           dfSQLValue(文書名) + QStringLiteral("));");
}

bool offers(const QList<PrinterChoice>& choices, int16_t code) {
    return std::any_of(choices.begin(), choices.end(),
                       [code](const PrinterChoice& c) { return c.code == code; });
}

// The code the printer takes: the wanted one when it offers it, else the one it had, else its first.
int16_t takenCode(const QList<PrinterChoice>& choices, int16_t wanted, int16_t had) {
    // With an empty list there is nothing to check against, so the wanted code passes unchanged.
    // With the codes 1, 8 and 9 on offer, wanted 9 gives 9; wanted 5 gives 8 if the printer had 8,
    // and 1 if it had 7.
    if (choices.isEmpty() || offers(choices, wanted)) return wanted;
    return offers(choices, had) ? had : choices.first().code;
}

// The printer that takes a document's settings: the named one when there is one of that name, else
// the program's PDF output; `notice` tells the operator of the replacement.
QString availablePrinter(const QString& name, bool notice) {
    // The name has to match exactly; one that differs only in case counts as missing.
    if (printerCatalog().printerNames().contains(name)) return name;
    if (notice) forms::msgBox(report::missingPrinterNotice(name), forms::mb::OKOnly | forms::mb::Information);
    return report::kPdfPrinter;
}

void setFlagsAgainst(プリンタ設定DataType& s, const QString& name, int16_t size, int16_t orientation,
                     int16_t bin) {
    const report::PrinterSetup current = report::currentPrinter();
    s.プリンタ変更 = s.サイズ変更 = s.印刷の向き変更 = s.給紙方法変更 = false;
    // Paper and bin codes are checked per printer, so another printer marks all four settings,
    // even where the codes are equal. With the same printer only the settings that differ are
    // marked below.
    if (name != current.プリンタ名) s.プリンタ変更 = s.サイズ変更 = s.印刷の向き変更 = s.給紙方法変更 = true;
    if (current.サイズ != size) s.サイズ変更 = true;
    if (current.印刷の向き != orientation) s.印刷の向き変更 = true;
    if (current.給紙方法 != bin) s.給紙方法変更 = true;
}

void clearFlags(プリンタ設定DataType& s) {
    s.プリンタ変更 = s.サイズ変更 = s.印刷の向き変更 = s.給紙方法変更 = false;
}

// Fills the list with the choices; False (after "エラー発生") when the printer offers none.
bool fillChoices(forms::Control* list, const QList<PrinterChoice>& choices) {
    // Cleared before the check, so a printer without choices leaves an empty list and not the
    // entries of the printer shown before.
    list->callMember(QStringLiteral("Clear"));
    if (choices.isEmpty()) {
        forms::msgBox(QStringLiteral("エラー発生"), forms::mb::OKOnly);
        return false;
    }
    for (const PrinterChoice& choice : choices) dfAddListItemUnique(list, choice.name, choice.code);
    return true;
}

QString deviceOf(const vb::Variant& device) {
    // Only an omitted argument stands for the current printer; a given name is used as it is.
    return device.isMissing() ? report::currentPrinter().プリンタ名 : vb::CStr(device);
}

// Runs a change of the current printer for the globals mechanism; failures are shown.
template <class Change>
bool changeCurrent(Change&& change) {
    try {
        // The change works on a copy that is set back only after it has run, so an error inside it
        // leaves the current printer as it was.
        report::PrinterSetup current = report::currentPrinter();
        change(current);
        report::setCurrentPrinter(current);
        return true;
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
        return false;
    }
}

}  // namespace

QString sfGetFrontEndプリンタ設定(const QString& 文書名, プリンタ設定DataType& s) {
    return vb::trap(QStringLiteral("sfGetFrontEndプリンタ設定 "), [&]() -> QString {
        const report::PrinterSetup current = report::currentPrinter();
        // Recorded before the database is read, so the setup to go back to is known even when the
        // query fails.
        s.現在のプリンタ名 = current.プリンタ名;
        s.現在のサイズ = current.サイズ;
        s.現在の印刷の向き = current.印刷の向き;
        s.現在の給紙方法 = current.給紙方法;
        auto rst = std::make_shared<ado::Recordset>();
        const QString opened = sfOpenRecordsetBySQL(gLocalConnection, rst, ado::adLockReadOnly,
                                                    ado::adOpenForwardOnly, rowQuery(文書名));
        if (!opened.isEmpty()) return opened;
        const report::PrinterSetup defaults;
        // Without a stored row the printer name stays empty and the numbers take the PrinterSetup
        // defaults. sfSetプリンタ then stops at the empty name with kNoPrinterText.
        const bool stored = !dfIsEmptyRst(rst);
        const auto read = [&](const char16_t* column, int16_t fallback) {
            return stored ? vb::CInt(rst->value(QString::fromUtf16(column))) : fallback;
        };
        s.プリンタ名 = stored ? vb::CStr(rst->value(QStringLiteral("プリンタ名"))) : QString();
        s.サイズ = read(u"サイズ", defaults.サイズ);
        s.印刷の向き = read(u"印刷の向き", defaults.印刷の向き);
        s.給紙方法 = read(u"給紙方法", defaults.給紙方法);
        s.Leftマージン = read(u"Leftマージン", defaults.Leftマージン);
        s.Topマージン = read(u"Topマージン", defaults.Topマージン);
        s.Bottomマージン = read(u"Bottomマージン", defaults.Bottomマージン);
        s.Rightマージン = read(u"Rightマージン", defaults.Rightマージン);
        rst->close();
        return {};
    });
}

QString sfSetプリンタ(プリンタ設定DataType& s) {
    return vb::trap(QStringLiteral("sfSetプリンタ "), [&]() -> QString {
        // Cleared before the early return, so a document without a printer leaves no flag from an
        // earlier call.
        clearFlags(s);
        if (s.プリンタ名.isEmpty()) return report::kNoPrinterText;
        // Marks only what differs from the current printer; when nothing does, sf新プリンタ設定 returns
        // without touching it.
        setFlagsAgainst(s, s.プリンタ名, s.サイズ, s.印刷の向き, s.給紙方法);
        const QString applied = sf新プリンタ設定(s, true);
        if (!applied.isEmpty())
            return applied + QStringLiteral(" | ") +
                   QStringLiteral("sf新プリンタ設定 の呼び出しでエラー in sfSetプリンタ");
        // Read again because the PDF output or other codes may have been taken instead of the
        // wanted ones. The caller gets back in s what is really in force.
        report::PrinterSetup current = report::currentPrinter();
        s.プリンタ名 = current.プリンタ名;
        // sf新プリンタ設定 does not handle margins, so they are set in a second step once the printer is
        // settled.
        current.Topマージン = s.Topマージン;
        current.Leftマージン = s.Leftマージン;
        current.Bottomマージン = s.Bottomマージン;
        current.Rightマージン = s.Rightマージン;
        report::setCurrentPrinter(current);
        s.サイズ = current.サイズ;
        s.印刷の向き = current.印刷の向き;
        s.給紙方法 = current.給紙方法;
        return {};
    });
}

QString sfReSetプリンタ設定(プリンタ設定DataType& s) {
    return vb::trap(QStringLiteral("sfReSetプリンタ設定 "), [&]() -> QString {
        clearFlags(s);
        // An empty name means that no setup was recorded in s, so there is nothing to go back to
        // and the result is success.
        if (s.現在のプリンタ名.isEmpty()) return {};
        setFlagsAgainst(s, s.現在のプリンタ名, s.現在のサイズ, s.現在の印刷の向き, s.現在の給紙方法);
        // False selects the recorded 現在 members as the source and also suppresses the notice, so a
        // recorded printer that has since gone is replaced by the PDF output silently.
        return sf新プリンタ設定(s, false);
    });
}

QString sfSetFrontEndプリンタ設定(const QString& 文書名, const プリンタ設定DataType& s) {
    return vb::trap(QStringLiteral("sfSetFrontEndプリンタ設定 "), [&]() -> QString {
        auto rst = std::make_shared<ado::Recordset>();
        const QString opened = sfOpenRecordsetBySQL(gLocalConnection, rst, ado::adLockReadOnly,
                                                    ado::adOpenForwardOnly, rowQuery(文書名));
        if (!opened.isEmpty()) return opened;
        // Whether a row exists decides between UPDATE and INSERT. The recordset is closed before
        // the statement runs on the same connection.
        const bool stored = !dfIsEmptyRst(rst);
        rst->close();
        const auto n = [](int16_t v) { return QString::number(v); };
        // The two texts are quoted by dfSQLValue; the other values are 16-bit integers written as
        // digits. The INSERT pairs values with columns by position, not by the 式 aliases, so a
        // change to one list needs the same change in the other.
        const QString sql =
            stored ? QStringLiteral("UPDATE T_印刷の設定 SET T_印刷の設定.プリンタ名 = ") +
                         dfSQLValue(s.プリンタ名) + QStringLiteral(", T_印刷の設定.サイズ = ") + n(s.サイズ) +
                         QStringLiteral(", T_印刷の設定.印刷の向き = ") + n(s.印刷の向き) +
                         QStringLiteral(", T_印刷の設定.給紙方法 = ") + n(s.給紙方法) +
                         QStringLiteral(", Leftマージン = ") + n(s.Leftマージン) +
                         QStringLiteral(", Topマージン = ") + n(s.Topマージン) +
                         QStringLiteral(", Bottomマージン = ") + n(s.Bottomマージン) +
                         QStringLiteral(", Rightマージン = ") + n(s.Rightマージン) +
                         QStringLiteral(" WHERE (((T_印刷の設定.文書名)=") + dfSQLValue(文書名) +
                         QStringLiteral("));")
                   : QStringLiteral(
                         "INSERT INTO T_印刷の設定 ( 文書名, サイズ, 給紙方法, 印刷の向き, プリンタ名, "
                         "Topマージン, "
                         "Leftマージン, Bottomマージン, Rightマージン ) SELECT ") +
                         dfSQLValue(文書名) + QStringLiteral(" AS 式2, ") + n(s.サイズ) +
                         QStringLiteral(" AS 式1, ") + n(s.給紙方法) + QStringLiteral(" AS 式4, ") +
                         n(s.印刷の向き) + QStringLiteral(" AS 式5, ") + dfSQLValue(s.プリンタ名) +
                         QStringLiteral(" AS 式3, ") + n(s.Topマージン) + QStringLiteral(" AS 式6, ") +
                         n(s.Leftマージン) + QStringLiteral(" AS 式7, ") + n(s.Bottomマージン) +
                         QStringLiteral(" AS 式8, ") + n(s.Rightマージン) + QStringLiteral(" AS 式9;");
        gLocalConnection->execute(sql);
        return {};
    });
}

QString sf新プリンタ設定(プリンタ設定DataType& s, bool 文書の設定を使う) {
    return vb::trap(QStringLiteral("sf新プリンタ設定 "), [&]() -> QString {
        // The flags decide what is done, so the caller has to set them first, as sfSetプリンタ and
        // sfReSetプリンタ設定 do through setFlagsAgainst. With none set the call succeeds and changes
        // nothing.
        if (!s.プリンタ変更 && !s.サイズ変更 && !s.印刷の向き変更 && !s.給紙方法変更) return {};
        const QString name = 文書の設定を使う ? s.プリンタ名 : s.現在のプリンタ名;
        if (name.isEmpty()) return kNoDocumentPrinter;
        const int16_t size = 文書の設定を使う ? s.サイズ : s.現在のサイズ;
        const int16_t orientation = 文書の設定を使う ? s.印刷の向き : s.現在の印刷の向き;
        const int16_t bin = 文書の設定を使う ? s.給紙方法 : s.現在の給紙方法;
        report::PrinterSetup current = report::currentPrinter();
        // The printer is settled before size and bin, because their codes are looked up for the
        // printer really taken, which may be the PDF output and not the one named.
        if (s.プリンタ変更) current.プリンタ名 = availablePrinter(name, 文書の設定を使う);
        if (s.サイズ変更)
            current.サイズ = takenCode(printerCatalog().papers(current.プリンタ名), size, current.サイズ);
        if (s.給紙方法変更)
            current.給紙方法 = takenCode(printerCatalog().bins(current.プリンタ名), bin, current.給紙方法);
        // Only 2 is kept; 0 or any other value becomes 1.
        if (s.印刷の向き変更) current.印刷の向き = orientation == 2 ? 2 : 1;
        // All changes go in with one call, so an error in a lookup above leaves the current
        // printer untouched.
        report::setCurrentPrinter(current);
        return {};
    });
}

bool sf用紙サイズリスト(forms::Control* list, const vb::Variant& device) {
    try {
        // False comes from an empty list as well as from an error, and in both cases a message has
        // already been shown.
        return fillChoices(list, printerCatalog().papers(deviceOf(device)));
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
        return false;
    }
}

void sf給紙方法リスト(forms::Control* list, const vb::Variant& device) {
    try {
        // The result is dropped, since fillChoices has already told the operator about an empty
        // list.
        fillChoices(list, printerCatalog().bins(deviceOf(device)));
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

void sfプリンタ設定保存() {
    // The defaults have to be remembered before the first change, or the changed printer would be
    // kept as the default. The printer then comes before size and bin, which are checked against
    // the current one. The results are ignored, so a step that fails does not stop the later ones.
    sf既定プリンタ記憶();
    sf既定プリンタ変更(gプリンタ名);
    sf用紙サイズ変更(g印刷サイズ);
    sf印刷の向き変更(g印刷の向き);
    sf給紙方法変更(g給紙方法);
    sf既定プリンタ変更(gプリンタ名);
}

void sf既定プリンタ記憶() {
    // A name already held means that the defaults were taken earlier; taking them again after a
    // change would lose the original setup.
    if (!g既定プリンタ名.isEmpty()) return;
    const report::PrinterSetup current = report::currentPrinter();
    g既定プリンタ名 = current.プリンタ名;
    g既定サイズ = current.サイズ;
    g既定印刷の向き = current.印刷の向き;
    g既定給紙方法 = current.給紙方法;
}

bool sf既定プリンタ変更(const QString& printerName) {
    QString name = printerName;
    // An empty name goes back to the remembered default and writes it to gプリンタ名 too. This relies
    // on sf既定プリンタ記憶 having run before.
    if (name.isEmpty()) {
        name = g既定プリンタ名;
        gプリンタ名 = g既定プリンタ名;
    }
    // A printer the system does not have is passed over without a word.
    if (!printerCatalog().printerNames().contains(name)) return false;
    return changeCurrent([&](report::PrinterSetup& current) { current.プリンタ名 = name; });
}

bool sf用紙サイズ変更(int16_t value) {
    return changeCurrent([&](report::PrinterSetup& current) {
        // The size is checked against the printer current at this moment, so a change of printer
        // has to come before this call.
        current.サイズ = takenCode(printerCatalog().papers(current.プリンタ名), value, current.サイズ);
    });
}

bool sf印刷の向き変更(int16_t value) {
    // As in sf新プリンタ設定, a value other than 2 becomes 1.
    return changeCurrent([&](report::PrinterSetup& current) { current.印刷の向き = value == 2 ? 2 : 1; });
}

bool sf給紙方法変更(int16_t value) {
    return changeCurrent([&](report::PrinterSetup& current) {
        // If the printer does not offer the wanted bin, the current bin stays when it is on offer,
        // otherwise the first in the list is taken.
        current.給紙方法 = takenCode(printerCatalog().bins(current.プリンタ名), value, current.給紙方法);
    });
}

QString sfCommonDialogプリンタ設定() {
    forms::PrintSetup setup;
    // The dialog starts from the program's own choice if there is one, otherwise from the current
    // printer.
    if (gプリンタ名.isEmpty()) {
        const report::PrinterSetup current = report::currentPrinter();
        setup = {current.プリンタ名, current.サイズ, current.印刷の向き, current.給紙方法};
    } else {
        setup = {gプリンタ名, g印刷サイズ, g印刷の向き, g給紙方法};
    }
    // When the dialog returns False the four globals keep their values. The result is empty in
    // either case, so it does not tell the caller whether a choice was made.
    if (!forms::choosePrintSetup(setup)) return {};
    // Only the globals change here; the current printer follows when sfプリンタ設定保存 applies them.
    gプリンタ名 = setup.printerName;
    g印刷サイズ = setup.paperSize;
    g印刷の向き = setup.orientation;
    g給紙方法 = setup.paperBin;
    return {};
}
