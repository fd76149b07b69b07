#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}

// The posting of one expense or payment record as one transfer slip (伝票タイプ 3) of the company
// file. Each line of the record gives one slip line (a payment line with a fee also a fee line that
// credits the fee account alone; the compound-entry step gives it its counter account). The
// department, account and sub-account numbers are turned into IDs against the company's accounts,
// read again for every posting; a tax-included side gets its tax through the shared line-tax
// function. Every row is checked first: when any is refused, each refusal is listed and nothing is
// written. The slips of an earlier posting of the record (found by the posting tag) are replaced in
// the same transaction as the new slip is written, and are not replaced when one of them is
// change-locked, approved, being edited or in a locked month.
class C仕訳作成 {
public:
    // What the posting reads of the record and its screen.
    struct Record {
        QString caption;                         // "費用" or "支払"; other modes post nothing
        QString tag;                             // "費用(掛)登録-<ID>" or "支払登録-<ID>"
        vb::Variant date;                        // the record's date
        vb::Variant methodID;                    // 支払: the payment method chosen (Null for none)
        QString feeDepartment, feeMain, feeSub;  // 支払: the header's fee accounts as typed
        std::shared_ptr<ado::Recordset> lines;   // the record's lines
        vb::CollectionPtr suppliers;             // T_名簿 rows the mode admits, as arrays by column
        vb::CollectionPtr methods;               // T_支払方法 rows, as arrays by column
        int32_t operatorID = 0;
        bool mayPost = false;  // the operator holds 権限入力 or 権限管理
    };

    // One side of a slip line: numbers as given, then their IDs and tax fields once completed.
    struct Side {
        bool present = false;
        int32_t department = 0, main = 0, sub = 0;
        vb::Currency amount;
        int32_t departmentID = 0, mainID = 0, subID = 0, taxCategory = 0;
        int16_t taxMode = 0, rounding = 0, business = 0;
        QString rate;
        vb::Currency tax, withoutTax, withTax;
    };
    struct Line {
        QString description;
        std::array<Side, 2> sides;  // 0 借方, 1 貸方
    };

    C仕訳作成();
    ~C仕訳作成();

    // The number of slips an earlier posting of the tag left (the screen asks before replacing them).
    QString sfExisting(const QString& tag, int32_t& count);
    // Gathers and completes the lines of every row. A refusal of the whole record is the result;
    // refusals of rows ("<name> <text>") are listed in `refused`.
    QString sfGather(const Record& record, std::vector<Line>& lines, QStringList& refused);
    // Replaces the tag's slips by one slip of the lines (none: the earlier slips only go).
    QString sfWrite(const Record& record, const std::vector<Line>& lines);
    // Gather, then write when no row was refused; the refused rows are the result, one a line.
    QString sf仕訳データ作成(const Record& record);

private:
    class Accounts;
    std::unique_ptr<Accounts> accounts_;
};
