/*
 * Loads the account and tax lists from the company file and imports a checked journal file as
 * slips. The import compares the file's stamp, opens one transaction and lets ImportRun split,
 * check and buffer each line until its slip is complete. SlipWriter then inserts the slip's
 * header, gathers the lines in a recordset for the slip class to inspect, and inserts them. The
 * commit comes only after the last slip is written and the stamp of the bytes read has matched
 * too, so a stop before it keeps no slip.
 */
#include "client/import/M仕訳データ読込.h"

#include <QList>
#include <vector>

#include "client/context/M経理定数_Collections.h"
#include "client/import/M仕訳行分解.h"
#include "client/slips/CB仕訳伝票.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"

namespace {

const QString kChangedFile = QStringLiteral("ファイルが検証の後に変更されています。もう一度検証して下さい。");

// Null and empty read as 0, and a fraction is cut toward zero: 3.7 gives 3.
int64_t whole(const vb::Variant& v) {
    return v.isNull() || v.isEmpty() ? 0 : static_cast<int64_t>(vb::CDbl(v));
}
// Null stays an empty text rather than "0", so an account whose LEFT JOIN found no tax category is
// told apart from one with code 0.
QString codeText(const vb::Variant& v) {
    return v.isNull() || v.isEmpty() ? QString() : QString::number(whole(v));
}

// Takes the columns by position, so the SELECT lists of load主科目 and load副科目 must keep this order.
// `sub` tells whether a 副科目ID stands between the 主科目ID and the code.
読込科目 accountOf(jet::Query& q, bool sub) {
    読込科目 row;
    int at = 0;
    row.部門ID = whole(q.value(at++));
    row.主科目ID = whole(q.value(at++));
    if (sub) row.副科目ID = whole(q.value(at++));
    row.コード = whole(q.value(at++));
    row.端数計算 = static_cast<int16_t>(whole(q.value(at++)));
    const int64_t kind = whole(q.value(at++));
    // 0 and null both end as an empty text here, unlike the tax codes below, where a stored 0
    // stays "0".
    row.事業区分 = kind == 0 ? QString() : QString::number(kind);
    row.借方税区分コード = codeText(q.value(at++));
    row.貸方税区分コード = codeText(q.value(at++));
    return row;
}

// The default tax categories of an account (alias a) as their codes.
const QString kDefaults = QStringLiteral(
    " LEFT JOIN T_税区分 AS d ON a.借方税区分 = d.ID) LEFT JOIN T_税区分 AS c ON a.貸方税区分 = c.ID ");

void load主科目(jet::Database& db, bool 部門あり, C読込リスト& lists) {
    const QString columns =
        QStringLiteral("a.主科目ID, a.主科目の順番, a.端数計算, a.事業区分, d.コード, c.コード ");
    // kDefaults closes one parenthesis it does not open, so each FROM clause put before it must
    // leave exactly one open. Without departments the constant 0 takes the place of 部門ID, which
    // keeps the column positions accountOf counts on.
    const QString sql =
        部門あり ? QStringLiteral("SELECT r.部門ID, ") + columns +
                       QStringLiteral(
                           "FROM ((T_主科目残高 AS r INNER JOIN T_主科目 AS a ON r.主科目ID = a.主科目ID)") +
                       kDefaults + QStringLiteral("WHERE r.Enabled = 1 ORDER BY r.部門ID, a.主科目の順番")
                 : QStringLiteral("SELECT 0, ") + columns + QStringLiteral("FROM (T_主科目 AS a") +
                       kDefaults + QStringLiteral("WHERE a.Enabled = 1 ORDER BY a.主科目の順番");
    for (jet::Query q = db.query(sql); q.next();) lists.add主科目(accountOf(q, false));
}

void load副科目(jet::Database& db, bool 部門あり, C読込リスト& lists) {
    const QString columns =
        QStringLiteral("a.主科目ID, a.副科目ID, a.コード, a.端数計算, a.事業区分, d.コード, c.コード ");
    // With departments the Enabled flag of the balance row decides. Without them both the
    // sub-account and its main account must be enabled, which is why T_主科目 is joined only in that
    // branch.
    const QString sql =
        部門あり
            ? QStringLiteral("SELECT r.部門ID, ") + columns +
                  QStringLiteral(
                      "FROM ((T_副科目残高 AS r INNER JOIN T_副科目 AS a ON r.副科目ID = a.副科目ID)") +
                  kDefaults + QStringLiteral("WHERE r.Enabled = 1 ORDER BY r.部門ID, a.主科目ID, a.コード")
            : QStringLiteral("SELECT 0, ") + columns +
                  QStringLiteral(
                      "FROM ((T_副科目 AS a INNER JOIN T_主科目 AS m ON a.主科目ID = m.主科目ID)") +
                  kDefaults +
                  QStringLiteral("WHERE a.Enabled = 1 AND m.Enabled = 1 ORDER BY a.主科目ID, a.コード");
    for (jet::Query q = db.query(sql); q.next();) lists.add副科目(accountOf(q, true));
}

const QString kSides[] = {QStringLiteral("借方"), QStringLiteral("貸方")};

// Val reads the leading number and gives 0 for an empty text, so blank fields of the file are
// stored as 0 unless the caller tests for them first.
double number(const QString& text) { return vb::Val(text); }

// Writes the slips of one run on one connection; the caller's transaction holds them all.
class SlipWriter {
public:
    SlipWriter(std::shared_ptr<ado::Connection> connection, int32_t 入力者ID)
        : connection_(std::move(connection)), db_(connection_->database()), operator_(入力者ID) {}

    // "" or a failure text.
    QString write(const QList<仕訳読込DataType>& lines) {
        // `lines` must hold at least one line; ImportRun::flush returns early on an empty buffer.
        // The first line's date is used for the header and for every line of the slip.
        const 仕訳読込DataType& first = lines.first();
        const QDate date = vb::toQDate(vb::Variant(first.日付));
        const vb::Variant day = vb::Variant::date(date);
        insertHeader(first, day);
        // Has to be read before any line is inserted, since each further insert would replace the
        // last row ID.
        const qint64 slip = db_.lastInsertRowId();
        auto rst = std::make_shared<ado::Recordset>();
        // The condition on ID -1 is there to get the table's columns without existing rows; the
        // recordset serves as a buffer that addLine fills and insertLines reads back.
        rst->open(QStringLiteral("SELECT T_仕訳伝票明細.* FROM T_仕訳伝票明細 WHERE T_仕訳伝票明細.ID = -1"),
                  connection_, ado::adOpenStatic, ado::adLockBatchOptimistic);
        int order = 0;
        for (const 仕訳読込DataType& line : lines) addLine(*rst, line, slip, ++order, day, date);
        // Must run between filling and inserting, because it works on the whole slip in the
        // recordset and insertLines stores the values as it leaves them. On failure the header is
        // already inserted, and only the caller's uncommitted transaction takes it back.
        if (const QString failed = slips_.sfInspect_諸口(rst); !failed.isEmpty())
            return failed + QStringLiteral(" | ") +
                   dfSemCreate(QStringLiteral("sfDatasetSave "), -2,
                               QStringLiteral("sfInspect_諸口 の呼び出しでエラー"), QString());
        insertLines(*rst);
        return QString();
    }

private:
    void insertHeader(const 仕訳読込DataType& first, const vb::Variant& day) {
        // The split sets 定時仕訳ID and 定時仕訳月 together or not at all, so testing the first is enough
        // to dereference both.
        const bool periodic = first.定時仕訳ID.has_value();
        jet::Query header =
            db_.query(QStringLiteral("INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, 入力者ID, "
                                     "既印刷, 削除, 認証, 変更ロック, 編集中, "
                                     "定時仕訳IDTuki, 定時仕訳印) VALUES (3, ?, ?, ?, 2, 2, 0, 2, 2, ?, ?)"));
        header.bind(1, static_cast<int16_t>(number(first.仕訳タイプ)));
        header.bind(2, day);
        header.bind(3, operator_);
        // ID "12" with month "4" is stored as "12-4"; a slip without a periodic journal gets an
        // empty text and the mark 0.
        header.bind(
            4, periodic ? vb::Variant(*first.定時仕訳ID + u'-' + *first.定時仕訳月) : vb::Variant(QString()));
        header.bind(5, int16_t(periodic ? 1 : 0));
        header.next();
    }

    // The line fields addLine writes, in the order it writes them; a side's own after them.
    enum LineField { kID, k順番, k伝票タイプ, k仕訳タイプ, k日付, k月度, kSideFields };
    enum TailField { k摘要, k削除, k付箋, k定時仕訳ID, k定時仕訳月, k関連取引データコード, kTailCount };
    // The positions lie in one flat array: 6 head fields, 12 for the debit side, 12 for the credit
    // side, then the tail. The order here must match kSide in findLineFields, or values land in
    // the wrong columns without an error.
    enum SideField {
        k部門ID,
        k主科目ID,
        k副科目ID,
        k税区分ID,
        k税率,
        k税処理,
        k端数計算,
        k入力金額,
        k税抜金額,
        k税込金額,
        k税金額,
        k事業区分,
        kSideCount
    };

    // Field positions of the line recordset, found by name once a run: every slip's recordset is
    // opened on the same statement, so they stand for all of them.
    void findLineFields(const ado::Fields& fields) {
        // These three name lists run parallel to LineField, SideField and TailField; a field added
        // to one must be added at the same place in the other.
        static const QString kHead[] = {u"ID"_qs,         u"順番"_qs, u"伝票タイプ"_qs,
                                        u"仕訳タイプ"_qs, u"日付"_qs, u"月度"_qs};
        static const QString kSide[] = {u"部門ID"_qs,   u"主科目ID"_qs, u"副科目ID"_qs, u"税区分ID"_qs,
                                        u"税率"_qs,     u"税処理"_qs,   u"端数計算"_qs, u"入力金額"_qs,
                                        u"税抜金額"_qs, u"税込金額"_qs, u"税金額"_qs,   u"事業区分"_qs};
        static const QString kTail[] = {u"摘要"_qs,       u"削除"_qs,       u"付箋"_qs,
                                        u"定時仕訳ID"_qs, u"定時仕訳月"_qs, u"関連取引データコード"_qs};
        if (!lineFields_.empty()) return;
        for (const QString& name : kHead) lineFields_.push_back(fields.position(name));
        for (const QString& side : kSides)
            for (const QString& name : kSide) lineFields_.push_back(fields.position(side + name));
        for (const QString& name : kTail) lineFields_.push_back(fields.position(name));
    }

    ado::Field& sideField(const ado::Fields& fields, int side, SideField field) const {
        // For the credit side (1) and k入力金額 (7) the index is 6 + 1 * 12 + 7 = 25.
        return fields[lineFields_[size_t(kSideFields + side * kSideCount + field)]];
    }

    ado::Field& tailField(const ado::Fields& fields, TailField field) const {
        // The tail begins behind both sides, at 6 + 2 * 12 = 30 for k摘要.
        return fields[lineFields_[size_t(kSideFields + 2 * kSideCount + field)]];
    }

    void addLine(ado::Recordset& rst, const 仕訳読込DataType& line, qint64 slip, int order,
                 const vb::Variant& day, const QDate& date) {
        const ado::Fields& fields = rst.fields();
        findLineFields(fields);
        rst.addNew();
        fields[lineFields_[kID]].setValue(slip);
        fields[lineFields_[k順番]].setValue(order);
        fields[lineFields_[k伝票タイプ]].setValue(int16_t(3));
        fields[lineFields_[k仕訳タイプ]].setValue(static_cast<int16_t>(number(line.仕訳タイプ)));
        fields[lineFields_[k日付]].setValue(day);
        // A date in May 2024 gives 202405.
        fields[lineFields_[k月度]].setValue(date.year() * 100 + date.month());
        // Index 0 is debit and 1 is credit, the same order as kSides, from which the column names
        // were built.
        const 仕訳読込Side* sides[] = {&line.借方, &line.貸方};
        for (int s = 0; s < 2; ++s) {
            const 仕訳読込Side& side = *sides[s];
            const auto set = [&](SideField field, const vb::Variant& value) {
                sideField(fields, s, field).setValue(value);
            };
            set(k部門ID, number(side.部門));
            set(k主科目ID, side.主科目.isEmpty() ? vb::Variant::null() : vb::Variant(number(side.主科目)));
            set(k副科目ID, number(side.副科目));
            set(k税区分ID, number(side.税区分));
            set(k税率, number(side.税率));
            set(k税処理, number(side.税処理));
            set(k端数計算, side.端数計算);
            set(k入力金額, vb::Currency::fromDouble(number(side.入力金額)));
            set(k税抜金額, side.税抜金額);
            set(k税込金額, side.税込金額);
            set(k税金額, vb::Currency::fromDouble(number(side.税金額)));
            set(k事業区分, number(side.事業区分));
        }
        tailField(fields, k摘要).setValue(line.摘要);
        tailField(fields, k削除).setValue(int16_t(2));
        tailField(fields, k付箋).setValue(int16_t(0));
        // A line without a periodic journal stores 0 in both columns, not null.
        tailField(fields, k定時仕訳ID).setValue(line.定時仕訳ID ? number(*line.定時仕訳ID) : 0.0);
        tailField(fields, k定時仕訳月).setValue(line.定時仕訳月 ? number(*line.定時仕訳月) : 0.0);
        tailField(fields, k関連取引データコード).setValue(QStringLiteral("仕訳読込"));
        rst.update();
    }

    // The line rows by column position: every column of the table but the auto-numbered 明細ID.
    void insertLines(ado::Recordset& rst) {
        const ado::Fields& fields = rst.fields();
        // Built at the first slip and reused for the rest of the run, which holds because each
        // slip's recordset comes from the same SELECT.
        if (insertSql_.isEmpty()) {
            QStringList names;
            QStringList marks;
            for (int f = 0; f < fields.count(); ++f) {
                // Left out so that the database assigns the number itself.
                if (fields[f].name() == u"明細ID") continue;
                columns_.append(f);
                names << fields[f].name();
                marks << QStringLiteral("?");
            }
            insertSql_ = QStringLiteral("INSERT INTO T_仕訳伝票明細 (") + names.join(u", ") +
                         QStringLiteral(") VALUES (") + marks.join(u", ") + u')';
        }
        jet::Query insert = db_.query(insertSql_);
        for (rst.moveFirst(); !rst.eof(); rst.moveNext()) {
            // Parameters count from 1 while columns_ counts from 0; columns_ gives the recordset
            // position, which shifts once 明細ID has been skipped.
            for (qsizetype i = 0; i < columns_.size(); ++i)
                insert.bind(int(i + 1), fields[columns_[i]].value());
            insert.next();
            // Makes the prepared statement ready for the next row's values.
            insert.reset();
        }
    }

    // Must stay declared before db_: members are initialised in declaration order, and db_ is
    // taken from this connection, which the shared pointer also keeps alive.
    std::shared_ptr<ado::Connection> connection_;
    jet::Database& db_;
    int32_t operator_;
    CB仕訳伝票 slips_;
    QList<int> columns_;
    QString insertSql_;
    std::vector<int> lineFields_;
};

QString stopMessage(const QString& reason) {
    return reason + QStringLiteral("\n仕訳読込を中止しました。伝票は1枚も読込まれていません。");
}

// Splits and checks every line, collects the slips and writes each one when the next begins.
class ImportRun {
public:
    ImportRun(const C読込リスト& lists, const 仕訳読込環境& env, SlipWriter& writer)
        : lists_(lists), env_(env), writer_(writer) {}

    // "" when the whole file was written, else the reason of the stop. The lines are read as they
    // come, so that a file of any length is never held whole; one whose bytes are no longer those
    // checked (changed while it was read) is refused.
    QString run(const QString& path, const ファイル印& checked) {
        QString failed;
        // Returning false ends the reading; the reason is carried out of the callback in `failed`.
        const ファイル印 read = sf読込ファイル各行(path, [&](const 読込行& line) {
            ++lineNo_;
            if (env_.progress) env_.progress(lineNo_, line.text);
            if (env_.cancelled && env_.cancelled()) {
                failed = QStringLiteral("読込はキャンセルされました。");
                return false;
            }
            failed = readLine(line);
            return failed.isEmpty();
        });
        // Tested before the stamp, so that a line error or a cancel is reported as itself and not
        // as a changed file.
        if (!failed.isEmpty()) return failed;
        if (!(read == checked)) return kChangedFile;
        // No further "*" line follows the last slip, so it is written here.
        return flush();
    }

    int32_t written() const { return written_; }

private:
    QString readLine(const 読込行& line) {
        if (const QString refused = df読込行メッセージ(line, lineNo_); !refused.isEmpty()) return refused;
        仕訳読込DataType r;
        if (!sf仕訳行分解(line.text, env_.kind, r)) return df分解メッセージ(lineNo_);
        // Such a line neither opens nor closes a slip and is not checked further, though it must
        // still have passed the split.
        if (r.区切り == u"**") return QString();
        if (r.区切り == u"*") {
            // Flushed before slipNo_ goes up, so that an imbalance is reported under the number of
            // the slip just ended. At the first "*" the buffer is empty and nothing is written.
            if (const QString failed = flush(); !failed.isEmpty()) return failed;
            ++slipNo_;
        } else if (slipNo_ == 0) {
            return df伝票開始メッセージ(lineNo_);
        }
        // Both checks may change the record, the journal type for one, so the buffer must take it
        // only after them. The run stops at the first message.
        if (const QStringList m = df仕訳日付検査(r, env_, lineNo_); !m.isEmpty()) return m.first();
        if (const QStringList m = df仕訳行検査(lists_, r, lineNo_); !m.isEmpty()) return m.first();
        // The split does not fill 税込金額, so the totals can only be added up after the checks.
        debit_ += r.借方.税込金額;
        credit_ += r.貸方.税込金額;
        buffer_.append(r);
        return QString();
    }

    // Writes the collected slip, refusing it when it does not balance.
    QString flush() {
        if (buffer_.isEmpty()) return QString();
        // Debit 1100 against credit 1000 stops the run here, before anything of this slip is
        // inserted.
        if (debit_ != credit_) return df伝票金額メッセージ(slipNo_, debit_, credit_);
        if (const QString failed = writer_.write(buffer_); !failed.isEmpty()) return failed;
        ++written_;
        buffer_.clear();
        // The totals belong to one slip; left standing, they would be carried into the next one's
        // comparison.
        debit_ = credit_ = vb::Currency(0);
        return QString();
    }

    const C読込リスト& lists_;
    const 仕訳読込環境& env_;
    SlipWriter& writer_;
    QList<仕訳読込DataType> buffer_;
    int32_t lineNo_ = 0;
    int32_t slipNo_ = 0;
    int32_t written_ = 0;
    vb::Currency debit_;
    vb::Currency credit_;
};

}  // namespace

QString sf読込リスト作成(const QString& dbPath, const QString& password, bool 部門あり, C読込リスト& lists) {
    // The lists are filled as the queries run, so after a failure text they may be partly loaded.
    return vb::trap(QStringLiteral("sf読込リスト作成 "), [&]() -> QString {
        std::shared_ptr<ado::Connection> connection;
        if (const QString failed = sfGetConnect(connection, dbPath, password); !failed.isEmpty())
            return failed;
        ado::ScopedConnection scope(connection);
        jet::Database& db = connection->database();
        if (部門あり)
            for (jet::Query q = db.query(QStringLiteral("SELECT 順番, ID FROM T_部門 ORDER BY 順番"));
                 q.next();)
                lists.add部門(whole(q.value(0)), whole(q.value(1)));
        load主科目(db, 部門あり, lists);
        load副科目(db, 部門あり, lists);
        // The test for null is needed because in SQL NULL <> 1 is not true, and rows with no
        // deletion mark would drop out.
        for (jet::Query q = db.query(QStringLiteral("SELECT ID, コード, 税率, 税区分名 FROM T_税区分 WHERE "
                                                    "削除 IS NULL OR 削除 <> 1 ORDER BY コード"));
             q.next();)
            lists.add税区分({whole(q.value(0)), whole(q.value(1)), q.value(2), vb::CStr(q.value(3))});
        for (jet::Query q = db.query(QStringLiteral("SELECT ID FROM T_自動仕訳伝票 WHERE 定時仕訳 = 1"));
             q.next();)
            lists.add定時仕訳(whole(q.value(0)));
        lists.set税率(gCol税区分, gCol税率);
        return QString();
    });
}

仕訳読込結果 sf仕訳データ読込(const QString& path, const ファイル印& checked, const C読込リスト& lists,
                              const 仕訳読込環境& env, const QString& dbPath, const QString& password,
                              int32_t 入力者ID) {
    仕訳読込結果 result;
    if (path.isEmpty()) return result;
    result.message = vb::trap(QStringLiteral("sf仕訳データ読込 "), [&]() -> QString {
        const ファイル印 now = df読込ファイル印(path);
        // A file that cannot be read is told so, as reading it tells (errors 53 and 75).
        if (now.size < 0) sf読込ファイル各行(path, [](const 読込行&) { return false; });
        if (!(now == checked)) return stopMessage(kChangedFile);
        std::shared_ptr<ado::Connection> connection;
        if (const QString failed = sfGetConnect(connection, dbPath, password); !failed.isEmpty())
            return failed;
        ado::ScopedConnection scope(connection);
        // Declared after the scope, so it is destroyed first and ends while the connection is
        // still open.
        jet::Transaction transaction(connection->database());
        SlipWriter writer(connection, 入力者ID);
        ImportRun run(lists, env, writer);
        if (const QString failed = run.run(path, checked); !failed.isEmpty()) return stopMessage(failed);
        transaction.commit();
        // Set only after the commit; on every earlier return `written` stays 0 and `ok` false,
        // even if slips had already been inserted.
        result.written = run.written();
        result.ok = true;
        return QString::number(run.written()) + QStringLiteral("枚の伝票を読込ました");
    });
    return result;
}
