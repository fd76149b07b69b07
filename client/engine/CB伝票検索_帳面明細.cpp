// The ledger's period lines and display rows: the live journal lines of the period that touch the
// ledger's accounts are copied from the company file into T_帳面データ (with a tax line for every
// taxed side when the ledger covers the consumption-tax accounts), then turned into the rows of
// T_帳面表示データ, each seen from the ledger's side, by one INSERT ... SELECT per kind of row.
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "client/engine/CB伝票検索.h"
#include "client/engine/CB伝票検索_帳面共通.h"
#include "client/engine/I進捗.h"
#include "client/engine/帳面対象明細.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/vb/Error.h"

namespace {

const QString kDestination = QStringLiteral("T_帳面データ");

// The masters the period lines join by their keys, each looked up up to four times a line.
const std::vector<std::pair<QString, QString>> kKeyedMasters = {
    {QStringLiteral("T_主科目"), QStringLiteral("主科目ID")},
    {QStringLiteral("T_副科目"), QStringLiteral("副科目ID")},
    {QStringLiteral("T_部門"), QStringLiteral("ID")},
    {QStringLiteral("T_税区分"), QStringLiteral("ID")}};

QString line(const QString& name, int32_t number, const QString& text) {
    return dfSemCreate(name, number, text, {});
}

// A column of T_帳面データ: its name and the expression that computes it from a journal line and
// its masters.
struct PeriodColumn {
    QString name, expression;
};

// The columns of T_帳面データ computed from a journal line and its masters.
std::vector<PeriodColumn> periodColumns() {
    std::vector<PeriodColumn> c;
    const QString line = QStringLiteral("T_仕訳伝票明細.");
    for (const QString& own :
         {QStringLiteral("明細ID"), QStringLiteral("ID"), QStringLiteral("月度"), QStringLiteral("順番"),
          QStringLiteral("伝票タイプ"), QStringLiteral("仕訳タイプ"), QStringLiteral("日付"),
          QStringLiteral("摘要"), QStringLiteral("グループ順番")})
        c.push_back({own, line + own});
    // IIf takes a comparison (an In list too) as its condition as it stands; an Or of two
    // comparisons is turned into a truth value by a function call for every line.
    c.push_back({QStringLiteral("付箋赤"), QStringLiteral("IIf(T_仕訳伝票明細.付箋 In (1,3),'★','')")});
    c.push_back({QStringLiteral("付箋青"), QStringLiteral("IIf(T_仕訳伝票明細.付箋 In (2,3),'★','')")});
    struct Side {
        QString name, main, sub, department, tax, counterDepartment, counterMain, counterSub;
    };
    const Side sides[] = {
        {QStringLiteral("借方"), QStringLiteral("T_主科目"), QStringLiteral("T_副科目"),
         QStringLiteral("T_部門"), QStringLiteral("T_税区分"), QStringLiteral("T_部門_2"),
         QStringLiteral("T_主科目_2"), QStringLiteral("T_副科目_2")},
        {QStringLiteral("貸方"), QStringLiteral("T_主科目_1"), QStringLiteral("T_副科目_1"),
         QStringLiteral("T_部門_1"), QStringLiteral("T_税区分_1"), QStringLiteral("T_部門_3"),
         QStringLiteral("T_主科目_3"), QStringLiteral("T_副科目_3")}};
    for (const Side& s : sides) {
        const QString l = line + s.name;
        auto add = [&](const QString& column, const QString& expression) {
            c.push_back({s.name + column, expression});
        };
        add(QStringLiteral("主科目の順番"), s.main + QStringLiteral(".主科目の順番"));
        add(QStringLiteral("主科目名"), s.main + QStringLiteral(".主科目名"));
        add(QStringLiteral("貸借区分"), s.main + QStringLiteral(".貸借区分"));
        add(QStringLiteral("副科目のコード"), s.sub + QStringLiteral(".コード"));
        add(QStringLiteral("副科目名"), s.sub + QStringLiteral(".副科目名"));
        add(QStringLiteral("主副コード"),
            QStringLiteral("IIf(%1.主副コード<>'',%1.主副コード,Null)").arg(s.sub));
        add(QStringLiteral("部門の順番"), s.department + QStringLiteral(".順番"));
        add(QStringLiteral("部門名"), s.department + QStringLiteral(".名"));
        add(QStringLiteral("入力金額"), l + QStringLiteral("入力金額"));
        add(QStringLiteral("税抜金額"), l + QStringLiteral("税抜金額"));
        add(QStringLiteral("税込金額"), l + QStringLiteral("税込金額"));
        add(QStringLiteral("の税金額"), QStringLiteral("IIf(%1税金額=0,Null,%1税金額)").arg(l));
        add(QStringLiteral("カッコ"), QStringLiteral("IIf(%1税処理=3,'(','')").arg(l));
        add(QStringLiteral("金額"), QStringLiteral("IIf(%1税処理=3,%1入力金額,%1入力金額+%1税金額)").arg(l));
        add(QStringLiteral("税区分コード"), s.tax + QStringLiteral(".コード"));
        add(QStringLiteral("税貸借"), QStringLiteral("IIf(%1.貸借<>'',%1.貸借,Null)").arg(s.tax));
        add(QStringLiteral("事業区分"), l + QStringLiteral("事業区分"));
        add(QStringLiteral("N税抜"), l + QStringLiteral("N税抜"));
        add(QStringLiteral("N税込"), l + QStringLiteral("N税込"));
        add(QStringLiteral("相手部門の順番"), s.counterDepartment + QStringLiteral(".順番"));
        add(QStringLiteral("相手部門"),
            QStringLiteral("IIf(%1の相手部門ID=-1,'',%2.名)").arg(l, s.counterDepartment));
        add(QStringLiteral("相手主科目の順番"), s.counterMain + QStringLiteral(".主科目の順番"));
        add(QStringLiteral("相手主科目"),
            QStringLiteral("IIf(%1の相手主科目ID=-1,'諸口',%2.主科目名)").arg(l, s.counterMain));
        add(QStringLiteral("相手副科目のコード"), s.counterSub + QStringLiteral(".コード"));
        add(QStringLiteral("相手主副コード"), s.counterSub + QStringLiteral(".主副コード"));
        add(QStringLiteral("相手副科目"),
            QStringLiteral("IIf(%1の相手副科目ID=-1,'',%2.副科目名)").arg(l, s.counterSub));
    }
    return c;
}

// The columns the display rows of a run without one-by-one counter entries read from
// T_帳面データ: the entry row of each side (its amount and, in a tax-exclusive run, its
// multiplicity class) and the side conditions. The other columns are neither computed nor copied
// for such a run and stay Null.
QStringList entryRowColumns(const QString& word) {
    QStringList c = {QStringLiteral("明細ID"),     QStringLiteral("ID"),         QStringLiteral("順番"),
                     QStringLiteral("伝票タイプ"), QStringLiteral("仕訳タイプ"), QStringLiteral("日付"),
                     QStringLiteral("摘要"),       QStringLiteral("付箋赤"),     QStringLiteral("付箋青")};
    for (const QString& side : {QStringLiteral("借方"), QStringLiteral("貸方")}) {
        for (const QString& column :
             {QStringLiteral("主科目の順番"), QStringLiteral("主科目名"), QStringLiteral("副科目のコード"),
              QStringLiteral("副科目名"), QStringLiteral("主副コード"), QStringLiteral("部門の順番"),
              QStringLiteral("部門名"), QStringLiteral("税区分コード"), QStringLiteral("事業区分"),
              QStringLiteral("相手部門の順番"), QStringLiteral("相手部門"),
              QStringLiteral("相手主科目の順番"), QStringLiteral("相手主科目"),
              QStringLiteral("相手副科目のコード"), QStringLiteral("相手副科目")})
            c << side + column;
        c << side + word + QStringLiteral("金額");
        if (word == QStringLiteral("税抜")) c << side + QStringLiteral("N税抜");
    }
    return c;
}

// The columns the display rows of a run with one-by-one counter entries read from T_帳面データ:
// those of a run without them, the group of the line and each side's class (which rows a line
// gives), the counter's sub-account code (a group's rows show it as their account's), and in a
// tax-exclusive run each side's tax amount and tax side (the tax rows of a group). The other
// columns stay Null.
QStringList oneByOneColumns(const QString& word) {
    QStringList c = entryRowColumns(word);
    c << QStringLiteral("グループ順番");
    const bool excluded = word == QStringLiteral("税抜");
    for (const QString& side : {QStringLiteral("借方"), QStringLiteral("貸方")}) {
        c << side + QStringLiteral("相手主副コード");
        if (!excluded) c << side + QStringLiteral("N") + word;
        if (excluded) c << side + QStringLiteral("の税金額") << side + QStringLiteral("税貸借");
    }
    return c;
}

// Every live line of a live slip with the masters of both sides, with the columns named (all when
// none are); the aliases are those the condition texts name.
QString periodLines(const QStringList& wanted = {}) {
    const std::pair<const char16_t*, const char16_t*> joins[] = {
        {u"T_主科目", u"T_仕訳伝票明細.借方主科目ID = T_主科目.主科目ID"},
        {u"T_主科目 AS T_主科目_1", u"T_仕訳伝票明細.貸方主科目ID = T_主科目_1.主科目ID"},
        {u"T_副科目", u"T_仕訳伝票明細.借方副科目ID = T_副科目.副科目ID"},
        {u"T_副科目 AS T_副科目_1", u"T_仕訳伝票明細.貸方副科目ID = T_副科目_1.副科目ID"},
        {u"T_部門", u"T_仕訳伝票明細.借方部門ID = T_部門.ID"},
        {u"T_部門 AS T_部門_1", u"T_仕訳伝票明細.貸方部門ID = T_部門_1.ID"},
        {u"T_主科目 AS T_主科目_2", u"T_仕訳伝票明細.借方の相手主科目ID = T_主科目_2.主科目ID"},
        {u"T_主科目 AS T_主科目_3", u"T_仕訳伝票明細.貸方の相手主科目ID = T_主科目_3.主科目ID"},
        {u"T_副科目 AS T_副科目_2", u"T_仕訳伝票明細.借方の相手副科目ID = T_副科目_2.副科目ID"},
        {u"T_副科目 AS T_副科目_3", u"T_仕訳伝票明細.貸方の相手副科目ID = T_副科目_3.副科目ID"},
        {u"T_部門 AS T_部門_2", u"T_仕訳伝票明細.借方の相手部門ID = T_部門_2.ID"},
        {u"T_部門 AS T_部門_3", u"T_仕訳伝票明細.貸方の相手部門ID = T_部門_3.ID"},
        {u"T_税区分", u"T_仕訳伝票明細.借方税区分ID = T_税区分.ID"},
        {u"T_税区分 AS T_税区分_1", u"T_仕訳伝票明細.貸方税区分ID = T_税区分_1.ID"},
    };
    const ledger::CountedLines lines;
    QString from = QStringLiteral("T_仕訳伝票明細 INNER JOIN T_仕訳伝票 ON ") + lines.slipOfLine();
    for (const auto& [table, on] : joins)
        from = QStringLiteral("(%1) LEFT JOIN %2 ON %3")
                   .arg(from, QString::fromUtf16(table), QString::fromUtf16(on));
    QStringList columns;
    for (const PeriodColumn& c : periodColumns())
        if (wanted.isEmpty() || wanted.contains(c.name))
            columns << QStringLiteral("%1 AS %2").arg(c.expression, c.name);
    return QStringLiteral("SELECT %1 FROM %2 WHERE (%3)")
        .arg(columns.join(QStringLiteral(", ")), from, lines.live());
}

// The lines with those of their masters a condition text names (T_部門.順番, T_副科目_1.主副コード
// ...) joined under the names it gives them: a count of the lines the condition finds reads the
// accounts' index and the lines alone when it names none.
QString linesWithMastersNamed(const QString& condition) {
    const std::pair<const char16_t*, const char16_t*> masters[] = {
        {u"T_主科目", u"T_主科目 ON T_仕訳伝票明細.借方主科目ID = T_主科目.主科目ID"},
        {u"T_主科目_1", u"T_主科目 AS T_主科目_1 ON T_仕訳伝票明細.貸方主科目ID = T_主科目_1.主科目ID"},
        {u"T_副科目", u"T_副科目 ON T_仕訳伝票明細.借方副科目ID = T_副科目.副科目ID"},
        {u"T_副科目_1", u"T_副科目 AS T_副科目_1 ON T_仕訳伝票明細.貸方副科目ID = T_副科目_1.副科目ID"},
        {u"T_部門", u"T_部門 ON T_仕訳伝票明細.借方部門ID = T_部門.ID"},
        {u"T_部門_1", u"T_部門 AS T_部門_1 ON T_仕訳伝票明細.貸方部門ID = T_部門_1.ID"},
    };
    QString from = QStringLiteral("T_仕訳伝票明細");
    for (const auto& [alias, join] : masters)
        if (condition.contains(QString::fromUtf16(alias) + u'.'))
            from = QStringLiteral("(%1) LEFT JOIN %2").arg(from, QString::fromUtf16(join));
    return from;
}

// A condition text without the " and " it may end with, so that it can be joined by AND.
QString withoutTrailingAnd(QString text) {
    text = text.trimmed();
    if (text.endsWith(QStringLiteral(" and"), Qt::CaseInsensitive)) text.chop(4);
    return text.trimmed();
}

}  // namespace

QString CB伝票検索::sf帳面_5データの取得() {
    const QString name = QStringLiteral("sf帳面_5データの取得 ");
    return vb::trap(name, [&] {
        const auto& r = 検索条件_;
        jet::Database& local = ledger::localDatabase();
        ledger::Writes writes(local);
        // The period's lines and the tax lines after them are copied under one window, taken down
        // before the step's writes are committed (which shows no progress).
        const HeldCopyWindow window(progressOn_ ? progress_ : nullptr);
        local.execute(QStringLiteral("DELETE T_帳面データ.* FROM T_帳面データ;"));
        // The period's lines are found through the accounts' indexes when the accounts have fewer
        // lines than the period; through the date index otherwise.
        const std::optional<bool> byAccount = accountsHaveFewerLines(periodCondition());
        if (!byAccount) return line(name, -1, QStringLiteral("sfCreateCollectionBySQL Err"));
        const auto indexed = [&](const QString& condition) {
            return *byAccount ? condition : byDateIndex(condition);
        };
        QString source, counted;
        if (r.個別表示 != 1) {
            source = periodLines(entryRowColumns(税抜税込名)) +
                     QStringLiteral(" AND (%1)").arg(indexed(仕訳Where()));
        } else if (!r.主科目From.isNull()) {
            const bool sub = !r.副科目From.isNull();
            const QString joins =
                sub ? QStringLiteral(
                          "(((T_仕訳伝票明細 LEFT JOIN T_部門 ON T_仕訳伝票明細.借方部門ID = T_部門.ID) LEFT "
                          "JOIN T_部門 AS "
                          "T_部門_1 ON T_仕訳伝票明細.貸方部門ID = T_部門_1.ID) LEFT JOIN T_副科目 ON "
                          "T_仕訳伝票明細.借方副科目ID = T_副科目.副科目ID) LEFT JOIN T_副科目 AS T_副科目_1 "
                          "ON "
                          "T_仕訳伝票明細.貸方副科目ID = T_副科目_1.副科目ID")
                    : QStringLiteral(
                          "(((T_仕訳伝票明細 LEFT JOIN T_主科目 ON T_仕訳伝票明細.借方主科目ID = "
                          "T_主科目.主科目ID) LEFT "
                          "JOIN T_主科目 AS T_主科目_1 ON T_仕訳伝票明細.貸方主科目ID = T_主科目_1.主科目ID) "
                          "LEFT JOIN "
                          "T_部門 ON T_仕訳伝票明細.借方部門ID = T_部門.ID) LEFT JOIN T_部門 AS T_部門_1 ON "
                          "T_仕訳伝票明細.貸方部門ID = T_部門_1.ID");
            // The lines a side's condition finds, with the test of the side's class (N税込) when
            // one is given.
            auto found = [&](const QString& test) {
                QStringList sides;
                const auto side = [&](const QString& condition, const QString& word) {
                    if (condition.isEmpty()) return;
                    sides << (test.isEmpty() ? QStringLiteral("(%1)").arg(indexed(condition))
                                             : QStringLiteral("((%1) AND Nz(T_仕訳伝票明細.%2N税込,0)%3)")
                                                   .arg(indexed(condition), word, test));
                };
                side(条件文_借方, QStringLiteral("借方"));
                side(条件文_貸方, QStringLiteral("貸方"));
                return sides.isEmpty() ? QStringLiteral("1=0") : sides.join(QStringLiteral(" OR "));
            };
            // A line the ledger's account stands in on its own (a line without group data is shown
            // on its own, as a line of class 1 would be), read as the accounts' (or the dates')
            // index gives it, so that the rows come as they are found.
            const QString own = found(QStringLiteral("<>3"));
            // Every line of a group in which the account stands against several counter entries,
            // but for the lines the first part has: the groups are found first, then their lines.
            const QString groups =
                QStringLiteral(
                    "SELECT DISTINCT T_仕訳伝票明細.ID, T_仕訳伝票明細.グループ順番 FROM %1 WHERE %2")
                    .arg(joins, found(QStringLiteral("=3")));
            const QString alias =
                sub ? QStringLiteral("Q_帳面相手副科目税込Sub2") : QStringLiteral("Q_帳面相手税込sub02");
            // Each line comes from one part alone, so the two need no UNION (which sets every row
            // apart before it gives the first).
            source = QStringLiteral(
                         "SELECT Q_仕訳データ.* FROM (%1 AND (%2)) AS Q_仕訳データ%3 UNION ALL SELECT "
                         "Q_仕訳データ.* FROM (%1 AND IIf(%2,0,1)=1) AS Q_仕訳データ INNER JOIN (%4) AS %5 "
                         "ON Q_仕訳データ.ID = %5.ID AND Q_仕訳データ.グループ順番 = %5.グループ順番%3")
                         .arg(periodLines(oneByOneColumns(税抜税込名)), own, 条件文_相手, groups, alias);
            // The live lines the conditions find, counted through the accounts' (or the dates')
            // index alone, are about as many as the rows: the lines of the account's own and its
            // groups' lines on the account (the groups' other lines and the lines of deleted slips
            // aside).
            const QString onAccount = found(QString());
            counted =
                QStringLiteral("SELECT T_仕訳伝票明細.明細ID FROM %1 WHERE T_仕訳伝票明細.削除=2 AND (%2)")
                    .arg(linesWithMastersNamed(onAccount), onAccount);
        }
        if (!source.isEmpty()) {
            // The lines shown one by one take the keyed copies without a count.
            const QString copied =
                sf仕訳DataCopy(local, kDestination, source, kKeyedMasters,
                               r.個別表示 == 1 ? KeyedCopies::Always : KeyedCopies::WhenMany, counted);
            if (copied == kCancel) return copied;
            // A copy that failed is reported as the failure it is, not as the operator's cancel.
            if (!copied.isEmpty() && copied != kEmpty)
                return copied + QStringLiteral(" | ") + line(name, -1, QStringLiteral("sf仕訳DataCopy Err"));
        }
        const QString taxed = sf帳面_5データの取得_消費税();
        if (taxed == kCancel) return taxed;
        if (!taxed.isEmpty())
            return taxed + QStringLiteral(" | ") +
                   line(name, -1, QStringLiteral("sf帳面_5データの取得_消費税 Err"));
        return QString();
    });
}

QString CB伝票検索::sf帳面_5データの取得_消費税() {
    const QString name = QStringLiteral("sf帳面_5データの取得_消費税 ");
    return vb::trap(name, [&]() -> QString {
        const auto& r = 検索条件_;
        if (r.税抜税込 == 2) return QString();
        // The tax queries hold no description: the description's parameter stays out of them.
        struct Restore {
            vb::Variant& target;
            vb::Variant kept;
            ~Restore() { target = kept; }
        } restore{摘要文パラメータ, std::exchange(摘要文パラメータ, vb::Variant::null())};
        const bool departments = !r.部門From.isNull() || !条件文_部門.isEmpty();
        struct Query {
            bool wanted;
            vb::Variant order;
            const char16_t *account, *side, *taxSide;
            const QString& department;
        };
        const Query queries[] = {
            {仮払消費税あり, 仮払消費税の順番, u"仮払消費税", u"借方", u"借", 条件文_消費税借方部門},
            {仮払消費税あり, 仮払消費税の順番, u"仮払消費税", u"貸方", u"借", 条件文_消費税貸方部門},
            {仮受消費税あり, 仮受消費税の順番, u"仮受消費税", u"借方", u"貸", 条件文_消費税借方部門},
            {仮受消費税あり, 仮受消費税の順番, u"仮受消費税", u"貸方", u"貸", 条件文_消費税貸方部門},
        };
        jet::Database& local = ledger::localDatabase();
        for (const Query& q : queries) {
            if (!q.wanted) continue;
            const QString s = QString::fromUtf16(q.side);
            QStringList columns = {QStringLiteral("明細ID"),
                                   QStringLiteral("ID"),
                                   QStringLiteral("月度"),
                                   QStringLiteral("順番"),
                                   QStringLiteral("伝票タイプ"),
                                   QStringLiteral("仕訳タイプ"),
                                   QStringLiteral("日付"),
                                   QStringLiteral("摘要"),
                                   QStringLiteral("借方税区分コード"),
                                   QStringLiteral("貸方税区分コード"),
                                   QStringLiteral("借方事業区分"),
                                   QStringLiteral("貸方事業区分"),
                                   QStringLiteral("付箋赤"),
                                   QStringLiteral("付箋青"),
                                   QStringLiteral("グループ順番"),
                                   QStringLiteral("借方N税抜"),
                                   QStringLiteral("借方N税込"),
                                   QStringLiteral("貸方N税抜"),
                                   QStringLiteral("貸方N税込")};
            for (QString& c : columns) c = QStringLiteral("Q_仕訳データ消費税.") + c;
            columns << QStringLiteral("%1 AS %2主科目の順番").arg(ledger::sqlNumber(q.order), s)
                    << QStringLiteral("'%1' AS %2主科目名").arg(QString::fromUtf16(q.account), s);
            for (const QString& c :
                 {QStringLiteral("部門の順番"), QStringLiteral("部門名"), QStringLiteral("主副コード"),
                  QStringLiteral("相手部門の順番"), QStringLiteral("相手部門"),
                  QStringLiteral("相手主科目の順番"), QStringLiteral("相手主科目"),
                  QStringLiteral("相手副科目のコード"), QStringLiteral("相手主副コード"),
                  QStringLiteral("相手副科目"), QStringLiteral("貸借区分")})
                columns << QStringLiteral("Q_仕訳データ消費税.%1%2").arg(s, c);
            columns << QStringLiteral("Q_仕訳データ消費税.%1の税金額 AS %1税抜金額").arg(s);
            QStringList where = {条件文_消費税日付};
            if (departments && !q.department.isEmpty()) where << withoutTrailingAnd(q.department);
            where
                << QStringLiteral("Q_仕訳データ消費税.%1の税金額 > 0").arg(s)
                << QStringLiteral("Q_仕訳データ消費税.%1税貸借 = '%2'").arg(s, QString::fromUtf16(q.taxSide));
            // The side's tax and category are first tested on the line's own values, so that only
            // the lines that are kept have their masters looked up.
            const ledger::CountedLines lines;
            const QString taxed = QStringLiteral(" AND %1 > 0 AND %2 In (%3)")
                                      .arg(lines.onSide(s, QStringLiteral("税金額")),
                                           lines.onSide(s, QStringLiteral("税区分ID")),
                                           ledger::taxCategoriesOf(QString::fromUtf16(q.taxSide)));
            const QString source = QStringLiteral("SELECT %1 FROM (%2%3) AS Q_仕訳データ消費税 WHERE %4")
                                       .arg(columns.join(QStringLiteral(", ")), periodLines(), taxed,
                                            where.join(QStringLiteral(" AND ")));
            const QString copied = sf仕訳DataCopy(local, kDestination, source, kKeyedMasters);
            // The operator's cancel, or a failure, ends the tax lines there.
            if (!copied.isEmpty() && copied != kEmpty) return copied;
        }
        return QString();
    });
}
