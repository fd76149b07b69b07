/*
 * Edits the lines of a journal slip and keeps the values that hang on them: the two side totals,
 * the edit mark in the header table, the cash account and the numbers of the slip templates. Rows
 * are added, removed and moved by the proxy, while field values are written straight to the
 * current row of lines(). Scans over all rows run on a clone, so the user's current line does not
 * move. presetNewLine reads the cash slots that sfGet現金の順番 loads, so that load has to come first
 * for receipt and payment slips. Most methods return an error text, with an empty string for
 * success.
 */
#include "Proxy/IProxy.h"
#include "client/context/C検索データタイプ.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/slips/CB仕訳伝票.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Notice.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// These are field name prefixes, and their order matters: index 0 is debit and 1 is credit, which
// is how 合計計算実行 hands its two sums to the host.
const QString kSides[] = {QStringLiteral("借方"), QStringLiteral("貸方")};

// A Null amount becomes 0 before the conversion, so an unfilled field adds nothing to a sum.
vb::Currency money(const vb::Variant& value) { return vb::CCur(dfNullToZero(value)); }

}  // namespace

// ---- New lines -------------------------------------------------------------------------------

// The presets of a new current line: live, the preset department on both sides (with its ID) and
// the cash account on the cash side of a receipt or payment slip.
void CB仕訳伝票::presetNewLine(bool withDepartmentID) {
    const auto rst = lines();
    rst->setValue(u"削除"_qs, 2);
    // With no preset department (0 or less) the department fields of both sides stay untouched.
    if (m設定部門 > 0) {
        vb::Variant department;
        // The ID is looked up by the department's order number. If it is not wanted or not found,
        // the number and name are still written and only the ID is left out.
        const bool known =
            withDepartmentID && dfGetCollectionItem(gCol部門, QString::number(m設定部門), department);
        for (const QString& side : kSides) {
            rst->setValue(side + QStringLiteral("部門の順番"), m設定部門);
            rst->setValue(side + QStringLiteral("部門名"), m設定部門名);
            if (known) rst->setValue(side + QStringLiteral("部門ID"), department(1));
        }
    }
    if (m伝票タイプ == 1 || m伝票タイプ == 2) {
        const QString side = m伝票タイプ == 1 ? u"借方"_qs : u"貸方"_qs;
        const bool debit = m伝票タイプ == 1;
        // The numbers are slots of m現金科目. Tax class and rate depend on the side: debit reads slots
        // 3, 4 and 9, credit 10, 11 and 12. A payment slip thus takes 貸方税率 from slot 12, which
        // sfGet現金の順番 filled from position 10 of the account entry.
        const std::pair<const char16_t*, int> fields[] = {
            {u"主科目の順番", 0},
            {u"主科目名", 1},
            {u"主科目ID", 2},
            {u"税処理", 5},
            {u"税処理名", 6},
            {u"端数計算", 7},
            {u"端数計算名", 8},
            {u"税区分ID", debit ? 3 : 10},
            {u"税区分名", debit ? 4 : 11},
            {u"税率", debit ? 9 : 12},
        };
        // A slot that was not filled is written as Null, so the field counts as having no value.
        for (const auto& [field, index] : fields)
            rst->setValue(side + QString::fromUtf16(field),
                          m現金科目[index].isEmpty() ? vb::Variant::null() : m現金科目[index]);
    }
    rst->update();
}

QString CB仕訳伝票::sf行挿入() {
    return vb::trap(QStringLiteral("sf行挿入 "), [&]() -> QString {
        // An empty slip has no current row to insert at, so its first line is appended instead.
        const bool empty = dfIsEmptyRst(vb::Variant(lines()));
        const QString r = empty ? ProxyHS->sf明細AddNewLast(0) : ProxyHS->sf明細AddNew(0);
        // Without a new line the presets would land on another one.
        if (!r.isEmpty()) return r;
        presetNewLine(true);
        return QString();
    });
}

QString CB仕訳伝票::sf行追加(int16_t& row) {
    return vb::trap(QStringLiteral("sf行AddNew "), [&]() -> QString {
        // A line is appended only when the given row is the last one: with 5 lines, row 5 adds a
        // line and gives "Done", while row 3 changes nothing and gives an empty string. No presets
        // are written here.
        if (ProxyHS->rstSubRecordCount(0) != row) return QString();
        ProxyHS->sf明細AddNewLast(0);
        return QStringLiteral("Done");
    });
}

QString CB仕訳伝票::sf行削除(const vb::Variant&) {
    const QString name = QStringLiteral("sf行削除 ");
    return vb::trap(name, [&]() -> QString {
        if (!dfIsEmptyRst(vb::Variant(lines()))) {
            int16_t gridRow = 1;
            const QString r = ProxyHS->sf明細Delete(0, gridRow);
            // "No Delete" and "Last Row" are outcomes rather than errors, so they go on to the
            // totals below.
            if (!r.isEmpty() && r != u"No Delete" && r != u"Last Row")
                return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetDeleteの呼び出しでエラー"));
        }
        // The same totals as the rows' requests: live lines with their taxes; none when no line is left.
        if (dfIsEmptyRst(vb::Variant(lines()))) {
            // 合計計算実行 returns early when there are no lines and would leave the old sums on screen,
            // so zero is set here.
            if (mHost) mHost->set合計セット(vb::Currency(0), vb::Currency(0));
            return QString();
        }
        合計計算実行();
        return QString();
    });
}

QString CB仕訳伝票::sf行削除文() {
    return vb::trap(QStringLiteral("sf行削除文 "), [&] {
        const auto rst = lines();
        // Toggles the mark without removing the row: 2 becomes 1, and any other value becomes 2.
        // The update must precede the totals, which read the rows through a clone.
        rst->setValue(u"削除"_qs, dfNullToLong(rst->value(u"削除"_qs)) == 2 ? 1 : 2);
        rst->update();
        合計計算実行();
        return QString();
    });
}

QString CB仕訳伝票::sf行移動(const vb::Variant& keyCode) {
    const QString name = QStringLiteral("sf行移動 ");
    return vb::trap(name, [&]() -> QString {
        const int32_t key = dfNullToLong(keyCode);
        QString r;
        // 38 moves the line up and 40 moves it down. Another key moves nothing but still yields
        // "Done".
        if (key == 38) {
            r = ProxyHS->sf明細上に行移動(0);
            if (!r.isEmpty())
                return chainError(r, name, -1, QStringLiteral("Proxy.sf明細上に行移動 の呼び出しでエラー"));
        } else if (key == 40) {
            r = ProxyHS->sf明細下に行移動(0);
            if (!r.isEmpty())
                return chainError(r, name, -1, QStringLiteral("Proxy.sf明細下に行移動 の呼び出しでエラー"));
        }
        return QStringLiteral("Done");
    });
}

QString CB仕訳伝票::sf行数(int16_t& count) {
    return vb::trap(QStringLiteral("sf行数 "), [&] {
        count = ProxyHS->rstSubRecordCount(0);
        return QString();
    });
}

QString CB仕訳伝票::sfCopy() {
    const QString name = QStringLiteral("sfCopy ");
    return vb::trap(name, [&]() -> QString {
        const QString r = ProxyHS->sfCopy();
        return r.isEmpty() ? r : chainError(r, name, -1, QStringLiteral("Proxy.sfCopy の呼び出しでエラー"));
    });
}

QString CB仕訳伝票::sfInspect明細入力の有無(bool& 入力あり) {
    // Cleared outside the trap, so an empty slip or a failure reports no input.
    入力あり = false;
    return vb::trap(QStringLiteral("sfInspect明細入力の有無 "), [&] {
        if (dfIsEmptyRst(vb::Variant(lines()))) return QString();
        auto clone = lines()->clone();
        // One live line with an account ID or a non-zero amount on either side is enough, and the
        // loop stops there. Names, summaries and departments alone do not count as input.
        for (clone->moveFirst(); !clone->eof() && !入力あり; clone->moveNext()) {
            if (dfNullToLong(clone->value(u"削除"_qs)) == 1) continue;
            for (const QString& side : kSides)
                if (dfNullToLong(clone->value(side + QStringLiteral("主科目ID"))) != 0 ||
                    money(clone->value(side + QStringLiteral("入力金額"))) != vb::Currency(0))
                    入力あり = true;
        }
        return QString();
    });
}

// ---- Totals, edit mark, focus, state ---------------------------------------------------------

bool CB仕訳伝票::liveLine(const vb::Variant& 削除) { return dfNullToLong(削除) != 1; }

void CB仕訳伝票::合計計算実行() {
    try {
        if (!mHost || dfIsEmptyRst(vb::Variant(lines()))) return;
        vb::Currency totals[2];
        auto clone = lines()->clone();
        for (clone->moveFirst(); !clone->eof(); clone->moveNext()) {
            if (!liveLine(clone->value(u"削除"_qs))) continue;
            for (int s = 0; s < 2; ++s) {
                totals[s] += money(clone->value(kSides[s] + QStringLiteral("入力金額")));
                // Tax is added on top only for modes 1 and 2. An amount of 1000 with tax 100
                // counts as 1100 in mode 1, but as 1000 in mode 3.
                const int mode = dfNullToLong(clone->value(kSides[s] + QStringLiteral("税処理")));
                if (mode == 1 || mode == 2)
                    totals[s] += money(clone->value(kSides[s] + QStringLiteral("税金額")));
            }
        }
        mHost->set合計セット(totals[0], totals[1]);
    } catch (const vb::Error&) {
        // The totals stay as the screen shows them; the next request recomputes them.
    }
}

bool CB仕訳伝票::sf編集前処理(const vb::Variant& ID) {
    try {
        // The query finds the header row only while its mark is not 1. The Is Null part is needed
        // because in SQL a comparison of Null with <> is not true, which would hide a row that was
        // never marked.
        const QString table = headerTable();
        // A mark never taken (Null) is free.
        const QString sql = QStringLiteral("SELECT ") + table + QStringLiteral(".ID, ") + table +
                            QStringLiteral(".編集中 From ") + table + QStringLiteral(" WHERE (((") + table +
                            QStringLiteral(".ID)=") + QString::number(vb::CLng(ID)) +
                            QStringLiteral(") AND ((") + table + QStringLiteral(".編集中)<>1 Or ") + table +
                            QStringLiteral(".編集中 Is Null));");
        if (ProxyHS->sf編集処理(sql, 1) != u"OK") return false;
        // Reached only once the mark is taken. The clone shares its data with lines(), so setting
        // 仕訳区切 to 2 through it changes the slip's own rows.
        if (!dfIsEmptyRst(vb::Variant(lines()))) {
            auto clone = lines()->clone();
            for (clone->moveFirst(); !clone->eof(); clone->moveNext()) {
                clone->setValue(u"仕訳区切"_qs, 2);
                clone->update();
            }
        }
        return true;
    } catch (const vb::Error& e) {
        showToolkitMessage(dfSemCreate(u"sf編集前処理 "_qs, e.number(), e.description(), {}));
        return false;
    }
}

bool CB仕訳伝票::sf編集後処理(const vb::Variant& ID) {
    try {
        const QString table = headerTable();
        // Unlike the query in sf編集前処理, this one has no condition on 編集中, since the row must be
        // found while it is marked.
        const QString sql = QStringLiteral("SELECT ") + table + QStringLiteral(".ID, ") + table +
                            QStringLiteral(".編集中 From ") + table + QStringLiteral(" WHERE ") + table +
                            QStringLiteral(".ID=") + QString::number(vb::CLng(ID)) + QStringLiteral(";");
        return ProxyHS->sf編集処理(sql, 2) == u"OK";
    } catch (const vb::Error& e) {
        showToolkitMessage(dfSemCreate(u"sf編集後処理 "_qs, e.number(), e.description(), {}));
        return false;
    }
}

QString CB仕訳伝票::sfSetFocusDR明細(const vb::Variant& field) {
    return vb::trap(QStringLiteral("sfSetFocusDR明細 "), [&] {
        row().sfSetFocus(field);
        return QString();
    });
}

void CB仕訳伝票::Send状態ToDR振伝明細(const vb::Variant& state) { row().setForm状態(state); }

// ---- Cash account, slip count, template numbers ----------------------------------------------

QString CB仕訳伝票::dfInspect_仕訳伝票数() {
    return vb::trap(QStringLiteral("dfInspect_仕訳伝票数 "), [&] {
        // Reset first, so a failing query leaves 0. TOP 1 limits the count to one row: the result
        // tells whether there is a slip, not how many, and a negative count is stored as 0.
        g仕訳伝票数 = 0;
        const int32_t count = ProxyHS->dfisSQLRecordCount(
            u"SELECT TOP 1 T_仕訳伝票.ID From T_仕訳伝票 ORDER BY T_仕訳伝票.ID;"_qs);
        g仕訳伝票数 = static_cast<int16_t>(count > 0 ? count : 0);
        return QString();
    });
}

QString CB仕訳伝票::sfGet現金の順番() {
    const QString name = QStringLiteral("sfGet現金の順番 ");
    return vb::trap(name, [&]() -> QString {
        // Loaded once. A failed query returns before the flag is set, so the next call tries
        // again, whereas a missing cash account counts as loaded with number 0.
        if (m現金取得済) return QString();
        vb::CollectionPtr cash;
        const QString r = sfCreateCollectionBySQL(
            u"SELECT T_システム科目.勘定科目, T_主科目.主科目の順番 FROM T_主科目 INNER JOIN T_システム科目 "
            u"ON "
            u"T_主科目.主科目ID = T_システム科目.主科目ID WHERE (((T_システム科目.勘定科目)='現金'));"_qs,
            gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, u"主科目の順番"_qs, cash, gDBPassword);
        if (!r.isEmpty()) return chainError(r, name, -2, QStringLiteral("sfOpenRecordsetBySQL Err"));
        if (!cash || cash->count() == 0) {
            m現金の順番 = 0;
            m現金取得済 = true;
            return QString();
        }
        m現金の順番 = dfNullToLong((*cash->begin())(1));
        // The join yields a row per sub-account of the cash account, so a positive count means
        // that it has some.
        m現金の副科目 =
            ProxyHS->dfisSQLRecordCount(
                u"SELECT T_システム科目.勘定科目, T_副科目.副科目ID FROM (T_主科目 INNER JOIN T_副科目 ON "
                u"T_主科目.主科目ID = T_副科目.主科目ID) INNER JOIN T_システム科目 ON T_主科目.主科目ID = "
                u"T_システム科目.主科目ID WHERE (((T_システム科目.勘定科目)='現金'));"_qs) > 0;
        // The row on screen may already exist before this load, so it is given both values
        // directly.
        if (I仕訳明細Row* current = mHost ? mHost->currentRow() : nullptr) {
            current->set現金の順番(m現金の順番);
            current->set現金の副科目(m現金の副科目);
        }
        vb::Variant account;
        if (dfGetCollectionItem(gCol主科目, QString::number(m現金の順番), account)) {
            // Element i is the position in the account entry that goes to slot i. Slot 2 takes the
            // ID from position 0, and slot 10, the credit tax class, takes position 8. Any change
            // here must match the slot numbers in presetNewLine.
            const int positions[13] = {1, 2, 0, 5, 6, 11, 12, 13, 14, 7, 8, 9, 10};
            for (int i = 0; i < 13; ++i) m現金科目[i] = account(positions[i]);
        }
        m現金取得済 = true;
        return QString();
    });
}

QString CB仕訳伝票::sfSet番号Rst() {
    return vb::trap(QStringLiteral("sfSet番号Rst "), [&]() -> QString {
        vb::CollectionPtr numbers;
        const QString r = sfCreateCollectionBySQL(
            u"SELECT T_自動仕訳伝票.順番, T_自動仕訳伝票.ID FROM T_自動仕訳伝票;"_qs,
            gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, u"順番"_qs, numbers, gDBPassword);
        if (!r.isEmpty())
            return dfSemCreate(u"sfSet番号Rst "_qs, -1, QStringLiteral("sfCreateCollectionBySQL Err"), {});
        // Stays non-null after a successful load, with the template ID at position 1 of each
        // entry. On failure the earlier collection is kept.
        col番号 = numbers ? numbers : std::make_shared<vb::Collection>();
        return QString();
    });
}

bool CB仕訳伝票::dfInspect番号(const vb::Variant& number, const vb::Variant& templateID) {
    try {
        // True means the number may be used: it is free, or it already belongs to this template.
        // If number 5 is held by template 12, ID 12 passes and 13 does not. Val and CStr bring the
        // number to its key form, so "007" is looked up as "7". An error counts as not usable.
        if (!col番号 || col番号->count() == 0) return true;
        vb::Variant entry;
        if (!dfGetCollectionItem(col番号, vb::CStr(vb::Val(vb::CStr(number))), entry)) return true;
        return vb::Val(vb::CStr(templateID)) == vb::Val(vb::CStr(entry(1)));
    } catch (const vb::Error&) {
        return false;
    }
}
