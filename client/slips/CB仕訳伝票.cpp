/*
 * Loads journal slips, each a header with its lines, moves between them, prepares blank ones and
 * builds the lists of descriptions to choose from. One code path serves two pairs of tables:
 * templates() selects T_自動仕訳伝票, keyed by 順番, or T_仕訳伝票, keyed by ID. ProxyHS holds the header and
 * line recordsets that the other methods read and change, so sfSetDBPath has to come before the
 * first load. The host, set by sfSetTargetForm, displays the result and supplies the current row.
 * Failures come back as text, and empty text means success.
 */
#include "client/slips/CB仕訳伝票.h"

#include "Proxy/CProxy.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// Each call makes a separate proxy, so ProxyHS and ProxyTarget do not share recordsets.
std::shared_ptr<IProxy> newProxy() {
    auto proxy = std::make_shared<CProxy>();
    proxy->setBrelmarPassword(gDBPassword);
    return proxy;
}

// The proxy takes its line queries and key names as arrays; a slip has a single line table, so one
// element is enough.
vb::Variant oneText(const QString& text) { return vb::Array::of({vb::Variant(text)}); }

// The number of a header as SQL: a whole number, so that nothing but digits reaches the statement.
QString numberLiteral(const vb::Variant& number) {
    // In SQL a comparison with NULL matches no row, so a move without a number finds nothing
    // instead of failing on a malformed statement.
    if (number.isNull() || number.isEmpty()) return QStringLiteral("NULL");
    return QString::number(vb::CLng(number));
}

}  // namespace

// A blank slip is dated today until Set期首の日付 or the loading of a slip replaces the date.
CB仕訳伝票::CB仕訳伝票() : ProxyHS(newProxy()) { m白紙日付 = vb::Variant::date(vb::Clock::now().date()); }

CB仕訳伝票::~CB仕訳伝票() = default;

std::shared_ptr<ado::Recordset> CB仕訳伝票::lines() const { return ProxyHS->rstSub(0); }
std::shared_ptr<ado::Recordset> CB仕訳伝票::header() const { return ProxyHS->rstHeader(); }

// Throws when there is no host or no current row, so the setters below need both. sfSet白紙 tests
// for them itself, because a blank slip can be prepared without a display.
I仕訳明細Row& CB仕訳伝票::row() const {
    I仕訳明細Row* current = mHost ? mHost->currentRow() : nullptr;
    if (!current) throw vb::Error(vb::err::kObjectNotSet);
    return *current;
}

QString CB仕訳伝票::headerTable() const {
    return templates() ? QStringLiteral("T_自動仕訳伝票") : QStringLiteral("T_仕訳伝票");
}

QString CB仕訳伝票::lineTable() const {
    return templates() ? QStringLiteral("T_自動仕訳伝票明細") : QStringLiteral("T_仕訳伝票明細");
}

void CB仕訳伝票::set日付(const vb::Variant& value) {
    m日付 = value;
    row().set日付(value);
}

void CB仕訳伝票::Set期首の日付(const vb::Variant& date) { m白紙日付 = date; }

void CB仕訳伝票::set伝票タイプ(int16_t value) {
    m伝票タイプ = value;
    row().set伝票タイプ(value);
}

// Besides the current row, this fills in the department on lines that have none. With value 3, a
// line whose debit side holds 0 and whose credit side holds 2 gets 3 on the debit side only.
void CB仕訳伝票::set設定部門(int32_t value) {
    m設定部門 = value;
    row().set設定部門順番(value);
    vb::Variant department;
    const bool known = dfGetCollectionItem(gCol部門, QString::number(value), department);
    // A clone shares the data but has its own position, so walking through the lines does not move
    // the current row.
    auto clone = lines()->clone();
    if (dfIsEmptyRst(vb::Variant(clone))) return;
    for (clone->moveFirst(); !clone->eof(); clone->moveNext()) {
        for (const QString& side : {QStringLiteral("借方"), QStringLiteral("貸方")}) {
            if (dfNullToLong(clone->value(side + QStringLiteral("部門の順番"))) != 0) continue;
            clone->setValue(side + QStringLiteral("部門の順番"), value);
            clone->setValue(side + QStringLiteral("部門名"), m設定部門名);
            // The collection is looked up by order number, and element 1 of an entry is the ID; an
            // unknown department is stored with ID 0.
            clone->setValue(side + QStringLiteral("部門ID"), known ? department(1) : vb::Variant(0));
        }
        clone->update();
    }
}

QString CB仕訳伝票::sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath) {
    return vb::trap(QStringLiteral("sfSetDBPath "), [&]() -> QString {
        if (!ProxyHS->sfSetDBPath(MdbOrSql, strDBPath).isEmpty())
            return dfSemCreate(QStringLiteral("sfSetDBPath "), -1, QStringLiteral("ProxyHS.sfSetDBPath Err"),
                               {});
        // Only template mode has a second proxy. It gets the same path as the first.
        if (templates()) {
            ProxyTarget = newProxy();
            if (!ProxyTarget->sfSetDBPath(MdbOrSql, strDBPath).isEmpty())
                return dfSemCreate(QStringLiteral("sfSetDBPath "), -1,
                                   QStringLiteral("ProxyTarget.sfSetDBPath Err"), {});
        }
        return QString();
    });
}

QString CB仕訳伝票::sfSetTargetForm(I仕訳伝票Host* host) {
    // May be null: loading and blanking then work on the dataset alone and skip the display steps.
    mHost = host;
    return QString();
}

QString CB仕訳伝票::lineSQL(const QString& condition) const { return 明細SQL(templates(), condition); }

// Each lookup table is joined twice, once for the debit side and once, under an alias ending in
// _1, for the credit side. The outer joins all keep the slip line, so a line whose account or
// department has no match still appears, with Null names. The condition is put in as it stands.
QString CB仕訳伝票::明細SQL(bool 自動仕訳, const QString& condition) {
    QString sql = QStringLiteral(
        "SELECT T_仕訳伝票明細.*, T_主科目.主科目の順番 AS 借方主科目の順番, T_主科目.主科目名 AS "
        "借方主科目名, "
        "T_副科目.コード AS 借方副科目のコード, T_副科目.副科目名 AS 借方副科目名, T_主科目_1.主科目の順番 "
        "AS "
        "貸方主科目の順番, T_主科目_1.主科目名 AS 貸方主科目名, T_副科目_1.コード AS 貸方副科目のコード, "
        "T_副科目_1.副科目名 AS 貸方副科目名, T_税区分.税区分名 AS 借方税区分名, T_税処理.処理名 AS "
        "借方税処理名, "
        "T_端数計算.端数計算名 AS 借方端数計算名, T_税区分_1.税区分名 AS 貸方税区分名, T_税処理_1.処理名 AS "
        "貸方税処理名, T_端数計算_1.端数計算名 AS 貸方端数計算名, T_部門.順番 AS 借方部門の順番, T_部門.名 "
        "AS "
        "借方部門名, T_部門_1.順番 AS 貸方部門の順番, T_部門_1.名 AS 貸方部門名 "
        "FROM (((((((T_部門 RIGHT JOIN ((((T_仕訳伝票明細 LEFT JOIN T_主科目 ON T_仕訳伝票明細.借方主科目ID "
        "= "
        "T_主科目.主科目ID) LEFT JOIN T_主科目 AS T_主科目_1 ON T_仕訳伝票明細.貸方主科目ID = "
        "T_主科目_1.主科目ID) "
        "LEFT JOIN T_副科目 ON T_仕訳伝票明細.借方副科目ID = T_副科目.副科目ID) LEFT JOIN T_副科目 AS "
        "T_副科目_1 "
        "ON T_仕訳伝票明細.貸方副科目ID = T_副科目_1.副科目ID) ON T_部門.ID = T_仕訳伝票明細.借方部門ID) "
        "LEFT JOIN "
        "T_税区分 ON T_仕訳伝票明細.借方税区分ID = T_税区分.ID) LEFT JOIN T_税区分 AS T_税区分_1 ON "
        "T_仕訳伝票明細.貸方税区分ID = T_税区分_1.ID) LEFT JOIN T_部門 AS T_部門_1 ON "
        "T_仕訳伝票明細.貸方部門ID = "
        "T_部門_1.ID) LEFT JOIN T_税処理 ON T_仕訳伝票明細.借方税処理 = T_税処理.ID) LEFT JOIN T_端数計算 ON "
        "T_仕訳伝票明細.借方端数計算 = T_端数計算.ID) LEFT JOIN T_税処理 AS T_税処理_1 ON "
        "T_仕訳伝票明細.貸方税処理 = "
        "T_税処理_1.ID) LEFT JOIN T_端数計算 AS T_端数計算_1 ON T_仕訳伝票明細.貸方端数計算 = "
        "T_端数計算_1.ID ");
    sql += QStringLiteral("Where (((T_仕訳伝票明細.ID) = ") + condition +
           QStringLiteral(")) ORDER BY T_仕訳伝票明細.順番;");
    // Replaces the table name throughout the finished statement, condition included. The aliases
    // stay the same, so callers read the same column names in both modes. A table added to the
    // query whose name contains T_仕訳伝票明細 would be renamed as well.
    if (自動仕訳) sql.replace(QStringLiteral("T_仕訳伝票明細"), QStringLiteral("T_自動仕訳伝票明細"));
    return sql;
}

// Turns a movement word into the query for one header; an unknown word gives an empty string. 次
// from number 12 asks for keys > 12 in ascending order, and TOP 1 takes the nearest, so gaps in
// the numbering do no harm.
QString CB仕訳伝票::headerSQL(const QString& 移動, const vb::Variant& 番号) const {
    const QString table = headerTable();
    const QString key = templates() ? table + QStringLiteral(".順番") : table + QStringLiteral(".ID");
    // The word for fetching one exact number depends on the mode; the other mode's word falls
    // through to the empty string.
    const bool one = 移動 == (templates() ? u"GoToZero" : u"Move0");
    QString sql = (one ? u"SELECT  "_qs : u"SELECT TOP 1 "_qs) + table +
                  QStringLiteral(
                      ".*, IIf(([仕訳タイプ]=2 Or [仕訳タイプ]=3 Or [仕訳タイプ]=5 Or [仕訳タイプ]=6),8,"
                      "[仕訳タイプ]) AS 変換後仕訳タイプ");
    sql += templates()
               ? u" From T_自動仕訳伝票 "_qs
               : u", T_社員.氏名 From T_仕訳伝票  LEFT JOIN T_社員 ON T_仕訳伝票.入力者ID = T_社員.ID "_qs;
    const QString N = numberLiteral(番号);
    const bool filtered = !mWhere句.isEmpty();
    // The filter must be a bare condition without WHERE. It is joined with "and", so a filter
    // containing OR needs its own parentheses.
    const QString W = mWhere句;
    if (移動 == u"先頭")
        return sql + (filtered ? QStringLiteral("where ") + W + QStringLiteral(" ") : QString()) +
               QStringLiteral("ORDER BY ") + key + QStringLiteral(";");
    if (移動 == u"次")
        return sql + QStringLiteral("WHERE ") + key + QStringLiteral(" > ") + N + QStringLiteral(" ") +
               (filtered ? QStringLiteral("and ") + W + QStringLiteral(" ") : QString()) +
               QStringLiteral("ORDER BY ") + key + QStringLiteral(";");
    // Descending order matters here: TOP 1 then takes the nearest lower key and not the first of
    // the table.
    if (移動 == u"前")
        return sql + QStringLiteral("Where ") + key + QStringLiteral(" < ") + N + QStringLiteral(" ") +
               (filtered ? QStringLiteral("and ") + W + QStringLiteral(" ") : QString()) +
               QStringLiteral("ORDER BY ") + key + QStringLiteral(" DESC;");
    if (移動 == u"最後")
        return sql + (filtered ? QStringLiteral("Where ") + W + QStringLiteral(" ") : QString()) +
               QStringLiteral("ORDER BY ") + key + QStringLiteral(" DESC;");
    // Fetching a template by its number ignores the filter; fetching a slip still applies it.
    if (one)
        return sql + QStringLiteral("Where ") + key + QStringLiteral(" = ") + N +
               ((filtered && !templates()) ? QStringLiteral(" and ") + W + QStringLiteral(" ") : u" "_qs) +
               QStringLiteral(";");
    return QString();
}

QString CB仕訳伝票::sfHSMainTable表示(const QString& 移動, const vb::Variant& 番号, int32_t& Form状態) {
    const QString name = QStringLiteral("sfHSMainTable表示 ");
    return vb::trap(name, [&]() -> QString {
        const QString headSQL = headerSQL(移動, 番号);
        // The dataset is set up once, with a line query for ID 0. The flag is set only after both
        // calls succeed, so a failed set-up is tried again on the next move.
        if (!m初期化済) {
            ProxyHS->sfSetType(enumHS);
            int16_t no = 0;
            QString r = ProxyHS->sfDataSetCriate(headSQL, oneText(lineSQL(u"0"_qs)), no, vb::Array::of({}));
            if (!r.isEmpty())
                return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
            r = ProxyHS->sfSetIDName(oneText(u"ID"_qs), oneText(u"ID"_qs), oneText(u"明細ID"_qs), 0);
            if (!r.isEmpty())
                return chainError(r, name, -2, QStringLiteral("Proxy.sfSetIDNameの呼び出しでエラー"));
            m初期化済 = true;
        }
        vb::Variant subs = oneText(lineSQL(u"@1"_qs));
        QString r = ProxyHS->sfDataSetLoad(headSQL, subs, vb::Variant::missing(), 0);
        // An empty result is passed on with its text unchanged, so a caller can tell it from a
        // real error. Form状態 becomes 6 unless it is already 8.
        if (r == u"Recordset is Empty") {
            mデータ件数 = 0;
            if (Form状態 != 8) Form状態 = 6;
            return r;
        }
        if (!r.isEmpty())
            return chainError(r, name, -3, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        // Serves as a yes or no, 1 for a slip loaded and 0 for none, not as a count of slips.
        mデータ件数 = 1;
        if (mHost) {
            r = mHost->sfDatasetShow(header(), headerTable());
            if (!r.isEmpty())
                return chainError(r, name, -7, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
        }
        ProxyHS->sf明細Sort(0, QStringLiteral("順番 ASC"));
        // The date and type of the slip just loaded are kept for the next blank one, so entry
        // carries on from there. Templates leave the date alone.
        if (!templates()) m白紙日付 = dfNullToZero(header()->value(u"日付"_qs));
        int16_t type = static_cast<int16_t>(dfNullToLong(header()->value(u"仕訳タイプ"_qs)));
        // The same grouping as in headerSQL, with 0 added: a slip of type 5 gives 8, while one of
        // type 4 stays 4.
        if (type == 0 || type == 2 || type == 3 || type == 5 || type == 6) type = 8;
        m白紙仕訳タイプ = type;
        Form状態 = dfNullToLong(header()->value(u"削除"_qs)) == 1 ? 4 : 1;
        合計計算実行();
        return QString();
    });
}

QString CB仕訳伝票::sf摘要選択Col(const QString& 借方主科目ID, const QString& 借方副科目ID,
                                  const QString& 貸方主科目ID, const QString& 貸方副科目ID) {
    return vb::trap(QStringLiteral("sf摘要選択Col "), [&] {
        // The lists are replaced before the source is tested, so an empty source leaves three
        // empty lists and not those of the previous line.
        m借方摘要 = std::make_shared<vb::Collection>();
        m貸方摘要 = std::make_shared<vb::Collection>();
        m全摘要 = std::make_shared<vb::Collection>();
        if (!gCol摘要選択 || gCol摘要選択->count() == 0) return QString();
        // The code is padded on the left to five characters so that the texts line up: code 12
        // gives three spaces, 12, a space and the text.
        const auto item = [](const vb::Variant& entry) {
            return vb::Variant(vb::Array::of(
                {entry(2), vb::Format(entry(2), u"@@@@@"_qs) + QStringLiteral(" ") + vb::CStr(entry(4)),
                 vb::Variant()}));
        };
        // The code is the key, so when several entries share one code the first is kept.
        const auto addOnce = [&](const vb::CollectionPtr& col, const vb::Variant& entry) {
            const QString key = vb::CStr(entry(2));
            if (!dfIsCollectionKey(col, key)) col->add(item(entry), key);
        };
        const auto side = [&](const vb::CollectionPtr& col, const QString& main, const QString& sub,
                              int type) {
            const double mainID = vb::Val(main);
            // A side without a main account gets an empty list.
            if (mainID == 0) return;
            for (const vb::Variant& e : *gCol摘要選択) {
                const double entrySub = vb::Val(dfNullToZero(e(1)));
                const int t = dfNullToLong(e(3));
                // An entry with sub-account 0 fits every sub-account, and one of type 3 fits both
                // sides. For main account 100, sub-account 5 on the debit side, entries (100, 0)
                // of type 3 and (100, 5) of type 1 are taken; (100, 6) or one of type 2 is not.
                if (vb::Val(dfNullToZero(e(0))) == mainID && (entrySub == vb::Val(sub) || entrySub == 0) &&
                    (t == type || t == 3))
                    addOnce(col, e);
            }
        };
        side(m借方摘要, 借方主科目ID, 借方副科目ID, 1);
        side(m貸方摘要, 貸方主科目ID, 貸方副科目ID, 2);
        for (const vb::Variant& e : *gCol摘要選択) addOnce(m全摘要, e);
        return QString();
    });
}

// Empties the dataset, prepares one new line, proposes a number and then blanks the display. The
// number goes back through the argument.
QString CB仕訳伝票::sfSet白紙(vb::Variant& 番号) {
    const QString name = QStringLiteral("sfSet白紙 ");
    return vb::trap(name, [&]() -> QString {
        QString r = ProxyHS->sfAllRstDelete(vb::Variant(header()), false);
        if (r.isEmpty()) r = ProxyHS->sfAllRstDelete(vb::Variant(lines()), true);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("ProxyHS.sfAllRstDeleteの呼び出しでエラー"));
        // The row is blanked first, so that the presets of the new line (the cash side) stay.
        if (I仕訳明細Row* current = mHost ? mHost->currentRow() : nullptr) {
            r = current->sfSet白紙();
            if (!r.isEmpty())
                return chainError(
                    r, name, -3,
                    QStringLiteral("DataRepeater明細.RepeatedControl.sfSet白紙 の呼び出しでエラー"));
        }
        // The cleared dataset may keep one empty line: it gets the presets a new line gets.
        if (dfIsEmptyRst(vb::Variant(lines())))
            sf行挿入();
        else
            presetNewLine(true);
        // The number shown is only a preview: the save numbers the slip inside its own transaction.
        const QString table = headerTable();
        const QString key = templates() ? u"順番"_qs : u"ID"_qs;
        vb::CollectionPtr top;
        r = sfCreateCollectionBySQL(QStringLiteral("SELECT TOP 1 ") + table + QStringLiteral(".") + key +
                                        QStringLiteral(" From ") + table + QStringLiteral(" ORDER BY ") +
                                        table + QStringLiteral(".") + key + QStringLiteral(" DESC;"),
                                    gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, key, top,
                                    gDBPassword);
        if (!r.isEmpty()) return dfSemCreate(name, -1, QStringLiteral("sfCreateCollectionBySQL Err"), {});
        // One more than the highest key: 42 when the highest is 41, and 1 for an empty table.
        番号 = (top && top->count() > 0) ? vb::Variant(dfNullToLong((*top->begin())(0)) + 1) : vb::Variant(1);
        // Held across the blanking of the host and put back afterwards, in the member and in the
        // current row, so the new slip keeps the type that was in use.
        const int16_t type = m伝票タイプ;
        if (mHost) {
            r = mHost->sfSet白紙();
            if (!r.isEmpty())
                return chainError(r, name, -2, QStringLiteral("Display.sfSet白紙の呼び出しでエラー"));
        }
        m伝票タイプ = type;
        if (I仕訳明細Row* current = mHost ? mHost->currentRow() : nullptr) current->set伝票タイプ(type);
        // Set after the host is blanked, since blanking would otherwise come last. Type 0, which
        // means no slip has supplied one yet, becomes 8.
        if (!templates() && mHost) {
            mHost->setHeaderDate(m白紙日付);
            mHost->set仕訳タイプ(m白紙仕訳タイプ == 0 ? 8 : m白紙仕訳タイプ);
        }
        // Comes last so that the totals reflect the emptied lines.
        合計計算実行();
        return QString();
    });
}
