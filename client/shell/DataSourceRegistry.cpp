/*
 * Moves one registry row between the local settings database and gDataBase, the shared record that
 * says which company file is in use. Reading and saving walk the same two column lists, so both
 * directions carry the same fields. sfSet主科目ID needs a row read first, by sfGetBrelmarDataBase or
 * loadRow, because it finds the company file through the fields of gDataBase. The functions that
 * read or save a row work through gLocalConnection, which must be set before they run.
 */
#include "client/shell/DataSourceRegistry.h"

#include <QSettings>

#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace registry {

namespace {

// Ties a column name to the DataBaseData member that holds it. Adding an entry to a list makes the
// column both read and saved, so the registry table must have a column of that name.
struct TextColumn {
    const char* name;
    QString DataBaseData::*member;
};
struct NumberColumn {
    const char* name;
    int16_t DataBaseData::*member;
};

// The text columns in the order the save writes them.
const TextColumn kTexts[] = {
    {"M_ConnectionString_Navelo", &DataBaseData::M_ConnectionString_Navelo},
    {"M_ConnectionString_Kaimo", &DataBaseData::M_ConnectionString_Kaimo},
    {"M_ConnectionString_Mirka", &DataBaseData::M_ConnectionString_Mirka},
    {"M_ConnectionString_Trivan", &DataBaseData::M_ConnectionString_Trivan},
    {"M_MDB_Dir_Navelo", &DataBaseData::M_MDB_Dir_Navelo},
    {"M_MDB_Dir_Kaimo", &DataBaseData::M_MDB_Dir_Kaimo},
    {"M_MDB_Dir_Mirka", &DataBaseData::M_MDB_Dir_Mirka},
    {"M_MDB_Dir_Trivan", &DataBaseData::M_MDB_Dir_Trivan},
    {"M_SQL_DatabaseName_Navelo", &DataBaseData::M_SQL_DatabaseName_Navelo},
    {"M_SQL_DatabaseName_Kaimo", &DataBaseData::M_SQL_DatabaseName_Kaimo},
    {"M_SQL_DatabaseName_Mirka", &DataBaseData::M_SQL_DatabaseName_Mirka},
    {"M_SQL_DatabaseName_Trivan", &DataBaseData::M_SQL_DatabaseName_Trivan},
    {"M_SQL_Password_Navelo", &DataBaseData::M_SQL_Password_Navelo},
    {"M_SQL_Password_Kaimo", &DataBaseData::M_SQL_Password_Kaimo},
    {"M_SQL_Password_Mirka", &DataBaseData::M_SQL_Password_Mirka},
    {"M_SQL_Password_Trivan", &DataBaseData::M_SQL_Password_Trivan},
    {"M_SQL_SeverName_Navelo", &DataBaseData::M_SQL_SeverName_Navelo},
    {"M_SQL_SeverName_Kaimo", &DataBaseData::M_SQL_SeverName_Kaimo},
    {"M_SQL_SeverName_Mirka", &DataBaseData::M_SQL_SeverName_Mirka},
    {"M_SQL_SeverName_Trivan", &DataBaseData::M_SQL_SeverName_Trivan},
    {"M_SQL_UserName_Navelo", &DataBaseData::M_SQL_UserName_Navelo},
    {"M_SQL_UserName_Kaimo", &DataBaseData::M_SQL_UserName_Kaimo},
    {"M_SQL_UserName_Mirka", &DataBaseData::M_SQL_UserName_Mirka},
    {"M_SQL_UserName_Trivan", &DataBaseData::M_SQL_UserName_Trivan},
};
const NumberColumn kSwitches[] = {
    {"M_MDBorSQL_Navelo", &DataBaseData::M_MDBorSQL_Navelo},
    {"M_MDBorSQL_Kaimo", &DataBaseData::M_MDBorSQL_Kaimo},
    {"M_MDBorSQL_Mirka", &DataBaseData::M_MDBorSQL_Mirka},
    {"M_MDBorSQL_Trivan", &DataBaseData::M_MDBorSQL_Trivan},
    {"CompactDatabase", &DataBaseData::CompactDatabase},
};

QString section(const QString& systemWord) { return columnWord(systemWord); }

// For 経理 this gives Kaimo/DataBaseNo, the group and key under which QSettings keeps the number.
QString storedNumberKey(const QString& systemWord) {
    return section(systemWord) + QStringLiteral("/DataBaseNo");
}

QString tableOf(const QString& word) {
    return QStringLiteral("T_Brelmar_") + word + QStringLiteral("DataBase");
}

// The keyset cursor with optimistic locking keeps the rows updatable, which sfSaveBrelmarDataBase
// needs.
std::shared_ptr<ado::Recordset> openRows(const QString& sql) {
    auto rst = std::make_shared<ado::Recordset>();
    rst->open(sql, gLocalConnection, ado::adOpenKeyset, ado::adLockOptimistic);
    return rst;
}

// Copies the current row into gDataBase: a Null number or type is an error, Null texts read as "",
// Null switches as 0. The mirrored company values stay in the row only.
void readRow(const ado::Recordset& rst) {
    const vb::Variant no = rst.value(QStringLiteral("DataBaseNo"));
    const vb::Variant type = rst.value(QStringLiteral("DataBaseType"));
    // Error 94 is Visual Basic's invalid use of Null; a row without a number or type is refused
    // before anything is copied.
    if (no.isNull() || type.isNull()) throw vb::Error(94);
    // The values are gathered in a copy and assigned at the end, so a value that fails to convert
    // leaves gDataBase as it was. Starting from the current contents keeps the fields that neither
    // list names.
    DataBaseData row = gDataBase;
    row.DataBaseNo = vb::CInt(no);
    row.DataBaseType = vb::CStr(type);
    for (const TextColumn& c : kTexts) row.*c.member = dfNullToStr(rst.value(QString::fromUtf8(c.name)));
    for (const NumberColumn& c : kSwitches)
        row.*c.member = vb::CInt(dfNullToZero(rst.value(QString::fromUtf8(c.name))));
    gDataBase = row;
}

}  // namespace

QString columnWord(const QString& systemWord) {
    if (systemWord == QStringLiteral("経理")) return QStringLiteral("Kaimo");
    if (systemWord == QStringLiteral("社員")) return QStringLiteral("Mirka");
    if (systemWord == QStringLiteral("営業")) return QStringLiteral("Navelo");
    if (systemWord == QStringLiteral("生産")) return QStringLiteral("Trivan");
    return {};
}

QString sfGetBrelmarDataBase(const QString& systemWord) {
    return vb::trap(QStringLiteral("sfGetBrelmarDataBase "), [&]() -> QString {
        const QString table = tableOf(columnWord(systemWord));
        const QString stored = QSettings().value(storedNumberKey(systemWord), QStringLiteral("1")).toString();
        // Val reads the leading digits, so text that is no number becomes 0; if no row has the
        // resulting number, the second query falls back to the first row.
        const int32_t number = vb::CLng(vb::Val(stored));
        auto rst = openRows(QStringLiteral("SELECT * FROM %1 WHERE DataBaseNo=%2").arg(table).arg(number));
        if (rst->eof()) rst = openRows(QStringLiteral("SELECT * FROM %1;").arg(table));
        if (rst->eof()) return kEmpty;
        readRow(*rst);
        return QString();
    });
}

QString loadRow(int16_t dataBaseNo) {
    return vb::trap(QStringLiteral("sfGetBrelmarDataBase "), [&]() -> QString {
        auto rst = openRows(
            QStringLiteral("SELECT * FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo=%1;").arg(dataBaseNo));
        // There is no fallback here, unlike at start-up: another row would mean a different
        // company than the one asked for. The number in the settings store changes only with the
        // next save.
        if (rst->eof()) return kEmpty;
        readRow(*rst);
        return QString();
    });
}

QString sfSaveBrelmarDataBase(bool companyLoaded) {
    return vb::trap(QStringLiteral("sfSaveBrelmarDataBase "), [&] {
        auto rst = openRows(QStringLiteral("SELECT T_Brelmar_KaimoDataBase.* From T_Brelmar_KaimoDataBase "
                                           "WHERE (((T_Brelmar_KaimoDataBase.DataBaseNo)=%1));")
                                .arg(gDataBase.DataBaseNo));
        if (!rst->eof()) {
            // DataBaseType is read by readRow but not written here, so the row keeps its own.
            for (const TextColumn& c : kTexts) rst->setValue(QString::fromUtf8(c.name), gDataBase.*c.member);
            for (const NumberColumn& c : kSwitches)
                rst->setValue(QString::fromUtf8(c.name), gDataBase.*c.member);
            if (companyLoaded) {
                rst->setValue(QStringLiteral("会社名"), g会社.会社名);
                rst->setValue(QStringLiteral("会計期間開始日"), g会社.会計期間開始日);
                rst->setValue(QStringLiteral("決算期"), g会社.決算期);
            }
            rst->update();
        }
        rst->close();
        // This runs even when no row matched, but not after a failed update, which leaves the
        // trapped block early and keeps the old number.
        QSettings().setValue(storedNumberKey(QStringLiteral("経理")), QString::number(gDataBase.DataBaseNo));
        return QString();
    });
}

QString sfSet主科目ID() {
    vb::CollectionPtr rows;
    // The rows come from the company file itself, through its own path and gDBPassword, not
    // through gLocalConnection.
    const QString read = sfCreateCollectionBySQL(
        QStringLiteral("SELECT T_システム科目.* FROM T_システム科目;"), gDataBase.M_MDBorSQL_Kaimo,
        gDataBase.M_MDB_Dir_Kaimo, QString(), rows, gDBPassword);
    if (!read.isEmpty())
        return chainError(read, QStringLiteral("sfSet主科目ID "), -2,
                          QStringLiteral("sfCreateCollectionBySQL Err"));
    return vb::trap(QStringLiteral("sfSet主科目ID "), [&] {
        for (int i = 1; i <= rows->count(); ++i) {
            const vb::Array& row = rows->item(i).asArray();
            // Columns are taken by position, counted from 0 in the table's own order: 0 is the ID,
            // 2 the name and 8 the mark used below. A column inserted before these in T_システム科目
            // would shift them.
            const QString name = dfNullToStr(row(2));
            const vb::Variant id = row(0);
            // A name that is not found leaves its variable as it was, and of two rows with one
            // name the later wins. 前期繰越利益 is split over two variables: a column 8 other than 0
            // sends the ID to g前期繰越利益ID, while 0 or Null sends it to g前期繰越利益ID2.
            if (name == QStringLiteral("現金"))
                g現金ID = id;
            else if (name == QStringLiteral("仮払消費税"))
                g仮払消費税ID = id;
            else if (name == QStringLiteral("仮受消費税"))
                g仮受消費税ID = id;
            else if (name == QStringLiteral("前期繰越利益"))
                (vb::CBool(dfNullToZero(row(8))) ? g前期繰越利益ID : g前期繰越利益ID2) = id;
            else if (name == QStringLiteral("当期未処分利益"))
                g当期未処分利益ID = id;
            else if (name == QStringLiteral("当期製品製造原価"))
                g当期製品製造原価ID = id;
        }
        return QString();
    });
}

}  // namespace registry
