/*
 * Keeps one stored password value in step between the payables file and the company file, and
 * creates new payables files. Each write opens its own connection and commits by itself, so no
 * transaction spans both files; sfSetパスワード instead writes the former value back to the first file
 * when the second write fails. readValue and writeValue work on a Place, which lets the same code
 * store passwords and the new file's path. The helpers raise errors, the public functions return
 * them as text through vb::trap, and the globals change only after the files have been written.
 */
#include "client/payables/M支払パスワード.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/PasswordHash.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/ado/Transaction.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Error.h"
#include "schema/Schema.h"

namespace payables_password {

namespace {

const QString kName = QStringLiteral("sfSetパスワード ");

// One stored password column of one file.
struct Place {
    QString path;
    QString table;
    QString column;
};

Place payablesPlace() {
    // Built anew on each call, so it follows a change of g取引先MDBPath.
    return {g取引先MDBPath, QStringLiteral("T_パスワード"), QStringLiteral("パスワード")};
}
Place companyPlace() {
    return {gDataBase.M_MDB_Dir_Kaimo, QStringLiteral("T_会社情報"), QStringLiteral("取引先MDBパスワード")};
}

QString selectOf(const Place& place) {
    // The names are placed in the statement without brackets, so a Place must use plain
    // identifiers. For the payables file this gives "SELECT T_パスワード.パスワード FROM T_パスワード;".
    return QStringLiteral("SELECT %1.%2 FROM %1;").arg(place.table, place.column);
}

// Opens the file of the place; raises its failure line as an error so that the caller's trap reports
// it.
std::shared_ptr<ado::Connection> connect(const Place& place) {
    std::shared_ptr<ado::Connection> connection;
    const QString failed = sfGetConnect(connection, place.path, gDBPassword);
    if (!failed.isEmpty()) throw vb::Error(0, failed);
    return connection;
}

// The first row's value ("" for Null); `found` tells whether there was a row.
QString readValue(const Place& place, bool& found) {
    ado::ScopedConnection connection(connect(place));
    auto rst = connection->execute(selectOf(place));
    found = !rst->eof();
    return found ? dfNullToStr(rst->value(place.column)) : QString();
}

// Writes the value into every row in one transaction; a table without a row gets one when
// `insertWhenEmpty`. Null empties the table (taking back a row that was inserted).
void writeValue(const Place& place, const vb::Variant& value, bool insertWhenEmpty) {
    ado::ScopedConnection connection(connect(place));
    ado::Transaction transaction(*connection);
    if (value.isNull()) {
        // Null means no row at all, which differs from the empty text: that is written into the
        // rows as a value.
        connection->execute(QStringLiteral("DELETE %1.* FROM %1;").arg(place.table));
        transaction.commit();
        return;
    }
    auto rst = std::make_shared<ado::Recordset>();
    // A keyset cursor with optimistic locking is needed because the rows are changed through the
    // recordset.
    rst->open(selectOf(place), connection.shared(), ado::adOpenKeyset, ado::adLockOptimistic);
    // Without insertWhenEmpty an empty table stays empty, and the call still ends normally.
    if (rst->eof() && insertWhenEmpty) {
        rst->addNew();
        rst->setValue(place.column, value);
        rst->update();
    }
    for (; !rst->eof(); rst->moveNext()) {
        rst->setValue(place.column, value);
        rst->update();
    }
    transaction.commit();
}

// The value both files are to hold, or a refusal.
QString valueToStore(const Stored& stored, const QString& entry1, const QString& entry2, QString& value) {
    if (needsPairing(stored)) {
        if (password::verify(entry2, stored.payables)) {
            // The stored text is taken over unchanged. Hashing the same password again would give
            // another salt and so another text, and the copies are compared exactly.
            value = stored.payables;
            return {};
        }
        // A file made elsewhere may keep its password in clear: it pairs by the same text, and both
        // files then get its hash.
        if (!password::isHash(stored.payables) &&
            password::normalised(entry2) == password::normalised(stored.payables)) {
            value = password::hash(entry2);
            return {};
        }
        return QStringLiteral("支払パスワードが正しくありません");
    }
    if (entry1 != entry2) return QStringLiteral("2つのパスワードが異なっています");
    // Hashed once for both files; a separate hash for each would differ by its salt and make the
    // pair look unpaired.
    value = password::hash(entry1);
    return {};
}

}  // namespace

QString sfCreatePayablesFile() {
    return vb::trap(QStringLiteral("sfCreatePayablesFile "), [&] {
        const QFileInfo company(gDataBase.M_MDB_Dir_Kaimo);
        QString path = company.dir().filePath(company.completeBaseName() + QStringLiteral("_支払.mdb"));
        // For a company file A.mdb the names tried are A_支払.mdb, A_支払2.mdb, A_支払3.mdb and so on,
        // until one is free.
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = company.dir().filePath(company.completeBaseName() + QStringLiteral("_支払%1.mdb").arg(n));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, path);
        try {
            writeValue(
                {gDataBase.M_MDB_Dir_Kaimo, QStringLiteral("T_会社情報"), QStringLiteral("取引先MDBPath")},
                path, false);
        } catch (const vb::Error&) {
            // Closed before the removal, since Windows normally refuses to delete a file that is
            // still open.
            jet::closeFile(path);
            QFile::remove(path);
            // Passed on to the outer trap, so the caller gets the failure text and g取引先MDBPath
            // keeps its old value.
            throw;
        }
        g取引先MDBPath = path;
        return QString();
    });
}

QString sfRead(Stored& stored) {
    return vb::trap(QStringLiteral("sfRead "), [&] {
        Stored read;
        read.payables = readValue(payablesPlace(), read.payablesRow);
        bool companyRow = false;
        read.company = readValue(companyPlace(), companyRow);
        // Assigned only after both reads succeeded, so a failure leaves the caller's values
        // untouched. A missing company row reads as the empty text.
        stored = read;
        return QString();
    });
}

bool needsPairing(const Stored& stored) {
    // A payables file without a password never needs pairing, even if the company still holds an
    // old copy; the password is then simply set anew.
    return !stored.payables.isEmpty() && stored.payables != stored.company;
}

QString sfSetパスワード(const QString& entry1, const QString& entry2) {
    Stored stored;
    if (const QString failed = sfRead(stored); !failed.isEmpty())
        return failed + QStringLiteral(" | ") +
               dfSemCreate(kName, -1, QStringLiteral("sfRead の呼び出しでエラー"), {});
    QString value;
    if (const QString refused = valueToStore(stored, entry1, entry2, value); !refused.isEmpty())
        return refused;
    // If this first write fails, the company file has not been touched and nothing has to be taken
    // back.
    if (const QString failed = vb::trap(kName,
                                        [&] {
                                            writeValue(payablesPlace(), value, true);
                                            return QString();
                                        });
        !failed.isEmpty())
        return failed;
    if (const QString failed = vb::trap(kName,
                                        [&] {
                                            writeValue(companyPlace(), value, false);
                                            return QString();
                                        });
        !failed.isEmpty()) {
        // Null stands for a table that had no row, so writeValue deletes the one just inserted;
        // otherwise the old text goes back, even when it is empty.
        const vb::Variant former = stored.payablesRow ? vb::Variant(stored.payables) : vb::Variant::null();
        const QString restored = vb::trap(kName, [&] {
            writeValue(payablesPlace(), former, true);
            return QString();
        });
        // Both messages are returned when the restoring fails too, as the two files may then hold
        // different values.
        return restored.isEmpty() ? failed : failed + QStringLiteral(" | ") + restored;
    }
    g取引先MDBパスワード = value;
    return {};
}

}  // namespace payables_password
