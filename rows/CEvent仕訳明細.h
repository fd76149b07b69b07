#pragma once

#include <QString>
#include <cstdint>

#include "rows/CEvent明細移動.h"
#include "runtime/vb/Event.h"

// The relay of the journal line: the line asks, the relay raises one event (or none) to its
// subscriber, and the subscriber's handler has run to its end when the call returns. The four line
// moves are those of every editable row; the three properties carry the copy-from-the-line-above
// request across its call. A failure while raising is shown in an OK-only message box.
class CEvent仕訳明細 : public CEvent明細移動 {
public:
    QString typeName() const override { return QStringLiteral("CEvent仕訳明細"); }

    // The line's box asking for the value of the line above (0-10); the answer, empty for none; the
    // main-account code of the line's side (written only for the sub-account boxes 2 and 7).
    int16_t 上からコピーのフィールド = 0;
    QString 上からコピーの戻り値;
    QString 今の主科目の順番;

    // Raises the move or copy request named by the exact word: "MovePrevious", "MoveNext",
    // "上に行移動", "下に行移動" or "+"; any other text (case, blanks) raises nothing. The amount
    // arguments are accepted and unused.
    void FireControlCange(const QString& ctlName, const QString& Kingaku = {}, const QString& Zeigaku = {},
                          const QString& ZeiType = {});
    void Event部門検索実行(QString 貸借);
    void Event主科目検索実行(QString 貸借, int16_t 部門ID);
    void Event副科目検索実行(QString 貸借, int16_t 部門ID, int16_t 主科目ID);
    // The debit total for 貸借 "借方" exactly, the credit total for any other text.
    void Event合計計算実行(const QString& 貸借, QString 金額, QString 税額, QString 税区分);
    void Event上からコピー実行();
    void Event摘要選択実行(QString 借方主科目ID, QString 借方副科目ID, QString 貸方主科目ID,
                           QString 貸方副科目ID);
    void Event摘要直接選択実行(QString 摘要番号);
    void EventUserControlClick実行();

    vb::Event<QString&> CBの部門検索実行;
    vb::Event<QString&, int16_t&> CBの主科目検索実行;
    vb::Event<QString&, int16_t&, int16_t&> CBの副科目検索実行;
    vb::Event<QString&, QString&, QString&> CBの借方合計計算実行;  // 金額, 税額, 税区分
    vb::Event<QString&, QString&, QString&> CBの貸方合計計算実行;
    vb::Event<QString&, QString&, QString&, QString&> CBの摘要選択実行;
    vb::Event<QString&> CBの摘要直接選択実行;
    vb::Event<> CBのDataRepeater明細Click実行;
    vb::Event<> 上からコピー;
};
