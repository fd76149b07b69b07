#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Variant.h"

class IProxy;
class CDisplay;
namespace forms {
class Form;
}

// The screen an operator is shown on: its Tag-bound controls take the row, and the three rights
// are handed to it as option values (the stored right + 1: 1 not granted, 2 granted).
class I社員画面 {
public:
    virtual ~I社員画面() = default;
    virtual forms::Form* form() = 0;
    virtual void set入力(int16_t value) = 0;
    virtual void set資料(int16_t value) = 0;
    virtual void set管理(int16_t value) = 0;
    // The password typed on the screen: "" leaves the stored one as it is.
    virtual QString typedPassword() const = 0;
};

// The operator register over T_社員 of the company file: moving through the operators by 順番,
// a blank operator numbered one above the highest, save, undo, delete, the administrator count
// and the slip check, the search list and the numbers in use.
//
// Passwords are stored only as hashes (common/PasswordHash.h): the screen's password box is not
// bound to the row; a typed password is hashed into the row at save, a blank one keeps the stored
// value. Operators marked deleted (削除 = 1) count as administrators nowhere.
class CB社員 {
public:
    CB社員();
    ~CB社員();
    CB社員(const CB社員&) = delete;
    CB社員& operator=(const CB社員&) = delete;

    // 1 after a row was loaded, 0 when a load found none.
    int16_t データ件数() const { return count_; }

    // True when at least two operators in use are administrators.
    bool df管理者最低1名();
    // Operators in use (削除 other than 1) with 権限管理 >= 1; -1 when they cannot be counted.
    int16_t df管理者数();
    // Whether a journal slip was entered by the operator of that ID.
    bool df入力者(int32_t id);
    // Whether another operator (an ID other than `id`) has the number; asked of the table itself.
    bool df番号使用中(int32_t number, const vb::Variant& id);

    QString sfSetDBPath(int16_t mdbOrSql, const QString& path);
    QString sfSetTargetForm(I社員画面* screen);
    // kind: "先頭", "次", "前", "最後" or "GoToZero" (the last three with the number).
    QString sfOneMainTable表示(const QString& kind, const vb::Variant& number);
    // Rows of 順番 and 氏名 for the search dialog (C検索データタイプ; ID = 順番), read once.
    QString sfSet検索Col(vb::CollectionPtr& list);
    // Blanks the screen and gives the next number (the highest 順番 + 1, or 1).
    QString sfSet白紙(vb::Variant& number);
    // "新規" inserts the shown operator (ID the highest + 1), "編集" updates it; then shows it again.
    QString sfDatasetSave(const QString& 新規編集);
    QString sfDatasetUndo();
    QString sfDatasetDelete(const vb::Variant& id);

private:
    void showRights();
    int32_t count(const QString& sql);

    std::shared_ptr<IProxy> one_;
    std::shared_ptr<IProxy> blank_;
    std::shared_ptr<IProxy> search_;
    std::unique_ptr<CDisplay> display_;
    I社員画面* screen_ = nullptr;
    int16_t count_ = 0;
    bool onePrepared_ = false;
    bool blankPrepared_ = false;
    bool searchBuilt_ = false;
};
