/*
 * Runs through a journal file line by line, checks form, slip balance, dates and master codes, and
 * puts each finding to the operator as a question. The run carries a line number, a slip number
 * and the open slip's two totals; a "*" line closes one slip and opens the next, and the end of
 * the file closes the last. A yes goes on, while a no, or having nobody to ask, stops the run. A
 * thrown error ends up as failure text in the result. The date check also rewrites the line's
 * journal type.
 */
#include "client/import/M仕訳データ検証.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/context/M経理定数_期間.h"
#include "client/context/M関数_会社.h"
#include "client/import/M仕訳行分解.h"
#include "client/import/M仕訳行検査.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kGoOn = QStringLiteral(" このデータを、読み飛ばして先を続けますか");
// The width of T_仕訳伝票明細.摘要.
constexpr qsizetype k摘要Length = 255;

QString n(int64_t value) { return QString::number(value); }

QString sideText(int16_t code, int16_t debitCode) {
    return code == debitCode ? QStringLiteral("借方 ") : QStringLiteral("貸方 ");
}

// The lock entry of the line: 期首, 中間決算月 or 決算月 for their types, then its calendar month.
bool locked(int32_t type, const QDate& date, const std::array<int16_t, 15>& locks) {
    if (type == 仕訳タイプ::期首仕訳 && locks[0] == 1) return true;
    if (type == 仕訳タイプ::中間決算仕訳 && locks[14] == 1) return true;
    if (type == 仕訳タイプ::決算仕訳 && locks[13] == 1) return true;
    // Reached by the three special types too when their own entry is open: a closing entry dated
    // in March is still locked if entry 3 is 1.
    return locks[static_cast<size_t>(date.month())] == 1;
}

// Debit and credit totals of a slip: a tax-inclusive amount counts as written, any other with its tax.
// An amount no Currency holds counts as nothing: the line's own checks refuse it.
vb::Currency sideTotal(const 仕訳読込Side& side) {
    // An unreadable code becomes 0 and so has its tax added: 1000 with tax 100 counts as 1100, but
    // as 1000 under mode 3 or 4.
    const auto mode = df読込コード(side.税処理).value_or(0);
    const double amount = vb::Val(side.入力金額);
    return vb::trapValue(vb::Currency(0), [&] {
        return vb::Currency::fromDouble(mode == 3 || mode == 4 ? amount : amount + vb::Val(side.税金額));
    });
}

// The state of a single run: the counters are not reset, so each run needs a new object. The lists
// and the environment are held by reference and must outlive it.
class DryRun {
public:
    DryRun(const C読込リスト& lists, const 仕訳読込環境& env) : lists_(lists), env_(env) {}

    仕訳検証結果 run(const QString& path) {
        // The lines are read as they come: a file of any length is never held whole.
        bool stopped = false;
        result_.stamp = sf読込ファイル各行(path, [&](const 読込行& line) {
            ++lineNo_;
            stopped = !readLine(line);
            return !stopped;
        });
        // report() has already set the line count of a stopped run, and its unfinished slip is not
        // compared.
        if (stopped) return result_;
        result_.lines = lineNo_;
        // No "*" follows the last slip, so it is compared here. The answer can be dropped: nothing
        // is left to stop, and report() records a refusal itself.
        endSlip();
        return result_;
    }

    仕訳検証結果& result() { return result_; }

private:
    // False when the operator stopped the run.
    bool readLine(const 読込行& line) {
        if (env_.progress) env_.progress(lineNo_, line.text);
        // A yes here skips the rest of the line: it adds nothing to the totals and reaches no
        // later check.
        if (const QString refused = df読込行メッセージ(line, lineNo_); !refused.isEmpty())
            return report(refused);
        仕訳読込DataType r;
        if (!sf仕訳行分解(line.text, env_.kind, r)) return report(df分解メッセージ(lineNo_));
        // Passed over entirely: such a line neither ends the open slip nor adds to it.
        if (r.区切り == u"**") return true;
        if (r.区切り == u"*") {
            // The old slip is closed before the number goes up, so its message names the right
            // slip: the third "*" compares slip 2, then starts slip 3. The "*" line itself counts
            // towards the new slip.
            if (!endSlip()) return false;
            ++slipNo_;
        } else if (slipNo_ == 0 && !report(df伝票開始メッセージ(lineNo_))) {
            return false;
        }
        // After a yes the line's amounts stay out of the totals, but its remaining checks still
        // run.
        if (!addToTotals(r) && !report(df伝票合計メッセージ(slipNo_))) return false;
        for (const QString& message : df仕訳日付検査(r, env_, lineNo_))
            if (!report(message)) return false;
        for (const QString& message : df仕訳行検査(lists_, r, lineNo_))
            if (!report(message)) return false;
        return true;
    }

    // False when the slip's totals with the line lie beyond what an amount holds; they stay as they were.
    bool addToTotals(const 仕訳読込DataType& r) {
        return vb::trapValue(false, [&] {
            // Both sums are formed before either member changes, so an overflow on the credit side
            // cannot leave the debit already raised.
            const vb::Currency debit = debit_ + sideTotal(r.借方);
            const vb::Currency credit = credit_ + sideTotal(r.貸方);
            debit_ = debit;
            credit_ = credit;
            return true;
        });
    }

    // Compares the totals of the slip that has ended; false when the operator stopped.
    bool endSlip() {
        // Copied and cleared before the comparison, so the next slip starts from 0 whatever the
        // outcome. Lines ahead of the first "*" (slip 0) are not compared, as each was already
        // reported.
        const vb::Currency debit = debit_;
        const vb::Currency credit = credit_;
        debit_ = credit_ = vb::Currency(0);
        if (debit == credit || slipNo_ == 0) return true;
        return report(df伝票金額メッセージ(slipNo_, debit, credit));
    }

    // Records a finding and returns whether to go on. Without an ask callback the first finding
    // stops the run.
    bool report(const QString& message) {
        result_.reported = true;
        // The 定時仕訳 message already ends with the question, so it is added only where it is
        // missing.
        const QString question = message.endsWith(kGoOn) ? message : message + kGoOn;
        if (env_.ask && env_.ask(question)) return true;
        result_.stopped = true;
        result_.lines = lineNo_;
        return false;
    }

    const C読込リスト& lists_;
    const 仕訳読込環境& env_;
    仕訳検証結果 result_;
    int32_t lineNo_ = 0;
    int32_t slipNo_ = 0;
    vb::Currency debit_;
    vb::Currency credit_;
};

}  // namespace

QString df分解メッセージ(int32_t lineNo) {
    return n(lineNo) + QStringLiteral("行目の仕訳データが不正です。");
}
QString df文字コードメッセージ(int32_t lineNo) {
    return n(lineNo) + QStringLiteral("行目の文字コードが不正です。シフトJISのテキストではありません。");
}
QString df制御文字メッセージ(int32_t lineNo) {
    return n(lineNo) + QStringLiteral("行目に制御文字が含まれています。");
}
QString df読込行メッセージ(const 読込行& line, int32_t lineNo) {
    if (!line.ok) return df文字コードメッセージ(lineNo);
    // The tab (0x09) falls in this range too, so a line containing one is refused.
    const auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    if (std::any_of(line.text.begin(), line.text.end(), control)) return df制御文字メッセージ(lineNo);
    return QString();
}
QString df伝票開始メッセージ(int32_t lineNo) {
    return n(lineNo) + QStringLiteral("行目の仕訳データが伝票の始まり（*）の前にあります。");
}
QString df伝票合計メッセージ(int32_t slipNo) {
    return n(slipNo) + QStringLiteral("番目の伝票の金額の合計が大きすぎます。");
}
QString df伝票金額メッセージ(int32_t slipNo, vb::Currency debit, vb::Currency credit) {
    return n(slipNo) + QStringLiteral("番目の伝票の金額が不正です。借方 ") + debit.toString() +
           QStringLiteral("貸方 ") + credit.toString();
}

// Codes 1 and 2 are the debit and credit side, 3 an error while reading; the two account messages
// below use the same scheme.
QString df部門メッセージ(int16_t code, int32_t lineNo) {
    if (code == 3) return n(lineNo) + QStringLiteral("行目の部門データ読込中にエラー発生。");
    return sideText(code, 1) + n(lineNo) + QStringLiteral("行目の部門データが不正です。");
}
QString df主科目メッセージ(int16_t code, int32_t lineNo) {
    if (code == 3) return n(lineNo) + QStringLiteral("行目の主科目データ読込中にエラー発生。");
    return sideText(code, 1) + n(lineNo) + QStringLiteral("行目の主科目データが不正です。");
}
QString df副科目メッセージ(int16_t code, int32_t lineNo) {
    if (code == 3) return n(lineNo) + QStringLiteral("行目の副科目データ読込中にエラー発生。");
    return sideText(code, 1) + n(lineNo) + QStringLiteral("行目の副科目データが不正です。");
}
// Codes come in pairs, odd for debit and even for credit. sideText gets the odd code of the pair,
// so 4 against 3 reads as credit.
QString df税区分メッセージ(int16_t code, int32_t lineNo) {
    switch (code) {
        case 1:
        case 2:
            return sideText(code, 1) + n(lineNo) + QStringLiteral("行目の税処理データが不正です。");
        case 3:
        case 4:
            return sideText(code, 3) + n(lineNo) + QStringLiteral("行目の税区分データが不正です。");
        case 5:
        case 6:
            return sideText(code, 5) + n(lineNo) + QStringLiteral("行目の事業区分データが不正です。");
    }
    return n(lineNo) + QStringLiteral("行目の金額または日付が不正で、消費税額を計算できません。");
}

QStringList df仕訳日付検査(仕訳読込DataType& r, const 仕訳読込環境& env, int32_t lineNo) {
    QStringList messages;
    const vb::Variant dateText(r.日付);
    const bool isDate = vb::IsDate(dateText);
    const QDate date = isDate ? vb::toQDate(dateText) : QDate();
    const QDate start = vb::toQDate(g会社.会計期間開始日);
    const QDate end = vb::toQDate(g会社.会計期間終了日);
    if (!isDate || date < start || date > end)
        messages << n(lineNo) + QStringLiteral("行目の日付が不正です。");
    // Text without a leading number reads as 0 and is refused by the lower bound.
    const double typeValue = vb::Val(r.仕訳タイプ);
    if (typeValue < 1 || typeValue > 7) {
        messages << n(lineNo) + QStringLiteral("行目の仕訳タイプが不正です。");
        return messages;
    }
    // Without a date neither the period nor the lock can be tested; the journal type stays as the
    // file has it.
    if (!isDate) return messages;
    int32_t type = vb::CInt(vb::Variant(typeValue));
    // These four types are not taken from the file but derived from the date, 0 meaning that none
    // fits. Types 1, 4 and 7 are kept and only tested against the date.
    if (type == 2 || type == 3 || type == 5 || type == 6) {
        type = df期間区分(vb::Variant::date(date));
        if (type == 0) {
            messages << n(lineNo) + QStringLiteral("行目の仕訳タイプまたは日付が不正です。");
            return messages;
        }
    } else if (!df期間区分2(vb::Variant::date(date), type)) {
        messages << n(lineNo) + QStringLiteral("行目の仕訳タイプが不正です。");
    }
    // The type is written back into the record, so whatever reads the line afterwards sees the
    // derived one.
    r.仕訳タイプ = n(type);
    if (locked(type, date, env.月ロック))
        messages << n(lineNo) + QStringLiteral("行目の日付が不正です。この月は、ロックされています。");
    return messages;
}

QStringList df仕訳行検査(const C読込リスト& lists, 仕訳読込DataType& r, int32_t lineNo) {
    QStringList messages;
    // Each check runs whatever the earlier ones found, so one line can bring several messages.
    if (const int16_t code = dfInspect_部門(lists, r)) messages << df部門メッセージ(code, lineNo);
    if (const int16_t code = dfInspect_主科目(lists, r)) messages << df主科目メッセージ(code, lineNo);
    if (const int16_t code = dfInspect_副科目(lists, r)) messages << df副科目メッセージ(code, lineNo);
    if (const int16_t code = dfInspect_税区分(lists, r)) messages << df税区分メッセージ(code, lineNo);
    if (dfInspect_定時仕訳(lists, r) != 0)
        messages << n(lineNo) + QStringLiteral("行目の定時仕訳のデータが不正です") + kGoOn;
    // What the line table cannot hold is refused here, never left to the write.
    for (const auto& [side, code] : {std::pair{&r.借方, int16_t(1)}, {&r.貸方, int16_t(2)}}) {
        // The bound is that of float: 1e39 is finite as a double but above float's maximum of
        // about 3.4e38, so it is refused.
        const double rate = vb::Val(side->税率);
        if (!std::isfinite(rate) || std::fabs(rate) > std::numeric_limits<float>::max())
            messages << sideText(code, 1) + n(lineNo) + QStringLiteral("行目の税率データが不正です。");
    }
    // The size counts UTF-16 units, so a character outside the basic plane takes two of the 255.
    if (r.摘要.size() > k摘要Length)
        messages << n(lineNo) + QStringLiteral("行目の摘要が長すぎます。") + n(k摘要Length) +
                        QStringLiteral("文字までです。");
    return messages;
}

仕訳検証結果 sf仕訳データ検証(const QString& path, const C読込リスト& lists, const 仕訳読込環境& env) {
    if (path.isEmpty()) return {};
    // Declared outside the try so that the handler still reaches the result: findings made before
    // the error are kept and the failure text is added.
    DryRun run(lists, env);
    try {
        return run.run(path);
    } catch (...) {
        const vb::Error e = vb::currentError();
        run.result().failure =
            vb::errorLine(QStringLiteral("sf仕訳データ検証 "), e.number(), e.description());
        return run.result();
    }
}
