#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <vector>

#include "client/engine/I進捗.h"
#include "tests/client/trialbalance/TrialBalanceFixture.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/Goldco.h"

// A ledger display row as the tests compare it: 行タイプ, date, the account's order (or code), the
// counter account's name, debit, credit and the running balance (Null shown as -0.5).
struct 帳面行 {
    int 行タイプ = 0;
    QString 日付, 相手主科目;
    double 借方 = 0, 貸方 = 0, 残高 = 0;
    bool operator==(const 帳面行&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const 帳面行& r) {
    return os << "{" << r.行タイプ << ", " << qPrintable(r.日付) << ", " << qPrintable(r.相手主科目) << ", "
              << r.借方 << ", " << r.貸方 << ", " << r.残高 << "}";
}
constexpr double kNull = -0.5;

// The reference row of an account: 開始残高, 借方, 貸方, 残高.
struct 残高行 {
    double 開始残高 = 0, 借方 = 0, 貸方 = 0, 残高 = 0;
    bool operator==(const 残高行&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const 残高行& r) {
    return os << "{" << r.開始残高 << ", " << r.借方 << ", " << r.貸方 << ", " << r.残高 << "}";
}

// The bar of a run: its last value, the copy windows opened and closed (with each copy's count of
// rows, when asked for), the holds of the window with the copies started under one, and the calls
// while the database worked without a row.
class Bar : public I進捗 {
public:
    void SetValue(int32_t step) override { value = step; }
    void copyStarted(std::function<int32_t()> count) override {
        ++copiesStarted;
        if (held) ++copiesHeld;
        if (countRows) counts.push_back(count());
    }
    bool copyProgress(int32_t) override { return !cancel; }
    void copyEnded() override { ++copiesEnded; }
    void copyBusy() override { ++busy; }
    void holdCopyWindow() override {
        held = true;
        ++holds;
    }
    void releaseCopyWindow() override { held = false; }
    int32_t value = 0;
    bool cancel = false;
    int copiesStarted = 0, copiesEnded = 0;
    int busy = 0;  // calls while a copy or its count worked without a row
    bool held = false;
    int holds = 0, copiesHeld = 0;
    bool countRows = false;
    std::vector<int32_t> counts;
};

// Ledger runs on the local database of the trial-balance fixture.
class LedgerTest : public TrialBalanceTest {
public:
    // A ledger record of the kind over the dates for the main-account range.
    static 検索条件DataType ledger(QDate from, QDate to, int first, int last, int16_t kind = 3) {
        検索条件DataType r;
        r.出力種別 = kind;
        r.日付From = vb::Variant::date(from);
        r.日付To = vb::Variant::date(to);
        r.貸借選択 = 1;
        r.主科目From = vb::Variant(first);
        r.主科目To = vb::Variant(last);
        return r;
    }
    // Runs the record as condition record 2 through a fresh engine (or the one given).
    QString runLedger(const 検索条件DataType& r, int16_t display = 3, CB伝票検索* engine = nullptr) {
        udt帳面条件 = r;
        CB伝票検索 own;
        CB伝票検索& e = engine ? *engine : own;
        e.setProgressBar(&bar);
        e.条件データ(2);
        e.帳面表示条件 = display;
        return e.sfデータ作成();
    }
    // The display rows of the account (its 主科目の順番, or its 主副コード) in the readers' order.
    std::vector<帳面行> rows(const QString& where) {
        std::vector<帳面行> found;
        jet::Query q = gLocalConnection->database().query(
            QStringLiteral("SELECT 行タイプ, 日付, 相手主科目, 借方金額, 貸方金額, 残高 FROM "
                           "T_帳面表示データ WHERE %1 ORDER "
                           "BY 日付, 行タイプ, ID, 順番;")
                .arg(where));
        auto num = [&](int c) { return q.value(c).isNull() ? kNull : vb::CDbl(q.value(c)); };
        while (q.next())
            found.push_back({vb::CInt(q.value(0)), vb::toQDate(q.value(1)).toString(QStringLiteral("MM/dd")),
                             q.value(2).isNull() ? QString() : vb::CStr(q.value(2)), num(3), num(4), num(5)});
        return found;
    }
    // The reference rows matching the condition, in the order of department and account.
    std::vector<残高行> references(const QString& where) {
        std::vector<残高行> found;
        jet::Query q = gLocalConnection->database().query(
            QStringLiteral("SELECT 開始残高, 借方, 貸方, 残高 FROM T_残高参照 WHERE %1 ORDER BY 部門の順番, "
                           "主科目の順番, 主副コード;")
                .arg(where));
        while (q.next())
            found.push_back(
                {vb::CDbl(q.value(0)), vb::CDbl(q.value(1)), vb::CDbl(q.value(2)), vb::CDbl(q.value(3))});
        return found;
    }
    // The 主科目の順番 of the account of that name.
    int orderOf(const QString& name) {
        return vb::CLng(companyFile->scalar(
            QStringLiteral("SELECT 主科目の順番 FROM T_主科目 WHERE 主科目名 = '%1'").arg(name)));
    }

    CompanyFile* companyFile = nullptr;  // the test's company, for orderOf

    Bar bar;
};

// Ledger runs on the golden company (tests/support/Goldco.cpp), its settings read.
class GoldcoLedgerFixture : public LedgerTest {
public:
    void SetUp() override {
        LedgerTest::SetUp();
        goldco.makeCurrent();
        companyFile = &goldco;
        ASSERT_EQ(sfSetUDT(), QString());
    }

    Goldco goldco;
};
