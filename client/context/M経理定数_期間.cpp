#include "client/context/M経理定数_期間.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "runtime/jet/Catalog.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"

namespace {

struct Boundaries {
    double b1;
    double b2;
    double b3;
};

// The last days of the fiscal year's first three quarters. They follow from the year's first day
// alone, so those of the last first day asked for are kept: every slip saved asks for them, and
// working them out again takes three month steps and month ends through dates.
class QuarterEnds {
public:
    Boundaries of(double start) {
        if (!kept_ || kept_->first != start)
            kept_.emplace(start, Boundaries{monthEnd(start, 2), monthEnd(start, 5), monthEnd(start, 8)});
        return kept_->second;
    }

private:
    static double monthEnd(double start, int months) {
        return vb::CDate(df月末日(vb::Variant::date(vb::DateAdd(QStringLiteral("m"), months, start))))
            .asDateSerial();
    }

    std::optional<std::pair<double, Boundaries>> kept_;
};

Boundaries boundaries() {
    static QuarterEnds ends;
    return ends.of(vb::CDate(g会社.会計期間開始日).asDateSerial());
}

// The value as a date serial, or nothing for a value that is no date.
std::optional<double> dateOf(const vb::Variant& value) {
    if (!vb::IsDate(value)) return std::nullopt;
    return vb::CDate(value).asDateSerial();
}

// ---- Work tables -------------------------------------------------------------------------------

// The templates, longest first, so that a copy of T_試算表仕訳データ is not taken for one of T_試算表.
constexpr std::array<const char16_t*, 4> kTemplates{u"T_副科目集計表仕訳データ", u"T_試算表仕訳データ",
                                                    u"T_副科目集計表", u"T_試算表"};

QString lockPathFor(const QString& companyPath, const QString& instance) {
    const QFileInfo file(companyPath);
    return QDir(file.absolutePath())
        .filePath(QStringLiteral(".") + file.fileName() + QStringLiteral(".w") + instance +
                  QStringLiteral(".lock"));
}

// A lock file that does not name a program (one killed while it wrote the file) is taken for ended
// once it is this old; a program that is still writing its lock is far younger.
constexpr int kUnnamedLockAgeMs = 60000;

// Whether no running program holds the lock: then it is taken, and letting it go removes its file. A
// lock whose program has ended, or that names none and is old, is taken; one a running program holds
// (it keeps the file locked) never is.
bool takeAndLetGo(const QString& lockPath) {
    QLockFile lock(lockPath);
    lock.setStaleLockTime(kUnnamedLockAgeMs);
    if (!lock.tryLock(0)) return false;
    lock.unlock();
    return true;
}

// The locks beside the company file of programs that have ended (a killed program leaves its lock
// file behind) are removed; the locks of programs still running, and files of other names, stay.
void removeEndedLocks(const QString& companyPath) {
    const QFileInfo file(companyPath);
    const QRegularExpression lockName(QStringLiteral("^\\.") + QRegularExpression::escape(file.fileName()) +
                                      QStringLiteral("\\.w([0-9a-f]+)\\.lock$"));
    for (const QString& entry :
         QDir(file.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = lockName.match(entry);
        if (match.hasMatch()) takeAndLetGo(QDir(file.absolutePath()).filePath(entry));
    }
}

// This program's instance name and the lock it holds beside each company file it has used.
struct Instance {
    QString name = QString::number(QRandomGenerator::global()->generate(), 16);
    std::vector<std::unique_ptr<QLockFile>> locks;
    int counter = 0;

    // The locks go with the program. One whose folder is already gone (a temporary folder removed
    // before the program ends) went with its folder: it is let go without unlocking, which would only
    // warn that the file could not be removed. A lock that is still there and cannot be removed warns.
    ~Instance() {
        for (auto& lock : locks)
            if (!QFileInfo(lock->fileName()).absoluteDir().exists()) (void)lock.release();
    }

    // Takes the lock beside the company file once, removing those that ended programs left there.
    void holdLockFor(const QString& companyPath) {
        const QString path = lockPathFor(companyPath, name);
        for (const auto& lock : locks)
            if (lock->fileName() == path) return;
        removeEndedLocks(companyPath);
        auto lock = std::make_unique<QLockFile>(path);
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) locks.push_back(std::move(lock));
    }
};

Instance& instance() {
    static Instance self;
    return self;
}

// The instance a per-run copy belongs to, or "" when the name is no per-run copy.
QString instanceOfCopy(const QString& table) {
    for (const char16_t* name : kTemplates) {
        const QString prefix = QString::fromUtf16(name) + QStringLiteral("_w");
        if (!table.startsWith(prefix)) continue;
        static const QRegularExpression rest(QStringLiteral("^([0-9a-f]+)_[0-9]+$"));
        const QRegularExpressionMatch match = rest.match(table.mid(prefix.size()));
        return match.hasMatch() ? match.captured(1) : QString();
    }
    return {};
}

// Whether the program that made copies under the instance name has ended: its lock can be taken.
bool instanceEnded(const QString& companyPath, const QString& name) {
    return name != instance().name && takeAndLetGo(lockPathFor(companyPath, name));
}

}  // namespace

int16_t df期間区分(const vb::Variant& date) {
    return vb::trapValue<int16_t>(0, [&]() -> int16_t {
        const std::optional<double> d = dateOf(date);
        if (!d) return 0;
        const Boundaries b = boundaries();
        if (*d <= b.b1) return 2;
        if (*d <= b.b2) return 3;
        if (*d <= b.b3) return 5;
        return 6;
    });
}

bool df期間区分2(const vb::Variant& date, int32_t type) {
    return vb::trapValue(false, [&] {
        const std::optional<double> d = dateOf(date);
        if (!d) return false;
        const Boundaries b = boundaries();
        const double s = vb::CDate(g会社.会計期間開始日).asDateSerial();
        const double e = vb::CDate(g会社.会計期間終了日).asDateSerial();
        switch (type) {
            case 1:
                return *d == s;
            case 2:
                return s <= *d && *d <= b.b1;
            case 3:
                return b.b1 < *d && *d <= b.b2;
            case 4:
                return *d == b.b2;
            case 5:
                return b.b2 < *d && *d <= b.b3;
            case 6:
                return b.b3 < *d && *d <= e;
            case 7:
                return *d == e;
            case 8:
                return s <= *d && *d <= e;
            default:
                return false;
        }
    });
}

QString sf作業テーブル名(const QString& templateName) {
    Instance& self = instance();
    self.holdLockFor(gDataBase.M_MDB_Dir_Kaimo);
    return templateName + QStringLiteral("_w") + self.name + QStringLiteral("_") +
           QString::number(++self.counter);
}

void sf作業テーブル削除() {
    const QString path = gDataBase.M_MDB_Dir_Kaimo;
    QStringList ended;
    const bool listed = vb::trapValue(false, [&] {
        jet::Database db = jet::Database::open(path, gDBPassword);
        for (const QString& table : jet::Catalog(db).tableNames(false)) {
            const QString owner = instanceOfCopy(table);
            if (!owner.isEmpty() && instanceEnded(path, owner)) ended.append(table);
        }
        return true;
    });
    if (!listed) return;
    for (const QString& table : ended)
        if (!dfDeleteTable(path, table, gDBPassword)) return;
}
