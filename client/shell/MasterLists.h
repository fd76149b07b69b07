#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Object.h"

// The four master lists the main menu loads for the open company, each a Collection of small data
// objects in the order of its key column. A load that finds no row leaves its list as it was.

class C科目分類データタイプ : public vb::Object {
public:
    QString typeName() const override { return QStringLiteral("C科目分類データタイプ"); }
    int16_t 小科目分類 = 0;
    QString 小科目分類名;
    int16_t 科目分類 = 0;
    QString 科目分類名;
    int16_t 集計No = 0;
    QString 集計項目;
    int16_t 部番号 = 0;
    QString 部;
    int16_t 主科目の順番から = 0;
    int16_t 主科目の順番まで = 0;
};

class C税区分データタイプ : public vb::Object {
public:
    QString typeName() const override { return QStringLiteral("C税区分データタイプ"); }
    int16_t ID = 0;
    QString 税区分名;
    int16_t コード = 0;
    float 税率 = 0;
    int16_t 削除 = 0;
};

class C主科目データタイプ : public vb::Object {
public:
    QString typeName() const override { return QStringLiteral("C主科目データタイプ"); }
    int32_t 主科目ID = 0;
    int16_t 主科目の順番 = 0;
    QString 主科目名;
    double 期首残高 = 0;
};

class C部門データタイプ : public vb::Object {
public:
    QString typeName() const override { return QStringLiteral("C部門データタイプ"); }
    int32_t 部門ID = 0;
    int16_t 部門の順番 = 0;
    QString 部門名;
    int16_t グループ = 0;
    int32_t 親部門の順番 = 0;
    bool Expand = false;
};

// Classifications up to 43 keyed by 小科目分類; tax categories not deleted keyed by ID; all main
// accounts keyed by 主科目ID; all departments keyed by 順番.
extern vb::CollectionPtr g科目分類一覧;
extern vb::CollectionPtr g税区分一覧;
extern vb::CollectionPtr g主科目一覧;
extern vb::CollectionPtr g部門一覧;

// Each reloads its list from the company file of gDataBase. Result string ("sfSet科目分類 " ...).
QString sfSet科目分類();
QString sfSet税区分();
QString sfSet主科目();
QString sfSet部門();
