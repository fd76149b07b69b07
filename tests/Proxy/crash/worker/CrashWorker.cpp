// The crash test's worker: saves new slips, edits slips or compacts the company file through the
// program's own layers until it is killed, logging each operation that reported success.
//   crash_worker save|save-letting-go|edit|compact <company file> <log file> [<slips to edit>]
// "save-letting-go" lets the program's handles of the file go after each save, so that a compaction
// of another process can run between two saves.

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <random>

#include "Proxy/CProxy.h"
#include "common/M安全なプロシージャ_Compact.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "tests/Proxy/crash/CrashSlips.h"

namespace {

// No slip is keyed -1 in the test's data, so the header recordset opens with its columns and no
// row, and writeHeader finds a record count of 0 and adds the row itself.
const QString kHeadSql = QStringLiteral("SELECT T_仕訳伝票.* FROM T_仕訳伝票 WHERE (((T_仕訳伝票.ID)=-1));");
const char* const kNoLinesSql =
    "SELECT T_仕訳伝票明細.* FROM T_仕訳伝票明細 WHERE (((T_仕訳伝票明細.ID)=0));";
const char* const kLinesSql =
    "SELECT T_仕訳伝票明細.* FROM T_仕訳伝票明細 WHERE T_仕訳伝票明細.ID=@1 ORDER BY T_仕訳伝票明細.順番";

// Appends whole lines to the log; a line is written by one write(2), after what it reports is done.
class Log {
public:
    // O_APPEND because the workers a test starts one after another share a single log, and each
    // must add to what the killed ones left.
    explicit Log(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600)) {}
    ~Log() { ::close(fd_); }
    void line(const QString& text) const {
        const QByteArray bytes = (text + u'\n').toUtf8();
        // Nothing is buffered in the process, so a line that write(2) has taken outlives a
        // SIGKILL. A short or failed write aborts, because the test's checks rest on this log.
        if (::write(fd_, bytes.constData(), size_t(bytes.size())) != bytes.size()) std::abort();
    }

private:
    int fd_;
};

// The proxy takes its lists as arrays inside a Variant; this builds one from UTF-8 literals, one
// entry per detail table or field.
vb::Variant texts(std::initializer_list<const char*> items) {
    std::vector<vb::Variant> values;
    for (const char* item : items) values.emplace_back(QString::fromUtf8(item));
    return vb::Variant(vb::Array::of(values));
}

// A slip proxy set up as the slip screen sets it up.
std::unique_ptr<CProxy> slipProxy(const QString& path) {
    auto proxy = std::make_unique<CProxy>();
    int16_t no = 0;
    // A braced list is evaluated from left to right, so the path and the type are set before the
    // recordsets are created. All five calls run even if an early one fails.
    const QStringList failures{
        proxy->sfSetDBPath(0, path),
        proxy->sfSetType(enumHS),
        proxy->sfDataSetCriate(kHeadSql, texts({kNoLinesSql}), no, vb::Variant(vb::Array({{0, -1}}))),
        proxy->sfSetIDName(texts({"ID"}), texts({"ID"}), texts({"明細ID"}), 0),
        proxy->sfSetAutoFieldName(texts({"ID"}), texts({"明細ID"}), 0),
    };
    // An empty text means success. The first failure is thrown, passes through the endless work
    // loop and is logged by main, which ends the worker.
    for (const QString& f : failures) {
        if (!f.isEmpty()) throw vb::Error(-1, f);
    }
    return proxy;
}

// Serves both kinds of work. A new slip has an empty header, so a row is added with its fixed
// fields; a loaded slip keeps its row and only メモ changes, which is where the version is read from
// at the next edit.
void writeHeader(CProxy& proxy, const QString& token, int version) {
    const auto head = proxy.rstHeader();
    if (head->recordCount() == 0) {
        head->addNew();
        head->setValue(QStringLiteral("伝票タイプ"), int16_t(1));
        head->setValue(QStringLiteral("仕訳タイプ"), int16_t(1));
        head->setValue(QStringLiteral("日付"), vb::Variant::date(QDate(2024, 4, 1)));
    }
    head->setValue(QStringLiteral("メモ"), crash::memo(token, version));
    head->update();
}

void writeLine(ado::Recordset& lines, const QString& token, int version, int line) {
    lines.setValue(QStringLiteral("順番"), double(line));
    lines.setValue(QStringLiteral("摘要"), crash::lineText(token, version, line));
    lines.setValue(QStringLiteral("借方主科目ID"), int32_t(line));
    lines.setValue(QStringLiteral("貸方主科目ID"), int32_t(line + 10));
    lines.setValue(QStringLiteral("借方入力金額"), int32_t(crash::amount(version, line)));
    lines.setValue(QStringLiteral("貸方入力金額"), int32_t(crash::amount(version, line)));
    lines.update();
}

// Puts the header on its first row and then hands header and lines to the proxy in one call.
// Returns the failure text, empty on success, and the callers choose their log entry by it.
QString save(CProxy& proxy, QString mode) {
    proxy.sfRstMoveFirst(proxy.rstHeader());
    return proxy.sfDataSetSave(QStringLiteral("T_仕訳伝票"), texts({"T_仕訳伝票明細"}),
                               vb::Variant(vb::Array::of({vb::Variant(int16_t(0))})), mode, QString());
}

// Has no exit of its own: it runs until the process is killed or slipProxy throws. Each slip gets
// a new proxy, so no rows of the slip before are carried over.
void saveNewSlips(const QString& path, const Log& log, bool lettingGo) {
    // The process id tells the slips of one worker from those of another in the same file. Process
    // 4321 names its seventh slip "p4321n7"; a token must hold neither a space, which separates
    // the log's fields, nor a colon, which ends the token in メモ.
    const QString prefix = QStringLiteral("p%1n").arg(::getpid());
    for (int n = 1;; ++n) {
        const QString token = prefix + QString::number(n);
        auto proxy = slipProxy(path);
        writeHeader(*proxy, token, 0);
        const auto lines = proxy->rstSub(0);
        for (int line = 1; line <= crash::kLines; ++line) {
            lines->addNew();
            writeLine(*lines, token, 0, line);
        }
        const QString failure = save(*proxy, QStringLiteral("新規"));
        if (failure.isEmpty()) {
            // The key is read after the save because writeHeader sets none. The test looks the
            // slip up under this key and expects this token there.
            log.line(QStringLiteral("S ") + vb::CStr(proxy->rstHeader()->value(QStringLiteral("ID"))) + u' ' +
                     token);
        } else {
            // The log is read line by line, so a line break inside the failure text would split
            // the entry and its rest would be lost or misread.
            log.line(QStringLiteral("F ") + QString(failure).replace(u'\n', u' '));
        }
        if (lettingGo) jet::closeUnusedFiles();
    }
}

// Loads a slip, writes the next version into its header and every line, and saves it again.
void editSlips(const QString& path, const Log& log, int slips) {
    // Seeded with the process id, since a fixed seed would make every restarted worker go through
    // the same slips in the same order.
    std::mt19937 random(unsigned(::getpid()));
    for (;;) {
        // Keys run from 1 to slips, as the test seeds them: with 5 slips, a random 7 gives 7 % 5 +
        // 1 = 3. The count must be at least 1 for the remainder to be defined.
        const int id = int(random() % unsigned(slips)) + 1;
        auto proxy = slipProxy(path);
        vb::Variant sub = texts({kLinesSql});
        const QString loaded = proxy->sfDataSetLoad(
            QStringLiteral("SELECT T_仕訳伝票.* FROM T_仕訳伝票 WHERE T_仕訳伝票.ID=%1").arg(id), sub);
        // A slip that cannot be loaded is logged as a failure, which the test does not accept, and
        // nothing is written for it.
        if (!loaded.isEmpty()) {
            log.line(QStringLiteral("F ") + QString(loaded).replace(u'\n', u' '));
            continue;
        }
        const QString memo = vb::CStr(proxy->rstHeader()->value(QStringLiteral("メモ")));
        const QString token = memo.section(u':', 0, 0);
        // From "seed3:v4" the second section is "v4", mid(1) drops the "v", and the next version
        // is 5.
        const int version = memo.section(u':', 1, 1).mid(1).toInt() + 1;
        writeHeader(*proxy, token, version);
        const auto lines = proxy->rstSub(0);
        lines->moveFirst();
        // Rewrites the rows that were loaded and adds none, so a line that an earlier kill had
        // cost the slip stays missing and the test can see it.
        for (int line = 1; !lines->eof(); ++line, lines->moveNext()) writeLine(*lines, token, version, line);
        const QString failure = save(*proxy, QStringLiteral("編集"));
        log.line(failure.isEmpty() ? QStringLiteral("E %1 %2").arg(id).arg(version)
                                   : QStringLiteral("F ") + QString(failure).replace(u'\n', u' '));
    }
}

// A refusal is no failure here: its text goes into a "C" entry, which the test counts as a refusal
// because the word after "C" is not "ok".
void compact(const QString& path, const Log& log) {
    const QString work = path + QStringLiteral(".work");
    for (;;) {
        const QString result = sfCompactDB(path, work);
        log.line(QStringLiteral("C ") +
                 (result.isEmpty() ? QStringLiteral("ok") : QString(result).replace(u'\n', u' ')));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    const Log log(QString::fromLocal8Bit(argv[3]));
    // The test waits for this output before it starts timing the kill. Output to a pipe is held
    // back in a buffer, so without the flush the word would not arrive while the loops run.
    std::puts("ready");
    std::fflush(stdout);
    try {
        if (mode == u"save") saveNewSlips(path, log, false);
        if (mode == u"save-letting-go") saveNewSlips(path, log, true);
        if (mode == u"edit") editSlips(path, log, argc > 4 ? std::atoi(argv[4]) : 1);
        if (mode == u"compact") compact(path, log);
    } catch (const vb::Error& e) {
        log.line(QStringLiteral("F ") + e.description());
        return 1;
    }
    // The work loops do not return, so this is reached only when the mode matches none of the
    // four.
    return 2;
}
