#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "Proxy/IProxy.h"
#include "client/context/M経理定数_期間.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/slips/CB仕訳伝票.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "rows/tax/M消費税計算.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"

namespace {

const QString kSides[] = {QStringLiteral("借方"), QStringLiteral("貸方")};
const QString kAmounts[] = {QStringLiteral("借方入力金額"), QStringLiteral("貸方入力金額")};

vb::Currency money(const vb::Variant& value) { return vb::CCur(dfNullToZero(value)); }

QString targetHeaderSQL(const QString& key) {
    return QStringLiteral(
               "SELECT  T_仕訳伝票.*, IIf(([仕訳タイプ]=2 Or [仕訳タイプ]=3 Or [仕訳タイプ]=5 Or "
               "[仕訳タイプ]=6),8,[仕訳タイプ]) AS 変換後仕訳タイプ From T_仕訳伝票 WHERE "
               "T_仕訳伝票.定時仕訳IDTuki =") +
           dfSQLValue(key) + QStringLiteral("; ");
}

// Whether the calendar month of the date is closed in T_月ロック (columns 1 to 12, 1 = locked), read
// from the file at each posting: another operator may have locked it meanwhile. A file the program
// cannot read this way is refused as the toolkit's reads refuse it.
bool monthLocked(const vb::Variant& date, QString& failure) {
    if (gDataBase.M_MDBorSQL_Kaimo != 0) {
        failure = u"mdbのみ対応"_qs;
        return false;
    }
    bool locked = false;
    failure = vb::trap(u"monthLocked "_qs, [&] {
        jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        jet::Query row = company.query(u"SELECT T_月ロック.* FROM T_月ロック;"_qs);
        if (row.next()) locked = dfNullToLong(row.value(vb::Month(vb::CDate(date).asDateSerial()))) == 1;
        return QString();
    });
    return locked;
}

struct Failure {
    QString text;
};

void edit(const std::shared_ptr<ado::Recordset>& rst, const vb::Variant& field, const vb::Variant& value,
          int32_t step) {
    const QString r = sfEditField(vb::Variant(rst), field, value);
    if (!r.isEmpty())
        throw Failure{chainError(r, u"sf定時仕訳Save"_qs, step, u"sfEditField の呼び出しでエラー"_qs)};
}

// A slip line's field a template field is written into: its place, or -1 when the line lacks it
// (it is then written by its name, which reports it).
struct Copied {
    int from;
    int at;
    QString name;
};

// Writes the value into the slip line's field, with sfEditField's report of a failure.
void put(const std::shared_ptr<ado::Recordset>& line, const Copied& c, const vb::Variant& value) {
    if (c.at < 0) {
        edit(line, c.name, value, -2);
        return;
    }
    const QString r = sfEditField(*line, c.at, value);
    if (!r.isEmpty())
        throw Failure{chainError(r, u"sf定時仕訳Save"_qs, -2, u"sfEditField の呼び出しでエラー"_qs)};
}

// A template line field of the line's own that is not copied as it stands.
enum class Own { Copy, PostingDate, LineNumber, JournalType, TemplateID };

// A template field read for every line: its place, or -1 when the template lacks it (it is then
// asked of the template by its name, which reports it).
struct Read {
    QString name;
    int at;
    vb::Variant of(const std::vector<vb::Variant>& line, const ado::Recordset& rst) const {
        return at >= 0 ? line[size_t(at)] : rst.value(name);
    }
};

// How the template's lines are written into the slip's lines: each template field with the slip
// line's field it goes into (the line's own fields, then each side's), and the fields read for
// every line, worked out for each posting from the names of the template's fields and of the slip
// line's fields.
struct PostingPlan {
    struct Side {
        std::vector<Copied> copied;
        Read amount, rate, category, mode, rounding;
    };
    std::vector<std::pair<Copied, Own>> own;
    std::array<Side, 2> sides;
    Copied month, yearMonth;

    PostingPlan(const ado::Fields& from, const ado::Fields& to) {
        const auto copied = [&](int at, const QString& name) { return Copied{at, to.indexOf(name), name}; };
        for (int f = 0; f < from.count(); ++f) {
            const QString& field = from[f].name();
            if (field == u"明細ID" || field == u"定時仕訳ID") continue;
            if (field.startsWith(kSides[0]) || field.startsWith(kSides[1])) {
                sides[field.startsWith(kSides[0]) ? 0 : 1].copied.push_back(copied(f, field));
                continue;
            }
            const Own role = field == u"日付"         ? Own::PostingDate
                             : field == u"順番"       ? Own::LineNumber
                             : field == u"仕訳タイプ" ? Own::JournalType
                             : field == u"ID"         ? Own::TemplateID
                                                      : Own::Copy;
            own.emplace_back(copied(f, field == u"ID" ? u"定時仕訳ID"_qs : field), role);
        }
        const auto read = [&](const QString& name) { return Read{name, from.indexOf(name)}; };
        for (size_t s = 0; s < sides.size(); ++s) {
            const QString& side = kSides[s];
            sides[s].amount = read(side + u"入力金額"_qs);
            sides[s].rate = read(side + u"税率"_qs);
            sides[s].category = read(side + u"税区分名"_qs);
            sides[s].mode = read(side + u"税処理"_qs);
            sides[s].rounding = read(side + u"端数計算"_qs);
        }
        month = copied(-1, u"定時仕訳月"_qs);
        yearMonth = copied(-1, u"月度"_qs);
    }
};

}  // namespace

QString CB仕訳伝票::sf定時仕訳GetTarget(const QString& key, int16_t& found) {
    const QString name = QStringLiteral("sf定時仕訳GetTarget ");
    return vb::trap(name, [&]() -> QString {
        if (!ProxyTarget) throw vb::Error(vb::err::kObjectNotSet);
        // The slip line query is the class's own, on the slip tables.
        const auto slipLineSQL = [](const QString& id) { return 明細SQL(false, id); };
        if (!mTarget準備済) {
            ProxyTarget->sfSetType(enumHS);
            int16_t no = 0;
            QString r = ProxyTarget->sfDataSetCriate(
                targetHeaderSQL(key), vb::Array::of({slipLineSQL(u"0"_qs)}), no, vb::Array::of({}));
            if (!r.isEmpty()) return chainError(r, name, -1, u"Proxy.sfDataSetCriateの呼び出しでエラー"_qs);
            r = ProxyTarget->sfSetIDName(vb::Array::of({u"ID"_qs}), vb::Array::of({u"ID"_qs}),
                                         vb::Array::of({u"明細ID"_qs}), 0);
            if (!r.isEmpty()) return chainError(r, name, -2, u"Proxy.sfSetIDNameの呼び出しでエラー"_qs);
            mTarget準備済 = true;
        }
        vb::Variant subs = vb::Array::of({slipLineSQL(u"@1"_qs)});
        const QString r = ProxyTarget->sfDataSetLoad(targetHeaderSQL(key), subs, vb::Variant::missing(), 0);
        if (r == u"Recordset is Empty") {
            // Nothing of an earlier key may be overwritten by a later "編集".
            ProxyTarget->sfAllRstDelete(vb::Variant(ProxyTarget->rstHeader()), false);
            ProxyTarget->sfAllRstDelete(vb::Variant(ProxyTarget->rstSub(0)), true);
            found = 0;
            return QString();
        }
        if (!r.isEmpty()) return chainError(r, name, -3, u"Proxy.sfDataSetLoadの呼び出しでエラー"_qs);
        found = 1;
        return QString();
    });
}

// The slip and the template's posting flag as one unit of the target's transaction series: a failure
// of either leaves neither. Only the flag is written: the template's lock and its other columns may
// be another operator's.
QString CB仕訳伝票::saveWithPostingFlag(const QString& 新規編集) {
    QString r = ProxyTarget->sfExecuteTransOn();
    if (!r.isEmpty())
        return chainError(r, u"sfDatasetSave "_qs, -4, u"Proxy.sfExecuteTransOnの呼び出しでエラー"_qs);
    struct Cancel {
        IProxy& proxy;
        ~Cancel() { proxy.sfExecuteTransCancel(); }
    } cancel{*ProxyTarget};
    QString mode = 新規編集;
    r = ProxyTarget->sfDataSetSave(u"T_仕訳伝票"_qs, vb::Array::of({u"T_仕訳伝票明細"_qs}),
                                   vb::Array::of({0}), mode, u""_qs);
    if (!r.isEmpty())
        return chainError(r, u"sfDatasetSave "_qs, -3, u"Proxy.sfDatasetSaveの呼び出しでエラー"_qs);
    r = ProxyTarget->sfExecuteTrans(
        u"UPDATE T_自動仕訳伝票 SET T_自動仕訳伝票.今月の処理 = 1 WHERE T_自動仕訳伝票.ID = "_qs +
        QString::number(dfNullToLong(header()->value(u"ID"_qs))) + u';');
    if (!r.isEmpty())
        return chainError(r, u"sfDatasetSave "_qs, -5, u"Proxy.sfExecuteTransの呼び出しでエラー"_qs);
    r = ProxyTarget->sfExecuteTransOff();
    if (!r.isEmpty())
        return chainError(r, u"sfDatasetSave "_qs, -6, u"Proxy.sfExecuteTransOffの呼び出しでエラー"_qs);
    return QString();
}

// The template's lines checked as a saved slip's are (departments, accounts, sub-accounts, an
// amount without account), the lines without amount left out as the posting leaves them: the
// refusal names the template and the line, and nothing is written.
QString CB仕訳伝票::refusedTemplateLine(const ado::Recordset& source) {
    const auto read = [&](int32_t row, const QString& name) {
        const int at = source.fields().position(name);
        return at < 0 ? vb::Variant() : source.valueAt(row, at);
    };
    auto ordered = source.clone();
    ordered->setSort(u"順番"_qs);
    int16_t shown = 0;
    for (int32_t row = 0; row < ordered->recordCount(); ++row) {
        const auto value = [&](const QString& name) { return read(row, name); };
        if (money(value(kAmounts[0])) == vb::Currency(0) && money(value(kAmounts[1])) == vb::Currency(0))
            continue;
        ++shown;
        for (const QString& side : kSides) {
            vb::Variant dept = value(side + u"部門ID"_qs), main = value(side + u"主科目ID"_qs),
                        sub = value(side + u"副科目ID"_qs), amount = value(side + u"入力金額"_qs);
            int16_t code = 0;
            const QString r =
                sfInspect_保存Sub(dept, main, sub, amount, value(side + u"部門の順番"_qs),
                                  value(side + u"主科目の順番"_qs), value(side + u"副科目のコード"_qs), code);
            if (!r.isEmpty()) return r;
            if (code != 0)
                return QStringLiteral("自動仕訳 %1 %2 は記帳できません。")
                           .arg(dfNullToStr(header()->value(u"順番"_qs)),
                                dfNullToStr(header()->value(u"コメント"_qs))) +
                       refusalMessage({code, shown, side});
        }
    }
    return QString();
}

QString CB仕訳伝票::sf定時仕訳Save(const QString& key, const QString& 新規編集,
                                   const vb::Variant& postingDate) {
    return vb::trap(QStringLiteral("sf定時仕訳Save"), [&]() -> QString {
        try {
            const vb::Variant date = vb::CDate(postingDate);
            m日付 = date;
            const auto templateLines = lines();
            // The template's lines as stored, whatever the editor's sort and filter, read in place.
            std::shared_ptr<ado::Recordset> source;
            bool any = false;
            if (!dfIsEmptyRst(vb::Variant(templateLines))) {
                source = templateLines->clone();
                for (int32_t row = 0; row < source->recordCount() && !any; ++row)
                    for (const QString& amount : kAmounts)
                        any = any || money(source->valueAt(row, source->fields().position(amount))) !=
                                         vb::Currency(0);
            }
            // A refusal, not a success: nothing is written and the caller shows it once.
            if (!any) return QStringLiteral("有効な仕訳がありません");
            if (QString refused = refusedTemplateLine(*source); !refused.isEmpty()) return refused;
            const auto head = ProxyTarget->rstHeader();
            if (新規編集 != u"新規" && !dfIsEmptyRst(vb::Variant(head)) &&
                dfNullToLong(head->value(u"編集中"_qs)) == 1)
                return QStringLiteral("他で編集中です");
            QString failure;
            if (monthLocked(date, failure)) return QStringLiteral("この月は、ロックされています");
            if (!failure.isEmpty())
                return chainError(failure, u"sf定時仕訳Save"_qs, -3, u"monthLocked の呼び出しでエラー"_qs);
            if (dfIsEmptyRst(vb::Variant(head))) head->addNew();
            edit(head, u"入力者ID"_qs, m入力者ID, -1);
            edit(head, u"日付"_qs, date, -1);
            if (新規編集 == u"新規") edit(head, u"定時仕訳印"_qs, 1, -1);
            // A slip posted again is live again, also when it had been marked deleted.
            edit(head, u"削除"_qs, 2, -1);
            edit(head, u"伝票タイプ"_qs, header()->value(u"伝票タイプ"_qs), -1);
            edit(head, u"仕訳タイプ"_qs, df期間区分(date), -1);
            edit(head, u"定時仕訳IDTuki"_qs, key, -1);

            const auto slipLines = ProxyTarget->rstSub(0);
            // The target's lines cleared to one blank line, whatever was written into them meanwhile.
            QString r = ProxyTarget->sfAllRstDelete(vb::Variant(slipLines), true);
            if (!r.isEmpty())
                return chainError(r, u"sfDatasetSave "_qs, -2, u"Proxy.sfAllRstDelete の呼び出しでエラー"_qs);
            const PostingPlan plan(templateLines->fields(), slipLines->fields());
            bool reuse = !dfIsEmptyRst(vb::Variant(slipLines));
            if (reuse) slipLines->moveFirst();
            int32_t i = 1;
            const vb::Variant month = double(vb::Month(date.asDateSerial()));
            const vb::Variant yearMonth =
                double(vb::Year(date.asDateSerial()) * 100 + vb::Month(date.asDateSerial()));
            // The template's own ID, which the key begins with: a template saved as new just now has
            // its ID in the header, not yet in the lines read before the save.
            const vb::Variant templateID = double(key.section(u'-', 0, 0).toLongLong());
            const vb::Variant journalType = dfNullToZero(head->value(u"仕訳タイプ"_qs));
            source->setSort(u"順番"_qs);
            const auto amountOf = [&](const std::vector<vb::Variant>& line, size_t side) {
                return money(plan.sides[side].amount.of(line, *source));
            };
            // The template's lines in their order, each read in place.
            const int32_t count = source->recordCount();
            for (int32_t row = 0; row < count; ++row) {
                const std::vector<vb::Variant> line = source->valuesAt(row);
                const auto read = [&](const Read& field) { return field.of(line, *source); };
                if (amountOf(line, 0) == vb::Currency(0) && amountOf(line, 1) == vb::Currency(0)) continue;
                if (!reuse) slipLines->addNew();
                reuse = false;
                for (const auto& [c, role] : plan.own) {
                    switch (role) {
                        case Own::PostingDate:
                            put(slipLines, c, date);
                            break;
                        case Own::LineNumber:
                            put(slipLines, c, i);
                            break;
                        case Own::JournalType:
                            put(slipLines, c, journalType);
                            break;
                        case Own::TemplateID:
                            put(slipLines, c, templateID);
                            break;
                        case Own::Copy:
                            put(slipLines, c, line[size_t(c.from)]);
                            break;
                    }
                }
                for (size_t s = 0; s < plan.sides.size(); ++s) {
                    const QString& side = kSides[s];
                    const PostingPlan::Side& at = plan.sides[s];
                    // Every side with an amount, of either sign, is posted.
                    if (amountOf(line, s) == vb::Currency(0)) continue;
                    for (const Copied& c : at.copied) put(slipLines, c, line[size_t(c.from)]);
                    const vb::Variant oldRate = read(at.rate);
                    const QString rate = df税率の取得(oldRate, dfNullToStr(read(at.category)), date);
                    if (oldRate.isNull() || vb::Val(rate) == vb::CDbl(oldRate)) continue;
                    slipLines->setValue(side + QStringLiteral("税率"), vb::Val(rate));
                    const auto mode = static_cast<int16_t>(dfNullToLong(read(at.mode)));
                    // A typed tax (税別入力) stays as the operator entered it.
                    if (mode == 1) continue;
                    const auto tax = df消費税額(amountOf(line, s), vb::Val(rate), mode,
                                                static_cast<int16_t>(dfNullToLong(read(at.rounding))),
                                                dfNullToStr(read(at.category)));
                    if (!tax)
                        return QString::number(i) + QStringLiteral(" 行目の") + side +
                               QStringLiteral("端数計算が不正です");
                    slipLines->setValue(side + QStringLiteral("税金額"), *tax);
                }
                put(slipLines, plan.month, month);
                put(slipLines, plan.yearMonth, yearMonth);
                slipLines->update();
                ++i;
            }
            // The lines at the posting date's rates must balance as well as the template did.
            if (!balanced(slipLines)) return QStringLiteral("貸借金額が不正です");
            slipLines->moveFirst();
            r = ProxyTarget->sfSetIDName(vb::Array::of({u"ID"_qs}), vb::Array::of({u"ID"_qs}),
                                         vb::Array::of({u"明細ID"_qs}), 0);
            if (!r.isEmpty())
                return chainError(r, u"sfDatasetSave "_qs, -2, u"Proxy.sfSetIDNameの呼び出しでエラー"_qs);
            r = ProxyTarget->sfSetAutoFieldName(vb::Array::of({u"ID"_qs}), vb::Array::of({u"明細ID"_qs}), 0);
            if (!r.isEmpty())
                return chainError(r, u"sfDatasetSave "_qs, -1,
                                  u"Proxy.sfSetAutoFieldNameの呼び出しでエラー"_qs);
            ProxyTarget->sfRstMoveFirst(head);
            return saveWithPostingFlag(新規編集);
        } catch (const Failure& f) {
            return f.text;
        }
    });
}
