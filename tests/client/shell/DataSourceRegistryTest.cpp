/*
 * Checks how the table of company data sources in the local settings database and the row number
 * kept in QSettings work together to fill gDataBase, and how they are saved again. SetUp opens the
 * local database, after which rows are written and read through the shared gLocalConnection. The
 * registry functions report through their return text: an empty string is success, kEmpty means no
 * row was found, and other text describes an error.
 */
#include "ShellFixture.h"
#include "client/context/M関数_会社.h"
#include "client/shell/DataSourceRegistry.h"
#include "client/shell/LocalSettingsDatabase.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"

class Registry : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        QString path;
        ASSERT_EQ(local_settings::open(folder, QString(), path), QString());
    }
    // The values follow from the row number, so a check can tell which row was read: row 2 holds
    // 'cs2', CompactDatabase 2 and '社2', while 決算期 is 7 in each. The type goes into the SQL as it
    // stands, which is why its default carries its own quotes.
    void addRow(int no, const QString& dir, const QString& type = QStringLiteral("'A'")) {
        gLocalConnection->execute(
            QStringLiteral("INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, DataBaseType, M_MDB_Dir_Kaimo, "
                           "M_ConnectionString_Kaimo, CompactDatabase, 会社名, 決算期) "
                           "VALUES (%1, %2, '%3', 'cs%1', %1, '社%1', 7);")
                .arg(no)
                .arg(type)
                .arg(dir));
    }
    // Reads straight from the table, past gDataBase, so a check sees what was really stored. The
    // row must exist, as the first field is taken without a test for an empty result.
    vb::Variant column(int no, const QString& name) {
        const auto rst = gLocalConnection->execute(
            QStringLiteral("SELECT %1 FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo=%2;").arg(name).arg(no));
        return rst->value(0);
    }
};

// The path set beforehand shows that finding no row leaves the record alone instead of clearing
// it.
TEST_F(Registry, EmptyTableAnswersEmptyAndKeepsTheRecord) {
    gDataBase.M_MDB_Dir_Kaimo = QStringLiteral("/before.mdb");
    EXPECT_EQ(registry::sfGetBrelmarDataBase(QStringLiteral("経理")), registry::kEmpty);
    EXPECT_EQ(gDataBase.M_MDB_Dir_Kaimo, QStringLiteral("/before.mdb"));
}

TEST_F(Registry, StoredNumberChoosesTheRow) {
    struct Case {
        const char* name;
        QVariant stored;  // invalid: nothing stored
        int16_t expected;
    };
    const Case cases[] = {
        {"nothing stored reads row 1", QVariant(), 1},
        {"stored 2", QStringLiteral("2"), 2},
        {"unknown number falls back to the first row", QStringLiteral("9"), 1},
        {"text that is no number falls back", QStringLiteral("abc"), 1},
    };
    // Row 1 serves as both the default and the fallback. The unknown number 9 is tried right after
    // row 2 was loaded, so getting 1 there proves that row 1 was really read again.
    addRow(1, QStringLiteral("/one.mdb"));
    addRow(2, QStringLiteral("/two.mdb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings settings;
        if (c.stored.isValid())
            settings.setValue(QStringLiteral("Kaimo/DataBaseNo"), c.stored);
        else
            settings.remove(QStringLiteral("Kaimo/DataBaseNo"));
        // Writes the pending change out before the lookup reads the stored number.
        settings.sync();
        ASSERT_EQ(registry::sfGetBrelmarDataBase(QStringLiteral("経理")), QString());
        EXPECT_EQ(gDataBase.DataBaseNo, c.expected);
        EXPECT_EQ(gDataBase.CompactDatabase, c.expected);
        EXPECT_EQ(gDataBase.M_ConnectionString_Kaimo, QStringLiteral("cs%1").arg(c.expected));
    }
}

TEST_F(Registry, NullTextsReadEmptyAndNullTypeFails) {
    gLocalConnection->execute(
        QStringLiteral("INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, DataBaseType, "
                       "M_MDBorSQL_Kaimo, CompactDatabase) VALUES (1, 'A', Null, Null);"));
    // A leftover value from an earlier company: reading Null has to overwrite it with an empty
    // text, not skip the field.
    gDataBase.M_SQL_UserName_Kaimo = QStringLiteral("old");
    ASSERT_EQ(registry::sfGetBrelmarDataBase(QStringLiteral("経理")), QString());
    EXPECT_EQ(gDataBase.M_SQL_UserName_Kaimo, QString());
    EXPECT_EQ(gDataBase.M_MDBorSQL_Kaimo, 0);
    EXPECT_EQ(gDataBase.CompactDatabase, 0);
    // The type is the one column here that may not be Null. The load then fails with a text that
    // begins with the function's name.
    gLocalConnection->execute(QStringLiteral("UPDATE T_Brelmar_KaimoDataBase SET DataBaseType = Null;"));
    EXPECT_TRUE(registry::sfGetBrelmarDataBase(QStringLiteral("経理"))
                    .startsWith(QStringLiteral("sfGetBrelmarDataBase")));
}

TEST_F(Registry, ShutDownSaveMirrorsTheCompanyOnlyWhenOneWasLoaded) {
    addRow(1, QStringLiteral("/one.mdb"));
    ASSERT_EQ(registry::sfGetBrelmarDataBase(QStringLiteral("経理")), QString());
    gDataBase.CompactDatabase = 1;
    // An empty company record. Were it copied to the row despite the false argument, 社1 and 7
    // would be lost; the compaction choice is saved either way.
    g会社 = 会社DataType{};
    ASSERT_EQ(registry::sfSaveBrelmarDataBase(false), QString());
    EXPECT_EQ(vb::CStr(column(1, QStringLiteral("会社名"))), QStringLiteral("社1"));
    EXPECT_EQ(vb::CLng(column(1, QStringLiteral("決算期"))), 7);
    EXPECT_EQ(vb::CLng(column(1, QStringLiteral("CompactDatabase"))), 1);

    g会社.会社名 = QStringLiteral("新会社");
    g会社.決算期 = 3;
    g会社.会計期間開始日 = vb::Variant::date(QDate(2026, 4, 1));
    // With true, the company name and period are copied from g会社 into the row, so 社1 and 7 become
    // 新会社 and 3. The row number goes to QSettings too.
    ASSERT_EQ(registry::sfSaveBrelmarDataBase(true), QString());
    EXPECT_EQ(vb::CStr(column(1, QStringLiteral("会社名"))), QStringLiteral("新会社"));
    EXPECT_EQ(vb::CLng(column(1, QStringLiteral("決算期"))), 3);
    EXPECT_EQ(QSettings().value(QStringLiteral("Kaimo/DataBaseNo")).toString(), QStringLiteral("1"));
}

// No row 4 exists. The save must succeed without inserting one, so the count stays 0, yet 4 is
// still remembered as the chosen number.
TEST_F(Registry, SaveOfADeletedRowWritesNothingButKeepsTheNumber) {
    gDataBase.DataBaseNo = 4;
    ASSERT_EQ(registry::sfSaveBrelmarDataBase(true), QString());
    EXPECT_EQ(
        vb::CLng(gLocalConnection->execute(QStringLiteral("SELECT Count(*) FROM T_Brelmar_KaimoDataBase;"))
                     ->value(0)),
        0);
    EXPECT_EQ(QSettings().value(QStringLiteral("Kaimo/DataBaseNo")).toString(), QStringLiteral("4"));
}

TEST_F(Registry, SwitchingRowsCarriesTheCompactionChoice) {
    addRow(1, QStringLiteral("/one.mdb"));
    addRow(2, QStringLiteral("/two.mdb"));
    ASSERT_EQ(registry::sfGetBrelmarDataBase(QStringLiteral("経理")), QString());
    // Loads a row by its number directly, without going through the stored one. CompactDatabase
    // must change from 1 to 2 along with the path.
    ASSERT_EQ(registry::loadRow(2), QString());
    EXPECT_EQ(gDataBase.DataBaseNo, 2);
    EXPECT_EQ(gDataBase.CompactDatabase, 2);
    EXPECT_EQ(gDataBase.M_MDB_Dir_Kaimo, QStringLiteral("/two.mdb"));
    // Unlike the lookup by stored number, a direct load of a missing row does not fall back to the
    // first one.
    EXPECT_EQ(registry::loadRow(8), registry::kEmpty);
}
