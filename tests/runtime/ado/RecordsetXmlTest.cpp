/*
 * Saves recordsets to temporary files in the XML rowset form, opens them again and checks both the
 * values and the raw text. settings() supplies rows of several types with Nulls among them; one
 * test carries them through save and open, and another looks for them in the text of the file. The
 * other tests cover which rows are saved and in what order, the errors for unusable paths and
 * contents, and a handwritten file with updated, deleted and inserted rows. Saving to a path that
 * exists fails, so each test works in a directory of its own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AdoTestSupport.h"
#include "runtime/ado/Errors.h"

using namespace ado;

namespace {

class RecordsetXml : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }

    // A settings table as the program keeps them: numbers, texts with Japanese names, dates,
    // amounts, Yes/No values, and Nulls among them.
    static std::shared_ptr<Recordset> settings() {
        auto rs = std::make_shared<Recordset>();
        rs->fields().append(u"DataBaseNo"_s, adSmallInt);
        rs->fields().append(u"会社名"_s, adVarWChar, 50);
        rs->fields().append(u"会計期間開始日"_s, adDate);
        rs->fields().append(u"期首残高"_s, adCurrency);
        rs->fields().append(u"Enabled"_s, adBoolean);
        rs->fields().append(u"【決算部】No"_s, adInteger);
        rs->fields().append(u"備考 欄"_s, adLongVarWChar, 536870910, adFldLong);
        rs->fields().append(u"率"_s, adDouble);
        rs->open();
        struct Line {
            vb::Variant no, name, start, balance, enabled, part, note, rate;
        };
        const vb::Variant null = vb::Variant::null();
        // The values are ones a round trip could lose. Quotes, angle brackets and & need escaping
        // in XML, and a bare tab or line break in an attribute would be read back as a space.
        // Empty text and zero must both stay apart from Null. fromRaw counts ten-thousandths, so
        // -12345678 is -1234.5678.
        const std::vector<Line> lines = {
            {int16_t{1}, u"株式会社オルヴァンタ"_s, vb::Variant::date(QDate(2024, 4, 1)),
             vb::Currency::fromRaw(-12345678), true, 3, u"a'b\"c<d>&e\tf\ng"_s, 0.1},
            {int16_t{2}, u""_s, vb::Variant::date(QDateTime(QDate(2025, 3, 31), QTime(9, 5, 7))), null, false,
             null, null, 1e-20},
            {null, null, null, vb::Currency(0), null, null, null, null},
        };
        for (const Line& l : lines) {
            rs->addNew();
            // Must keep the order in which the fields were appended, since the values are set by
            // index.
            const vb::Variant values[] = {l.no,      l.name, l.start, l.balance,
                                          l.enabled, l.part, l.note,  l.rate};
            for (int i = 0; i < 8; ++i) rs->setValue(i, values[i]);
            rs->update();
        }
        return rs;
    }

    // Removed with its files when the fixture object is destroyed, which happens after each test.
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(RecordsetXml, SaveThenOpenKeepsEveryValueAndType) {
    auto original = settings();
    original->save(path(u"T_PrinterBrelmar_Kaimo.rec"_s));

    Recordset loaded;
    loaded.open(path(u"T_PrinterBrelmar_Kaimo.rec"_s), nullptr, adOpenDynamic, adLockOptimistic, adCmdFile);
    // ASSERT ends the test if the counts differ, because the loops below take their bounds from
    // loaded and use them to index original too.
    ASSERT_EQ(loaded.fields().count(), original->fields().count());
    ASSERT_EQ(loaded.recordCount(), 3);
    for (int i = 0; i < loaded.fields().count(); ++i) {
        EXPECT_EQ(loaded.fields()[i].name(), original->fields()[i].name());
        EXPECT_EQ(loaded.fields()[i].type(), original->fields()[i].type()) << i;
        EXPECT_EQ(loaded.fields()[i].definedSize(), original->fields()[i].definedSize()) << i;
    }
    // The loop advances both recordsets together, and original still stands on the last row added.
    original->moveFirst();
    for (loaded.moveFirst(); !loaded.eof(); loaded.moveNext(), original->moveNext()) {
        for (int i = 0; i < loaded.fields().count(); ++i) {
            EXPECT_TRUE(loaded.value(i).identical(original->value(i)))
                << "row " << loaded.absolutePosition() << " field " << i << ": "
                << vb::CStr(loaded.value(i)).toStdString();
        }
    }
    // The loop ended at EOF, and a write needs a current row.
    loaded.moveFirst();
    loaded.setValue(u"会社名"_s, u"変更"_s);  // a file recordset can be edited in memory
    loaded.update();
}

TEST_F(RecordsetXml, FileHasTheRowsetLayout) {
    settings()->save(path(u"a.rec"_s));
    QFile file(path(u"a.rec"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Each piece is searched for by itself, so whatever stands between the pieces is left open. A
    // currency field carries two types, i8 in dt:type and currency in rs:dbtype, and its value is
    // written with four decimals.
    for (const char16_t* piece :
         {u"<s:Schema id='RowsetSchema'>", u"<s:ElementType name='row'", u"<s:AttributeType name='会社名'",
          u"dt:type='i8' rs:dbtype='currency'", u"rs:name='【決算部】No'", u"<rs:data>",
          u"<z:row DataBaseNo='1' 会社名='株式会社オルヴァンタ' 会計期間開始日='2024-04-01T00:00:00'",
          u"期首残高='-1234.5678' Enabled='True'"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf16(piece))) << QString::fromUtf16(piece).toStdString();
    }
}

TEST_F(RecordsetXml, SavesOnlyTheRowsShownInTheirOrder) {
    auto rs = makeLines({{3, u"A"_s}, {1, u"B"_s}, {2, u"C"_s}});
    rs->setFilter(u"順番 > 1"_s);
    rs->setSort(u"順番"_s);
    rs->save(path(u"f.rec"_s));
    // This recordset has neither sort nor filter, so CA shows that B with 1 was left out and that
    // C with 2 was written before A with 3.
    Recordset loaded;
    loaded.open(path(u"f.rec"_s));
    EXPECT_EQ(codes(loaded), u"CA"_s);
}

TEST_F(RecordsetXml, ErrorsForExistingMissingAndForeignFiles) {
    auto rs = makeLines({{1, u"A"_s}});
    rs->save(path(u"x.rec"_s));
    EXPECT_EQ(VB_ERROR_OF(rs->save(path(u"x.rec"_s))), -2147286816) << "an existing file is not replaced";

    Recordset missing;
    EXPECT_EQ(VB_ERROR_OF(missing.open(path(u"none.rec"_s))), 53);
    EXPECT_EQ(missing.state(), adStateClosed);

    QFile foreign(path(u"foreign.rec"_s));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a rowset");
    // Closing flushes the buffered bytes, so the recordset below reads the whole content.
    foreign.close();
    Recordset bad;
    EXPECT_EQ(VB_ERROR_OF(bad.open(path(u"foreign.rec"_s))), err::kProviderFailure);
    EXPECT_EQ(bad.state(), adStateClosed);
}

TEST_F(RecordsetXml, ReadsRowsOfABatchFileWithoutTheDeletedOnes) {
    QFile file(path(u"batch.rec"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The updated row lists just the changed 名, with its old values nested in rs:original. Reading
    // 二改 and not 二 shows that the new value wins; the row under rs:delete is skipped, and the one
    // under rs:insert is taken like a plain row.
    file.write(
        u"<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' "
        "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
        "xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>"
        "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly'>"
        "<s:AttributeType name='ID' rs:number='1'><s:datatype dt:type='int' dt:maxLength='4'/>"
        "</s:AttributeType><s:AttributeType name='名' rs:number='2'>"
        "<s:datatype dt:type='string' dt:maxLength='10'/></s:AttributeType>"
        "<s:extends type='rs:rowbase'/></s:ElementType></s:Schema>"
        "<rs:data><z:row ID='1' 名='一'/>"
        "<rs:update><z:row 名='二改'/><rs:original><z:row ID='2' 名='二'/></rs:original></rs:update>"
        "<rs:delete><z:row ID='3' 名='三'/></rs:delete>"
        "<rs:insert><z:row ID='4' 名='四'/></rs:insert></rs:data></xml>"_s.toUtf8());
    file.close();
    Recordset rs;
    rs.open(path(u"batch.rec"_s));
    QString names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) names += vb::CStr(rs.value(u"名"_s));
    EXPECT_EQ(names, u"一二改四"_s);
}
