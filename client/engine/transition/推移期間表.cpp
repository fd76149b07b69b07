/*
 * Names the period columns of a fiscal year and finds the column a journal line belongs to.
 * build() must run first, because nameOf() searches the names it stored and relies on the type and
 * interim flag it kept.
 */
#include "client/engine/transition/推移期間表.h"

namespace {
const QString k期首 = QStringLiteral("期首");
const QString k期中 = QStringLiteral("期中");
const QString k中間 = QStringLiteral("中間");
const QString k決算 = QStringLiteral("決算");
}  // namespace

// Zero padding makes the names sort by date as text; unpadded, 10月 would come before 4月.
QString 推移月名(const QDate& date, const QString& suffix) {
    return QStringLiteral("%1年%2月")
               .arg(date.year(), 4, 10, QLatin1Char('0'))
               .arg(date.month(), 2, 10, QLatin1Char('0')) +
           suffix;
}

void C推移期間表::clear() {
    for (推移期間& e : entries_) e = 推移期間{};
}

void C推移期間表::build(int16_t タイプ, const QDate& start, bool 中間決算) {
    clear();
    タイプ_ = タイプ == 2 ? 2 : 1;
    中間決算_ = 中間決算;
    // Counting from start each time keeps a month-end start from drifting: 31 January gives 29
    // February, then 31 March.
    const auto month = [&start](int k, const QString& suffix = {}) {
        return 推移月名(start.addMonths(k), suffix);
    };
    if (タイプ_ != 2) {
        for (int k = 0; k < 12; ++k) entries_[size_t(k)].名前 = month(k);
        return;
    }
    // With interim closing 中間 lands on index 7 and 決算 on 14, the last entry; without it 決算 is on
    // 13.
    int i = 0;
    entries_[size_t(i++)].名前 = month(0, k期首);
    for (int k = 0; k < 12; ++k) {
        entries_[size_t(i++)].名前 = month(k, k期中);
        if (中間決算 && k == 5) entries_[size_t(i++)].名前 = month(5, k中間);
    }
    entries_[size_t(i)].名前 = month(11, k決算);
}

int C推移期間表::count() const {
    int n = 0;
    for (const 推移期間& e : entries_) n += e.名前.isEmpty() ? 0 : 1;
    return n;
}

QString C推移期間表::nameOf(int month, int journalType) const {
    month = std::clamp(month, 0, 11);
    if (タイプ_ != 2) return entries_[size_t(month)].名前;
    const auto find = [this](const QString& suffix, int k) {
        int seen = 0;
        for (const 推移期間& e : entries_) {
            // seen advances only on matching names, so month 6 finds the seventh 期中 even with 中間
            // in between.
            if (e.名前.endsWith(suffix) && seen++ == k) return e.名前;
        }
        return QString();
    };
    switch (journalType) {
        case 1:
            return find(k期首, 0);
        case 7:
            return find(k決算, 0);
        case 4:
            if (中間決算_) return find(k中間, 0);
            break;
        default:
            break;
    }
    return find(k期中, month);
}
