// Adapting a company file of the 1.02 layout that holds 100,000 slip lines, beside the bare SQLite
// copy of the same tables (INSERT INTO ... SELECT into a new file, indexes made after the rows) in
// the same run. Target: the adaptation within 3 times the copy.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "client/version/IOpenCompany.h"
#include "client/version/MVersion適合.h"
#include "client/version/fixtures/OlderLayouts.h"
#include "runtime/jet/Database.h"

namespace {

// 20,000 slips of 5 lines each make the 100,000 slip lines the adaptation is measured on.
constexpr int kSlips = 20000;
constexpr int kLinesPerSlip = 5;

// Stands in for the program's open company with just a path and a version. FileVersion hands out a
// reference to version_, so what the version calls store there can be read back by adaptationMs.
class BenchCompany : public version::IOpenCompany {
public:
    explicit BenchCompany(QString path) : path_(std::move(path)) {}
    QString companyPath() const override { return path_; }
    QString password() const override { return {}; }
    QString payablesPath() const override { return {}; }
    double& FileVersion() override { return version_; }

private:
    QString path_;
    double version_ = 0;
};

// Times the version reading and the adaptation together, and ends the program unless the version
// went from 1.02 to 1.35, so a run that did nothing can't yield a time.
double adaptationMs(const QString& path) {
    BenchCompany company(path);
    QElapsedTimer timer;
    timer.start();
    const QString read = sfSetUDT_FileVersion(company);
    // Taken by value before the adaptation, which changes the same field.
    const double found = company.FileVersion();
    // An error from the reading is carried on as the result, and the adaptation is then not
    // started.
    const QString adapted = read.isEmpty() ? sfVersion適合(company) : read;
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!adapted.isEmpty() || found != 1.02 || company.FileVersion() != 1.35) {
        std::fprintf(stderr, "adaptation failed: %s\n", adapted.toUtf8().constData());
        std::exit(1);
    }
    return ms;
}

// Every table of the file copied into a new file with its definition, rows and indexes.
double bareCopyMs(const QString& source, const QString& target) {
    QElapsedTimer timer;
    timer.start();
    jet::Database db = jet::Database::create(target);
    jet::Query attach = db.queryNative(u"ATTACH DATABASE ?1 AS old"_qs);
    attach.bind(1, source);
    attach.next();
    attach = jet::Query();
    QStringList tables, creates, indexes;
    {
        // Rows without SQL are the indexes SQLite builds itself for PRIMARY KEY and UNIQUE; they
        // come back with CREATE TABLE. The sqlite_ names are reserved and can't be created by
        // hand.
        jet::Query q = db.queryNative(
            u"SELECT type, name, sql FROM old.sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%'"_qs);
        while (q.next()) {
            if (q.value(0).asString() == u"table") {
                tables.append(q.value(1).asString());
                creates.append(q.value(2).asString());
            } else if (q.value(0).asString() == u"index") {
                indexes.append(q.value(2).asString());
            }
        }
    }
    // One transaction for the whole copy; otherwise each statement would commit on its own and add
    // that cost to the time.
    db.executeNative(u"BEGIN IMMEDIATE"_qs);
    for (const QString& create : creates) db.executeNative(create);
    for (const QString& table : tables) {
        // A quote inside a name is doubled, so a"b becomes "a""b".
        const QString quoted = u'"' + QString(table).replace(u'"', u"\"\""_qs) + u'"';
        db.executeNative(u"INSERT INTO main."_qs + quoted + u" SELECT * FROM old."_qs + quoted);
    }
    // Building an index over finished rows spares updating it at every insert.
    for (const QString& index : indexes) db.executeNative(index);
    db.executeNative(u"COMMIT"_qs);
    // SQLite refuses to detach a database inside a transaction, so this follows the COMMIT.
    db.executeNative(u"DETACH DATABASE old"_qs);
    db.close();
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main() {
    QTemporaryDir dir;
    const QString generated = dir.filePath(u"generated.mdb"_qs);
    version_fixtures::makeCompanyFile(generated, 1.02, {kSlips, kLinesPerSlip});
    jet::closeUnusedFiles();  // the log folded back into the file before it is copied
    const QString adapted = dir.filePath(u"会社.mdb"_qs);
    const QString copied = dir.filePath(u"copied_source.mdb"_qs);
    // Each side gets its own copy, so neither run touches the other's input.
    if (!QFile::copy(generated, adapted) || !QFile::copy(generated, copied)) {
        std::fprintf(stderr, "cannot copy the generated file\n");
        return 1;
    }
    const double copyMs = bareCopyMs(copied, dir.filePath(u"copy.mdb"_qs));
    const double adaptMs = adaptationMs(adapted);
    std::printf("1.02 file, %d slips, %d slip lines, %.1f MB\n", kSlips, kSlips * kLinesPerSlip,
                QFileInfo(generated).size() / 1e6);
    std::printf("adaptation to 1.35 (copy beside it included): %8.1f ms\n", adaptMs);
    std::printf("bare SQLite INSERT INTO ... SELECT copy:       %8.1f ms\n", copyMs);
    // 900 ms against 400 ms prints 2.25; a ratio above 3 still exits with 0.
    std::printf("ratio %.2f (target <= 3)\n", adaptMs / copyMs);
    return 0;
}
