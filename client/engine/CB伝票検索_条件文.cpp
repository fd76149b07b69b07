// The condition builder: turns the engine's copy of the condition record into the SQL condition
// texts that the output kinds paste into their statements. Values from the record enter the SQL
// only as numbers, dates or quoted codes; the description is bound as a parameter.
#include <QRegularExpression>

#include "client/context/M関数_会社.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/帳面対象明細.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

const QString kLive = QStringLiteral(" AND (") + ledger::CountedLines{}.live() + QStringLiteral(")) ");

QString ymd(const vb::Variant& date) { return vb::Format(date, QStringLiteral("yyyy/mm/dd")); }

// A range bound or list element as it enters the SQL: its number (the leading number of a text);
// nothing for Null or Empty.
QString num(const vb::Variant& value) {
    if (value.isNull() || value.isEmpty()) return {};
    return QString::number(vb::Val(vb::CStr(value)), 'g', 15);
}

// A code compared as text, quoted with inner quotes doubled.
QString quoted(const vb::Variant& value) {
    QString text = value.isNull() || value.isEmpty() ? QString() : vb::CStr(value);
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString four(const vb::Variant& value) {
    return vb::Format(vb::Variant(vb::Val(vb::CStr(value))), QStringLiteral("0000"));
}

// The description as a Like pattern that matches it literally anywhere in the text: every
// character the pattern language reads as a wildcard stands in brackets.
QString containsPattern(const QString& text) {
    QString pattern = QStringLiteral("*");
    for (const QChar c : text) {
        if (QStringLiteral("*?#[%_").contains(c))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern + QLatin1Char('*');
}

void append(QString& text, const QString& piece) { text = text + QStringLiteral(" and ") + piece; }

// The condition on the lines' dates of the period the record asks for.
QString periodPiece(const 検索条件DataType& r) {
    const QString d1 = ymd(r.日付From), d2 = ymd(r.日付To);
    if (vb::CDbl(r.日付From) == vb::CDbl(r.日付To))
        return QStringLiteral("(T_仕訳伝票明細.日付 = #%1#)").arg(d1);
    return ledger::CountedLines{}.dated(u'#' + d1 + u'#', u'#' + d2 + u'#');
}

// The OR-list of the used elements (value above 0) with the column piece before each; "" when none.
QString orList(const std::vector<vb::Variant>& list, const QString& column) {
    QStringList used;
    for (const auto& element : list)
        if (vb::Val(vb::CStr(element)) > 0) used << column + num(element);
    return used.join(QStringLiteral(" Or"));
}

bool hasUsedElement(const std::vector<vb::Variant>& list) {
    return !orList(list, QStringLiteral("x")).isEmpty();
}

}  // namespace

void CB伝票検索::applyBySide(const QString& credit, const QString& debit) {
    switch (検索条件_.貸借選択) {
        case 1:
            append(条件文_貸方, credit);
            append(条件文_借方, debit);
            break;
        case 2:
            append(条件文_借方, debit);
            break;
        case 3:
            append(条件文_貸方, credit);
            break;
        default:
            break;
    }
}

QString CB伝票検索::sf条件文作成() {
    return vb::trap(QStringLiteral("sf条件文作成 "), [&] {
        for (QString* text :
             {&条件文_期間前, &条件文_仕訳, &条件文_借方, &条件文_貸方, &条件文_帳面借方, &条件文_帳面貸方,
              &条件文_部門, &条件文_科目期末, &条件文_集計期末, &条件文_集計期間, &条件文_明細期末,
              &条件文_明細期間, &条件文_消費税借方部門, &条件文_消費税貸方部門, &条件文_相手})
            text->clear();
        摘要文パラメータ = vb::Variant::null();
        税抜税込名 = 検索条件_.税抜税込 == 1 ? QStringLiteral("税抜") : QStringLiteral("税込");
        // The trial balance and the statements build their own texts inside their kinds.
        if (検索条件_.出力種別 == 4 || 検索条件_.出力種別 == 7) return QString();
        build期間();
        QString credit, debit;
        build部門(credit, debit);
        build科目();
        build摘要();
        if (検索条件_.付箋 > 0) {
            const QString piece = QStringLiteral(" and (付箋 =%1) ").arg(検索条件_.付箋);
            条件文_貸方 += piece;
            条件文_借方 += piece;
        }
        const auto& from = 検索条件_.伝票番号From;
        if (!from.isNull() && !from.isEmpty() && vb::Val(vb::CStr(from)) > 0) {
            const QString piece = QStringLiteral(" and (T_仕訳伝票明細.ID >=%1 and T_仕訳伝票明細.ID <=%2) ")
                                      .arg(num(from), num(検索条件_.伝票番号To));
            条件文_貸方 += piece;
            条件文_借方 += piece;
        }
        const QString kind = 検索条件_.税抜税込 == 1 ? QStringLiteral("税抜") : QStringLiteral("税込");
        const QString cc = QStringLiteral("T_仕訳伝票明細.貸方%1金額").arg(kind);
        const QString dc = QStringLiteral("T_仕訳伝票明細.借方%1金額").arg(kind);
        const bool lo = !検索条件_.金額From.isNull(), hi = !検索条件_.金額To.isNull();
        const QString f = num(検索条件_.金額From), t = num(検索条件_.金額To);
        if (lo && hi)
            applyBySide(QStringLiteral(" (%1>=%2 And %1<=%3) ").arg(cc, f, t),
                        QStringLiteral(" (%1>=%2 And %1<=%3) ").arg(dc, f, t));
        else if (lo)
            applyBySide(QStringLiteral(" (%1>=%2) ").arg(cc, f), QStringLiteral(" (%1>=%2) ").arg(dc, f));
        else if (hi)
            applyBySide(QStringLiteral(" (%1<=%2) ").arg(cc, t), QStringLiteral(" (%1<=%2) ").arg(dc, t));
        build仕訳タイプ();
        build相手と仕訳();
        build科目期末(credit, debit);
        return QString();
    });
}

void CB伝票検索::build期間() {
    const auto& r = 検索条件_;
    const QString d1 = ymd(r.日付From), d2 = ymd(r.日付To);
    const bool same = vb::CDbl(r.日付From) == vb::CDbl(r.日付To);
    const QString piece = periodPiece(r);
    if (r.貸借選択 == 1 || r.貸借選択 == 3) 条件文_貸方 = piece;
    if (r.貸借選択 == 1 || r.貸借選択 == 2) 条件文_借方 = piece;
    条件文_消費税日付 = same ? QStringLiteral("(Q_仕訳データ消費税.日付 = #%1#)").arg(d1)
                             : QStringLiteral("(Q_仕訳データ消費税.日付 Between #%1# And #%2#)").arg(d1, d2);
    if (const auto before = daysBeforeThePeriod())
        条件文_期間前 = ledger::CountedLines{}.dated(before->first, before->second) + QStringLiteral(" and ");
}

std::optional<std::pair<QString, QString>> CB伝票検索::daysBeforeThePeriod() const {
    const vb::Variant start = g会社.会計期間開始日;
    const vb::Variant from = 検索条件_.日付From;
    if (vb::CDbl(start) >= vb::CDbl(from)) return std::nullopt;
    return std::pair{u'#' + ymd(start) + u'#', u'#' + ymd(vb::Variant::date(vb::CDbl(from) - 1)) + u'#'};
}

QString CB伝票検索::periodCondition() const { return periodPiece(検索条件_); }

QString CB伝票検索::accountIdsInRange() const {
    const auto& r = 検索条件_;
    if (r.主科目From.isNull()) return {};
    if (r.副科目From.isNull())
        return QStringLiteral(
                   "SELECT T_範囲.主科目ID FROM T_主科目 AS T_範囲 WHERE T_範囲.主科目の順番 >= %1 and "
                   "T_範囲.主科目の順番 <= %2")
            .arg(num(r.主科目From), num(r.主科目To));
    return QStringLiteral(
               "SELECT T_範囲.主科目ID FROM T_副科目 AS T_範囲 WHERE T_範囲.主副コード >= %1 and "
               "T_範囲.主副コード <= %2")
        .arg(quoted(r.主副コードFrom), quoted(r.主副コードTo));
}

QString CB伝票検索::byDateIndex(const QString& condition) {
    // Adding 0 keeps every value (a Null stays Null) but is no column SQLite can look up by index.
    static const QRegularExpression kAccountTest(
        QStringLiteral("(T_仕訳伝票明細\\.(借方|貸方)主科目ID) IN \\("));
    return QString(condition).replace(kAccountTest, QStringLiteral("\\1+0 IN ("));
}

void CB伝票検索::build部門(QString& credit, QString& debit) {
    const auto& r = 検索条件_;
    if (!r.部門From.isNull()) {
        const QString f = num(r.部門From), t = num(r.部門To);
        credit = QStringLiteral(" (T_部門_1.順番 >= %1 and T_部門_1.順番 <= %2) ").arg(f, t);
        debit = QStringLiteral(" (T_部門.順番 >= %1 and T_部門.順番 <= %2) ").arg(f, t);
        条件文_部門 = debit;
        applyBySide(credit, debit);
        条件文_帳面借方 +=
            QStringLiteral("(T_帳面データ.借方部門の順番>=%1 And T_帳面データ.借方部門の順番<=%2) and ")
                .arg(f, t);
        条件文_帳面貸方 +=
            QStringLiteral("(T_帳面データ.貸方部門の順番>=%1 And T_帳面データ.貸方部門の順番<=%2) and ")
                .arg(f, t);
        条件文_消費税借方部門 += QStringLiteral(
                                     " (Q_仕訳データ消費税.借方部門の順番 >= %1 and "
                                     "Q_仕訳データ消費税.借方部門の順番 <= %2) ")
                                     .arg(f, t);
        条件文_消費税貸方部門 += QStringLiteral(
                                     " (Q_仕訳データ消費税.貸方部門の順番 >= %1 and "
                                     "Q_仕訳データ消費税.貸方部門の順番 <= %2) ")
                                     .arg(f, t);
        return;
    }
    // A list without any department above 0 asks for no department at all.
    if (!hasUsedElement(r.部門リスト)) return;
    const auto& list = r.部門リスト;
    条件文_消費税借方部門 += QStringLiteral(" (%1) and ")
                                 .arg(orList(list, QStringLiteral(" Q_仕訳データ消費税.借方部門の順番 = ")));
    条件文_消費税貸方部門 += QStringLiteral(" (%1) and ")
                                 .arg(orList(list, QStringLiteral(" Q_仕訳データ消費税.貸方部門の順番 = ")));
    条件文_帳面借方 =
        QStringLiteral(" (%1) and ").arg(orList(list, QStringLiteral(" T_帳面データ.借方部門の順番 = ")));
    条件文_帳面貸方 =
        QStringLiteral(" (%1) and ").arg(orList(list, QStringLiteral(" T_帳面データ.貸方部門の順番 = ")));
    credit = QStringLiteral(" (%1) ").arg(orList(list, QStringLiteral(" T_部門_1.順番 = ")));
    debit = QStringLiteral(" (%1) ").arg(orList(list, QStringLiteral(" T_部門.順番 = ")));
    条件文_部門 = debit;
    applyBySide(credit, debit);
}

void CB伝票検索::build科目() {
    const auto& r = 検索条件_;
    if (!r.主科目From.isNull()) {
        const QString f = num(r.主科目From), t = num(r.主科目To);
        if (r.副科目From.isNull()) {
            // The accounts in range by their IDs, so that the lines are found through the indexes
            // of their account columns instead of by reading every line.
            const QString ids = QStringLiteral(
                " (T_仕訳伝票明細.%1主科目ID IN (SELECT T_範囲.主科目ID FROM T_主科目 AS T_範囲 WHERE "
                "T_範囲.主科目の順番 >= %2 and T_範囲.主科目の順番 <= %3))");
            applyBySide(ids.arg(QStringLiteral("貸方"), f, t), ids.arg(QStringLiteral("借方"), f, t));
            条件文_帳面借方 +=
                QStringLiteral(
                    " (T_帳面データ.借方主科目の順番 >= %1 and T_帳面データ.借方主科目の順番 <= %2) ")
                    .arg(f, t);
            条件文_帳面貸方 +=
                QStringLiteral(
                    " (T_帳面データ.貸方主科目の順番 >= %1 and T_帳面データ.貸方主科目の順番 <= %2) ")
                    .arg(f, t);
        } else {
            const QString lo = num(vb::Variant(four(r.主科目From) + four(r.副科目From)));
            const QString hi = num(vb::Variant(four(r.主科目To) + four(r.副科目To)));
            const QString code = QStringLiteral("IIf([%1].[主副コード]<>'',Val([%1].[主副コード]),0)");
            const QString range = QStringLiteral(" (%1>=%2 And %1<=%3) ");
            // A line's sub-account is one of its main account's (the slip refuses any other), so
            // the lines are found through the index of the side's main account, among the main
            // accounts of the sub-accounts in range; their sub-accounts are then looked up among
            // the sub-accounts in range, whose codes are read once for the whole statement (a
            // line without a sub-account, or with one that is missing, is in no range from 1). A
            // range from 0 also takes lines without a sub-account, of any main account: each
            // line's sub-account code is compared.
            const QString inRange = range.arg(code.arg(QStringLiteral("T_範囲")), lo, hi);
            const bool fromOne = vb::Val(lo) > 0;
            auto side = [&](const QString& name, const QString& sub) {
                if (!fromOne) return QStringLiteral(" (%1) ").arg(range.arg(code.arg(sub), lo, hi));
                return QStringLiteral(
                           " (T_仕訳伝票明細.%1主科目ID IN (SELECT T_範囲.主科目ID FROM T_副科目 AS T_範囲 "
                           "WHERE %2) And T_仕訳伝票明細.%1副科目ID IN (SELECT T_範囲.副科目ID FROM T_副科目 "
                           "AS T_範囲 WHERE %2)) ")
                    .arg(name, inRange);
            };
            applyBySide(side(QStringLiteral("貸方"), QStringLiteral("T_副科目_1")),
                        side(QStringLiteral("借方"), QStringLiteral("T_副科目")));
            const QString from = quoted(r.主副コードFrom), to = quoted(r.主副コードTo);
            条件文_帳面借方 +=
                QStringLiteral(" (T_帳面データ.借方主副コード >= %1 and T_帳面データ.借方主副コード <= %2) ")
                    .arg(from, to);
            条件文_帳面貸方 +=
                QStringLiteral(" (T_帳面データ.貸方主副コード >= %1 and T_帳面データ.貸方主副コード <= %2) ")
                    .arg(from, to);
        }
    }
    if (条件番号_ == 4 && r.全主科目) {
        条件文_帳面借方.clear();
        条件文_帳面貸方.clear();
    }
}

QString CB伝票検索::仕訳Where() const {
    const QString once = QStringLiteral(" (") + 条件文_借方 + kLive;
    if (条件文_仕訳 != once + QStringLiteral("or (") + 条件文_貸方 + kLive) return 条件文_仕訳;
    if (条件文_借方 == 条件文_貸方) return once;
    // Both sides begin with the period and end with the live test: those are tested once, outside
    // the choice between the sides, instead of once in each side and again for the line found by
    // either (the rows are the same: the sides differ only in pieces joined by "and", each in its
    // parentheses).
    const QString period = periodPiece(検索条件_) + QStringLiteral(" and ");
    if (!条件文_借方.startsWith(period) || !条件文_貸方.startsWith(period)) return 条件文_仕訳;
    return QStringLiteral(" (%1((%2) or (%3))%4")
        .arg(period, 条件文_借方.mid(period.size()), 条件文_貸方.mid(period.size()), kLive);
}

void CB伝票検索::build摘要() {
    const auto& r = 検索条件_;
    if (r.摘要文.isEmpty()) return;
    QString piece;
    if (r.摘要条件 == 1) {
        piece = QStringLiteral(" and (摘要 Like @摘要文) ");
        摘要文パラメータ = vb::Variant(containsPattern(r.摘要文));
    } else {
        piece = QStringLiteral(" and (摘要 = @摘要文) ");
        摘要文パラメータ = vb::Variant(r.摘要文);
    }
    条件文_貸方 += piece;
    条件文_借方 += piece;
}

void CB伝票検索::build仕訳タイプ() {
    const int16_t code = 検索条件_.仕訳タイプ;
    QString piece;
    if (code == 1 || code == 4 || code == 7)
        piece = QStringLiteral(" (T_仕訳伝票明細.仕訳タイプ=%1) ").arg(code);
    else if (code == 8)
        piece = QStringLiteral(
            " (T_仕訳伝票明細.仕訳タイプ=2or T_仕訳伝票明細.仕訳タイプ=3 or T_仕訳伝票明細.仕訳タイプ=5 or "
            "T_仕訳伝票明細.仕訳タイプ=6) ");
    if (piece.isEmpty()) return;
    append(条件文_貸方, piece);
    append(条件文_借方, piece);
}

void CB伝票検索::build相手と仕訳() {
    const auto& r = 検索条件_;
    struct Range {
        const vb::Variant& from;
        const vb::Variant& to;
    };
    const Range ranges[] = {{r.相手部門From, r.相手部門To},
                            {r.相手主科目From, r.相手主科目To},
                            {r.相手副科目From, r.相手副科目To}};
    // The pieces of one group joined with " and ", each only when its From is given.
    auto group = [&](const QStringList& columns, const QString& first) {
        QString text;
        for (int i = 0; i < 3; ++i) {
            if (ranges[i].from.isNull()) continue;
            const QString lead = (i == 0 && !first.isEmpty()) ? first : QStringLiteral(" ( ");
            const QString piece = QStringLiteral("%1%2>= %3 AND %2<=%4) ")
                                      .arg(lead, columns[i], num(ranges[i].from), num(ranges[i].to));
            text += text.isEmpty() ? piece : QStringLiteral(" and ") + piece;
        }
        return text;
    };
    if (r.個別表示 != 1) {
        if (r.相手条件 == 1) {
            const QString p =
                group({QStringLiteral("T_部門_2.順番"), QStringLiteral("T_主科目_2.主科目の順番"),
                       QStringLiteral("T_副科目_2.コード")},
                      {});
            const QString q =
                group({QStringLiteral("T_部門_3.順番"), QStringLiteral("T_主科目_3.主科目の順番"),
                       QStringLiteral("T_副科目_3.コード")},
                      {});
            if (!p.isEmpty()) 条件文_相手 = QStringLiteral(" (%1) or (%2) ").arg(p, q);
            // Each side tests its own counter account (借方の相手… of a debit line, 貸方の相手… of a
            // credit line), in parentheses: the two groups joined by "or" and appended as they stand
            // would let a line through on the other side's counter alone, whatever its date, account
            // or deletion, and would take the ledger's own account for a counter.
            if (!条件文_相手.isEmpty() && !条件文_貸方.isEmpty()) {
                条件文_貸方 += QStringLiteral(" and (%1) ").arg(q);
                条件文_借方 += QStringLiteral(" and (%1) ").arg(p);
            }
        }
        switch (r.貸借選択) {
            case 3:
                条件文_仕訳 = QStringLiteral(" (") + 条件文_貸方 + kLive;
                break;
            case 2:
                条件文_仕訳 = QStringLiteral(" (") + 条件文_借方 + kLive;
                break;
            case 1:
                条件文_仕訳 =
                    QStringLiteral(" (") + 条件文_借方 + kLive + QStringLiteral("or (") + 条件文_貸方 + kLive;
                break;
            default:
                break;
        }
        return;
    }
    if (r.相手条件 != 1) return;
    QString p = group({QStringLiteral("Q_仕訳データ.借方相手部門の順番"),
                       QStringLiteral("Q_仕訳データ.借方相手主科目の順番"),
                       QStringLiteral("Q_仕訳データ.借方相手副科目のコード")},
                      {});
    QString q = group({QStringLiteral("Q_仕訳データ.貸方相手部門の順番"),
                       QStringLiteral("Q_仕訳データ.貸方相手主科目の順番"),
                       QStringLiteral("Q_仕訳データ.貸方相手副科目のコード")},
                      QStringLiteral("( "));
    if (!p.isEmpty()) p = QStringLiteral(" (%1) ").arg(p);
    if (!q.isEmpty()) q = QStringLiteral(" (%1) ").arg(q);
    if (!p.isEmpty() && !q.isEmpty()) 条件文_相手 = QStringLiteral(" WHERE ( %1 ) or ( %2) ").arg(p, q);
}

void CB伝票検索::build科目期末(const QString& credit, const QString& debit) {
    const auto& r = 検索条件_;
    const QString d2 = ymd(r.日付To);
    const bool all = 条件番号_ == 4 && r.全主科目;
    const QString f = num(r.主科目From), t = num(r.主科目To);
    if (credit.isEmpty() && debit.isEmpty()) {
        if (all) {
            const QString x = QStringLiteral(
                                  " (((T_仕訳伝票明細.日付 <=#%1#) and (T_仕訳伝票明細.削除=2) and  "
                                  "(T_仕訳伝票.削除=2))) ")
                                  .arg(d2);
            条件文_科目期末 = x + QStringLiteral(" or ") + x.mid(1);
        } else {
            条件文_科目期末 = QStringLiteral(
                                  " (((T_仕訳伝票明細.日付 <=#%1#) and (T_仕訳伝票明細.削除=2) and  "
                                  "(T_仕訳伝票.削除=2) and "
                                  "(T_主科目_1.主科目の順番>=%2 AND T_主科目_1.主科目の順番<=%3)))  or "
                                  "(((T_仕訳伝票明細.日付 "
                                  "<=#%1#) and (T_仕訳伝票明細.削除=2) and  (T_仕訳伝票.削除=2) and "
                                  "(T_主科目.主科目の順番>=%2 "
                                  "AND T_主科目.主科目の順番<=%3))) ")
                                  .arg(d2, f, t);
        }
        return;
    }
    if (all) {
        条件文_科目期末 = QStringLiteral(
                              " (((T_仕訳伝票明細.日付 <=#%1#) and (%2) and (T_仕訳伝票明細.削除=2) and "
                              "(T_仕訳伝票.削除=2)))  or (((T_仕訳伝票明細.日付 <=#%1#) and (%3) and "
                              "(T_仕訳伝票明細.削除=2) and  (T_仕訳伝票.削除=2))) ")
                              .arg(d2, credit, debit);
    } else {
        条件文_科目期末 =
            QStringLiteral(
                " (((T_仕訳伝票明細.日付 <=#%1#) and (%2) and (T_仕訳伝票明細.削除=2) and "
                "(T_仕訳伝票.削除=2) and "
                "(T_主科目_1.主科目の順番>=%4 AND T_主科目_1.主科目の順番<=%5)))  or (((T_仕訳伝票明細.日付 "
                "<=#%1#) and (%3) and (T_仕訳伝票明細.削除=2) and  (T_仕訳伝票.削除=2) and "
                "(T_主科目.主科目の順番>=%4 AND T_主科目.主科目の順番<=%5))) ")
                .arg(d2, credit, debit, f, t);
    }
}
