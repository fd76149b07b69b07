/*
 * Supplies test data for the header writer: recordsets built in memory and an OwnerDouble that
 * plays the proxy. header lays out the fields, filledHeader adds one row to that layout, and
 * detail makes a separate list of numbered people. A test puts a recordset into OwnerDouble::rst,
 * and the object then gives it out through rstHeader.
 */
#pragma once

#include <memory>

#include "Proxy/CHeaderWriter.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"

// In-memory header and detail recordsets with a field of every class the header writer converts.
struct HeaderRecordsets {
    // The header: one row with the given values (Null where none is given).
    static std::shared_ptr<ado::Recordset> header() {
        // The result is open but has no row yet; filledHeader adds one. The fields go in before
        // open, as ADO takes no new ones on an open recordset.
        auto rst = std::make_shared<ado::Recordset>();
        // The last argument is the width of the text field.
        rst->fields().append(QStringLiteral("名前"), ado::adVarWChar, 20);
        rst->fields().append(QStringLiteral("金額"), ado::adCurrency);
        rst->fields().append(QStringLiteral("科目ID"), ado::adInteger);
        rst->fields().append(QStringLiteral("数"), ado::adDouble);
        rst->fields().append(QStringLiteral("区分"), ado::adSmallInt);
        rst->fields().append(QStringLiteral("日付"), ado::adDate);
        rst->fields().append(QStringLiteral("確認"), ado::adSmallInt);
        rst->fields().append(QStringLiteral("削除"), ado::adSmallInt);
        rst->open();
        return rst;
    }

    static std::shared_ptr<ado::Recordset> filledHeader() {
        auto rst = header();
        rst->addNew();
        rst->setValue(QStringLiteral("名前"), QStringLiteral("山田"));
        rst->setValue(QStringLiteral("金額"), 1234567);
        // 20 is also the ID of the second row that detail makes, 社員2.
        rst->setValue(QStringLiteral("科目ID"), 20);
        rst->setValue(QStringLiteral("数"), 12.5);
        rst->setValue(QStringLiteral("区分"), 3);
        rst->setValue(QStringLiteral("日付"), vb::CDate(QStringLiteral("2026/12/13")));
        rst->setValue(QStringLiteral("確認"), 1);
        rst->setValue(QStringLiteral("削除"), 1);
        rst->update();
        return rst;
    }

    // Rows count from 1: detail(3) gives the IDs 10, 20 and 30 with 社員1 to 社員3, and detail(0) an
    // open recordset without rows.
    static std::shared_ptr<ado::Recordset> detail(int rows) {
        auto rst = std::make_shared<ado::Recordset>();
        rst->fields().append(QStringLiteral("ID"), ado::adInteger);
        rst->fields().append(QStringLiteral("氏名"), ado::adVarWChar, 20);
        rst->open();
        for (int i = 1; i <= rows; ++i) {
            rst->addNew();
            rst->setValue(QStringLiteral("ID"), i * 10);
            rst->setValue(QStringLiteral("氏名"), QStringLiteral("社員%1").arg(i));
            rst->update();
        }
        return rst;
    }
};

// The proxy's side: its kind, its header record and the names of the ADO types.
class OwnerDouble : public IHeaderOwner {
public:
    bool dfIsRstOk() override { return rstOk; }
    enumType PType() override { return type; }
    std::shared_ptr<ado::Recordset> rstHeader() override { return rst; }
    // Doubles and small integers, the types of 数, 区分, 確認 and 削除, have no name here and give an
    // empty string.
    QString FieldType(int32_t adoType) override {
        switch (adoType) {
            case ado::adVarWChar:
                return QStringLiteral("adVarWChar");
            case ado::adLongVarWChar:
                return QStringLiteral("adLongVarWChar");
            case ado::adDate:
                return QStringLiteral("adDate");
            case ado::adCurrency:
                return QStringLiteral("adCurrency");
            case ado::adInteger:
                return QStringLiteral("adInteger");
            default:
                return QString();
        }
    }

    // The first two defaults describe a usable record of kind enumHS; a test changes them to reach
    // other paths. It must also assign rst, which starts as null.
    bool rstOk = true;
    enumType type = enumHS;
    std::shared_ptr<ado::Recordset> rst;
};
