#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Variant.h"

class IProxy;
class IDisplay;
namespace ado {
class Recordset;
}

// What the transaction business class shows on its screen besides the Tag-bound header controls:
// the total and the count of the lines, and the detail grid bound to the lines with its columns laid
// out (width in twips, 0 hiding a column; right-aligned; amounts in the company's amount format).
class I取引画面 {
public:
    virtual ~I取引画面() = default;
    virtual void set合計金額(vb::Currency total) = 0;
    virtual void set件数(int32_t count) = 0;
    virtual void setDataSource(const std::shared_ptr<ado::Recordset>& lines) = 0;
    virtual void setColumn(int column, int twips, bool rightAligned, bool amount) = 0;
};

// The business class of the payables transaction screen: one header record of the mode's table
// pair (費用 T_費用/T_費用明細, 支払 T_支払/T_支払明細, 費用事前登録 and 支払事前登録 their templates)
// with its lines, browsed by 順番; the edit lock; the check and the save; undo, delete and the blank
// record; the number list; the renumbering of expenses and payments by date.
//
// Every sf operation but the two lock operations returns a result string ("Recordset is Empty" when
// a load finds no row). A save refuses, with nothing written: a line whose supplier is not in the
// supplier list ("保存できません  /取引先エラー" with the line and why), a payment line whose fee is
// above its amount, a number another record holds ("番号が重複しています"),
// and a record changed or deleted elsewhere since it was shown. A blank line (no supplier, name or
// amount) is not stored. Deleting a record and its lines is
// one transaction, refused while another operator holds the record. The renumbering is one
// transaction and is skipped while any record of the table is held.
class CB取引 {
public:
    struct Mode {
        QString header, key, detail, detailKey;
        bool expenses = false;   // 費用 and 費用事前登録: lines carry a payment method
        bool templates = false;  // 費用事前登録 and 支払事前登録
    };

    explicit CB取引(std::unique_ptr<IDisplay> display);
    ~CB取引();
    CB取引(const CB取引&) = delete;
    CB取引& operator=(const CB取引&) = delete;

    IProxy& Proxy() { return *proxy_; }
    IProxy& Proxy番号() { return *proxy番号_; }
    int32_t データ件数() const { return データ件数_; }
    void setデータ件数(int32_t count) { データ件数_ = count; }
    void setcol支払方法(const vb::CollectionPtr& methods) { methods_ = methods; }
    void setcol取引先(const vb::CollectionPtr& suppliers) { suppliers_ = suppliers; }

    // A collection's rows by the number in their element `position` (the first row of a number),
    // rebuilt when the collection or its size changes.
    struct RowIndex {
        int position = 0;
        const vb::Collection* source = nullptr;
        int32_t count = -1;
        QHash<int32_t, vb::Variant> rows;
        vb::Variant find(const vb::CollectionPtr& collection, const vb::Variant& id);
    };
    // One of the four mode captions selects the tables; any other text changes nothing.
    void setキャプション(const QString& caption);
    const Mode& mode() const { return mode_; }

    QString sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath);
    QString sfSetTargetForm(const vb::Variant& frm, I取引画面* screen);
    // Word: "先頭", "次", "前", "最後" or "GoToZero"; the number is used by the last three.
    QString sf取引表示(const QString& word, const vb::Variant& number);
    bool sf編集前処理(const vb::Variant& key);
    bool sf編集後処理(const vb::Variant& key);
    QString sfDatasetSave(const QString& 新規編集);
    QString sfSet番号Rst();
    QString sfDatasetUndo();
    QString sfDatasetDelete(const vb::Variant& key);
    QString sfSet白紙(vb::Variant& next);
    QString sfSet連番();

private:
    QString prepare();
    QString show(const QString& self);
    void linePass(bool methodNames);
    void dropBlankLines();
    QString check();
    static QString lineName(const ado::Recordset& line, int number);
    QString supplierFault(const ado::Recordset& line) const;
    void layOutGrid();
    void remember();
    QString refusal(const QString& 新規編集);
    QString detailSQL(const QString& link) const;
    QString storedLinesSQL() const;

    std::unique_ptr<IProxy> proxy_;
    std::unique_ptr<IDisplay> display_;
    std::unique_ptr<IProxy> proxy番号_;
    vb::Variant form_;
    I取引画面* screen_ = nullptr;
    Mode mode_;
    QString caption_;
    vb::CollectionPtr methods_;
    vb::CollectionPtr suppliers_;
    RowIndex methodIndex_;
    RowIndex supplierIndex_;
    int32_t データ件数_ = 0;
    bool ready_ = false;
    bool 番号Ready_ = false;
    std::vector<vb::Variant> loaded_;
    std::vector<std::vector<vb::Variant>> loadedLines_;
};
