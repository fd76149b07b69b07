#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

#include "client/context/M関数_会社.h"
#include "client/import/C読込リスト.h"
#include "tests/support/CompanyFile.h"

// Masters of a small company without departments, fiscal year 2024/04/01-2025/03/31:
//   main accounts 100 (ID 11, 端数計算 1, defaults 10 / kind 3), 200 (ID 12, 端数計算 2),
//   300 (ID 13, 端数計算 3), 400 (ID 14, 端数計算 1, sub-accounts 1 → 41 with defaults 20 / kind 5,
//   and 2 → 42);
//   tax categories 10 (ID 101, 8 %), 20 (ID 102, 10 %), 0 (ID 100, 対象外, 0 %); periodic journal 12.
inline C読込リスト importLists() {
    C読込リスト lists;
    lists.add主科目({0, 11, 0, 100, 1, QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("10")});
    lists.add主科目({0, 12, 0, 200, 2, {}, {}, {}});
    lists.add主科目({0, 13, 0, 300, 3, {}, {}, {}});
    lists.add主科目({0, 14, 0, 400, 1, {}, {}, {}});
    lists.add副科目({0, 14, 41, 1, 2, QStringLiteral("5"), QStringLiteral("20"), QStringLiteral("20")});
    lists.add副科目({0, 14, 42, 2, 1, {}, {}, {}});
    lists.add税区分({101, 10, 8, QStringLiteral("課税売上")});
    lists.add税区分({102, 20, 10, QStringLiteral("課税仕入")});
    lists.add税区分({100, 0, 0, QStringLiteral("対象外")});
    lists.add定時仕訳(12);
    return lists;
}

inline void setImportCompany() {
    g会社.会計期間開始日 = vb::Variant::date(QDate(2024, 4, 1));
    g会社.会計期間終了日 = vb::Variant::date(QDate(2025, 3, 31));
    g会社.部門設定 = 0;
}

// Field numbers of layout 1.
namespace f1 {
constexpr int 区切り = 0, 仕訳タイプ = 1, 日付 = 2, 借方部門 = 3, 借方主科目 = 4, 借方副科目 = 5,
              借方入力金額 = 6, 借方税金額 = 7, 借方税処理 = 8, 借方税区分 = 9, 借方事業区分 = 10,
              貸方部門 = 11, 貸方主科目 = 12, 貸方副科目 = 13, 貸方入力金額 = 14, 貸方税金額 = 15,
              貸方税処理 = 16, 貸方税区分 = 17, 貸方事業区分 = 18, 摘要 = 19;
}

// A layout-1 line of 20 fields: "*", type 2, 2024/05/10, debit 100 and credit 200 for 1000, no tax,
// with the given fields replaced.
inline QString journalLine(std::initializer_list<std::pair<int, QString>> fields, int count = 20) {
    QStringList f(count);
    f[f1::区切り] = QStringLiteral("*");
    f[f1::仕訳タイプ] = QStringLiteral("2");
    f[f1::日付] = QStringLiteral("2024/05/10");
    f[f1::借方主科目] = QStringLiteral("100");
    f[f1::借方入力金額] = QStringLiteral("1000");
    f[f1::貸方主科目] = QStringLiteral("200");
    f[f1::貸方入力金額] = QStringLiteral("1000");
    for (const auto& [at, value] : fields) f[at] = value;
    return f.join(u',');
}

// The fixture's masters (without departments) in a company file, in place of the template's.
inline void putImportMasters(CompanyFile& company) {
    for (const char* table :
         {"T_主科目", "T_副科目", "T_税区分", "T_仕訳伝票", "T_仕訳伝票明細", "T_自動仕訳伝票"})
        company.execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
    company.execute(
        QStringLiteral("INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 端数計算, 事業区分, "
                       "借方税区分, 貸方税区分, "
                       "Enabled) VALUES (11, 100, '現金', 1, 3, 101, 101, 1)"));
    company.execute(
        QStringLiteral("INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 端数計算, Enabled) "
                       "VALUES (12, 200, '売上高', 2, 1)"));
    company.execute(
        QStringLiteral("INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 端数計算, Enabled) "
                       "VALUES (14, 400, '売掛金', 1, 1)"));
    company.execute(
        QStringLiteral("INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID, 副科目名, 端数計算, "
                       "Enabled) VALUES (41, 1, 1, 14, '甲商事', 1, 1)"));
    company.execute(
        QStringLiteral("INSERT INTO T_税区分 (ID, コード, 税区分名, 税率, 削除) VALUES (101, 10, "
                       "'課税売上', 8, 0)"));
    company.execute(QStringLiteral("INSERT INTO T_自動仕訳伝票 (ID, 定時仕訳) VALUES (12, 1)"));
}
