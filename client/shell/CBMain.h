#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "client/shell/ILoginCheck.h"
#include "runtime/vb/Variant.h"

// The main menu's business class: the company's operators (those that may log in) and their
// rights, the login check, the slip count, the hidden-account marks and the form-settings
// recordsets. Every operation answers the result string.
class CBMain : public ILoginCheck {
public:
    struct Operator {
        int32_t ID = 0;
        QString 氏名;
        int16_t 権限入力 = 0;
        int16_t 権限資料 = 0;
        int16_t 権限管理 = 0;
    };

    // The company file the operations read.
    QString sfSetDBPath(int16_t mdbOrSql, const QString& path);
    // Loads the operators holding at least one right and not deleted, in the order of 順番.
    QString sf入力者名表示();
    const std::vector<Operator>& operators() const { return operators_; }
    const Operator* operatorById(int32_t id) const;

    std::optional<int32_t> verify(const QString& name, const QString& typed) const override;
    bool hasNoPassword(const QString& name) const override;

    // g仕訳伝票数: 1 when the company holds a slip, 0 when none, -1 when the count failed.
    QString dfInspect_仕訳伝票数();
    // Marks hidden exactly the main accounts that a hidden system account refers to, in one transaction.
    QString sf非表示科目の設定();
    // Whether the department of that ID (T_部門.ID, Empty for one not saved yet) may be deleted:
    // `許可` True when nothing uses it, False after a message when journal lines or template lines
    // name it on either side, a group item stands for it, or it holds an opening balance other than 0
    // (the next balance rebuild would drop it), or when a count failed; the results "No Records" (no
    // department at all) and "No ID" (no saved department of that ID) leave it untouched.
    QString sf部門Deleteの許可(const vb::Variant& ID, bool& 許可);
    // Reopens gRstForm位置 and gRstFormControl値 on gLocalConnection.
    QString sfGetForm情報();

private:
    struct Stored {
        Operator op;
        QString password;  // the stored value: "" for none, else its hash
    };
    std::vector<const Stored*> byName(const QString& name) const;

    int16_t kind_ = 0;
    QString path_;
    std::vector<Operator> operators_;
    std::vector<Stored> stored_;
};
