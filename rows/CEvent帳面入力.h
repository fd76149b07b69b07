#pragma once

#include <QString>
#include <cstdint>

#include "rows/CEvent明細移動.h"
#include "runtime/vb/Event.h"

// The relay of the ledger-entry line DR帳面入力: the line asks, the relay raises one event (or none)
// to its subscriber, and the subscriber's handler has run to its end when the call returns. The
// three fields carry the one request that needs an answer, the copy from an earlier line. IDs travel
// as 32-bit numbers, so no department or account ID overflows on its way to the host.
class CEvent帳面入力 : public CEvent明細移動 {
public:
    QString typeName() const override { return QStringLiteral("CEvent帳面入力"); }

    // The line's field asking for the value of an earlier line (0 department, 1 main account, 2
    // sub-account, 4 and 9 the taxes, 10 the description number); the host's answer, empty for none;
    // the line's main-account code, sent with a request for the sub-account code.
    int16_t 上からコピーのフィールド = 0;
    QString 上からコピーの戻り値;
    QString 今の主科目の順番;

    // Raises the request named by the exact word: "MovePrevious", "MoveNext", "上に行移動",
    // "下に行移動" or "+" (上からコピー); any other text raises nothing. The amount arguments are
    // accepted and unused.
    void FireControlCange(const QString& ctlName, const QString& Kingaku = {}, const QString& Zeigaku = {},
                          const QString& ZeiType = {});
    void Event部門検索実行(QString 貸借);
    void Event主科目検索実行(QString 貸借, int32_t 部門ID);
    void Event副科目検索実行(QString 貸借, int32_t 部門ID, int32_t 主科目ID);
    // The debit total for 貸借 "借方" exactly, the credit total for any other text.
    void Event合計計算実行(const QString& 貸借, QString 金額, QString 税額, QString 税区分);
    void Event上からコピー実行();
    void Event摘要選択実行(QString 借方主科目ID, QString 借方副科目ID, QString 貸方主科目ID,
                           QString 貸方副科目ID);
    void Event摘要直接選択実行(QString 摘要番号);
    void EventUserControlClick実行();
    void Event残高計算実行(int16_t NowNo);

    // Declared for hosts; nothing raises it.
    vb::Event<> GoTo親Form;
    vb::Event<QString&> CBの部門検索実行;
    vb::Event<QString&, int32_t&> CBの主科目検索実行;
    vb::Event<QString&, int32_t&, int32_t&> CBの副科目検索実行;
    vb::Event<QString&, QString&, QString&> CBの借方合計計算実行;  // 金額, 税額, 税区分
    vb::Event<QString&, QString&, QString&> CBの貸方合計計算実行;
    vb::Event<QString&, QString&, QString&, QString&> CBの摘要選択実行;
    vb::Event<QString&> CBの摘要直接選択実行;
    vb::Event<> CBのDataRepeater明細Click実行;
    vb::Event<> 上からコピー;
    vb::Event<int16_t&> 残高計算;
};
