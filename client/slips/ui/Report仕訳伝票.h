#pragma once

#include <QString>
#include <memory>

#include "runtime/report/Report.h"
#include "runtime/vb/Event.h"

namespace ado {
class Recordset;
}

// The slip form "仕訳伝票": one group per slip page of T_印刷仕訳伝票 (number, date, page, stamp
// boxes, column headings), seven two-row lines of T_印刷仕訳伝票明細 and the totals under each page
// ("******" under all but a slip's last). Amounts print as "#,###,###", so 0 prints nothing.
class Report仕訳伝票 : public report::Report {
public:
    Report仕訳伝票();

    // True: every slip page starts a new sheet (a forced break after the group footer).
    void Page1(bool onePerSheet);
    // Raised once, when the preview closes.
    vb::Event<> Rclose;

protected:
    void Terminate() override { Rclose.raise(); }
};

// Splits every slip of T_印刷仕訳伝票 into pages of seven lines: lines past the seventh get their
// page, each further page gets its header row, filler lines complete the last page, and the slip's
// totals of 借方税込金額 and 貸方税込金額 go onto its last page ("******" on the others). One
// transaction on the local database. Result string.
QString sf伝票連続印刷データ取得();

// The two-level set the report shows: slip pages by ID and Page, their lines by ID and 順番 related on
// ID and Page. "RecordSet is Empty" when there is no page or the first page has no line.
QString sfRst伝票印刷データ設定(std::shared_ptr<ado::Recordset>& rst伝票印刷,
                                std::shared_ptr<ado::Recordset>& rst伝票印刷明細);
