#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "client/context/ui/Mプリンタ.h"

class Report仕訳伝票;
namespace ado {
class Recordset;
}

// The slip print run of the slip screen and the slip search: the document "伝票印刷"'s printer, the
// question one slip a sheet, the engine's kind 10, the pages and the preview of Report仕訳伝票. The
// report prints with the document's own settings; the program's printer is never changed. 印刷中
// holds from the run's start until the preview closes (or the run ends without one).
class C伝票印刷 {
public:
    static inline const QString k文書名 = QStringLiteral("伝票印刷");

    C伝票印刷();
    ~C伝票印刷();
    C伝票印刷(const C伝票印刷&) = delete;
    C伝票印刷& operator=(const C伝票印刷&) = delete;

    // Reads the document's printer settings: the failure text ("プリンターがありません" when no
    // printer is stored for the document), "" when they can print.
    QString sfプリンタ設定();

    enum class Outcome { Ended, Failed };
    // After sfプリンタ設定: does nothing while 印刷中 (Ended); else asks the question, marks 印刷中 and
    // runs search (which fills condition record 1 with kind 10 and runs the engine: its result
    // string), pages the found slips and shows the preview. Failed when a failure (or nothing found)
    // ended the run before the preview, 印刷中 cleared; its message has been shown.
    Outcome run(const std::function<QString()>& search);

    bool 印刷中() const { return printing_; }
    const std::shared_ptr<Report仕訳伝票>& ReportDenpyou() const { return report_; }
    const std::shared_ptr<ado::Recordset>& rst伝票印刷() const { return pages_; }
    const std::shared_ptr<ado::Recordset>& rst伝票印刷明細() const { return lines_; }

private:
    void showPreview(bool onePerSheet);

    プリンタ設定DataType settings_;
    bool printing_ = false;
    std::shared_ptr<Report仕訳伝票> report_;
    std::shared_ptr<ado::Recordset> pages_;
    std::shared_ptr<ado::Recordset> lines_;
};
