/*
 * Passes the journal line's requests on as events, each raised inside raiseGuarded. Most arguments
 * come in by value because the events hand out references: a handler may change them without
 * touching the line's own strings.
 */
#include "rows/CEvent仕訳明細.h"

#include "rows/RelayGuard.h"

using rowrelay::raiseGuarded;

void CEvent仕訳明細::FireControlCange(const QString& ctlName, const QString&, const QString&,
                                      const QString&) {
    raiseGuarded([&] {
        // "+" belongs to this relay alone; other words go to the base. The base call must stay
        // qualified, because the defaulted arguments would let an unqualified one call this same
        // method without end.
        if (ctlName == u"+")
            上からコピー.raise();
        else
            CEvent明細移動::FireControlCange(ctlName);
    });
}

void CEvent仕訳明細::Event部門検索実行(QString 貸借) {
    raiseGuarded([&] { CBの部門検索実行.raise(貸借); });
}

void CEvent仕訳明細::Event主科目検索実行(QString 貸借, int16_t 部門ID) {
    raiseGuarded([&] { CBの主科目検索実行.raise(貸借, 部門ID); });
}

void CEvent仕訳明細::Event副科目検索実行(QString 貸借, int16_t 部門ID, int16_t 主科目ID) {
    raiseGuarded([&] { CBの副科目検索実行.raise(貸借, 部門ID, 主科目ID); });
}

// 貸借 only picks the event and is not sent along, so it alone comes as a const reference.
void CEvent仕訳明細::Event合計計算実行(const QString& 貸借, QString 金額, QString 税額, QString 税区分) {
    raiseGuarded([&] {
        if (貸借 == u"借方")
            CBの借方合計計算実行.raise(金額, 税額, 税区分);
        else
            CBの貸方合計計算実行.raise(金額, 税額, 税区分);
    });
}

void CEvent仕訳明細::Event上からコピー実行() {
    raiseGuarded([&] { 上からコピー.raise(); });
}

void CEvent仕訳明細::Event摘要選択実行(QString 借方主科目ID, QString 借方副科目ID, QString 貸方主科目ID,
                                       QString 貸方副科目ID) {
    raiseGuarded([&] { CBの摘要選択実行.raise(借方主科目ID, 借方副科目ID, 貸方主科目ID, 貸方副科目ID); });
}

void CEvent仕訳明細::Event摘要直接選択実行(QString 摘要番号) {
    raiseGuarded([&] { CBの摘要直接選択実行.raise(摘要番号); });
}

void CEvent仕訳明細::EventUserControlClick実行() {
    raiseGuarded([&] { CBのDataRepeater明細Click実行.raise(); });
}
