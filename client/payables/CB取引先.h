#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Variant.h"

class IProxy;
class IDisplay;
namespace ado {
class Recordset;
}

// The contact list of the supplier screen as the business class reaches it: it binds the contact
// recordset and sets column widths in twips (0 hides a column).
class I担当者Grid {
public:
    virtual ~I担当者Grid() = default;
    virtual void setDataSource(const std::shared_ptr<ado::Recordset>& rst) = 0;
    virtual void setColumnWidth(int column, int twips) = 0;
};

// The business class of the supplier screen: one supplier of T_名簿 as the header and its contacts of
// T_取引先担当者 as detail 0, browsed by the number 順番; the list of all numbers; the search list; a
// blank record with the next free number; save, undo, the edit lock and deletion. Every sf operation
// but the two lock operations returns a result string ("Recordset is Empty" when a load finds no row).
//
// A save leaves contacts without a name out (none is stored, in the one transaction of the save); it
// is refused, with nothing written, for a number another supplier holds ("番号が重複しています") and,
// for an existing supplier, when someone else changed or deleted the stored row since it was shown.
class CB取引先 {
public:
    explicit CB取引先(std::unique_ptr<IDisplay> display);
    ~CB取引先();
    CB取引先(const CB取引先&) = delete;
    CB取引先& operator=(const CB取引先&) = delete;

    IProxy& Proxy() { return *proxy_; }
    IProxy& Proxy番号() { return *proxy番号_; }
    int32_t データ件数() const { return データ件数_; }
    void setデータ件数(int32_t count) { データ件数_ = count; }

    QString sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath);
    QString sfSetTargetForm(const vb::Variant& frm);
    // Word: "先頭", "次", "前", "最後" or "GoToZero". With `showAll` at 1 out-of-use suppliers are
    // visited too. `state` becomes 1 (in use shown), 4 (out of use shown) or, when nothing was found
    // and it was not 1, 6.
    QString sf取引先表示(const QString& word, const vb::Variant& current, I担当者Grid& grid,
                         const vb::Variant& showAll, int32_t& state);
    QString sfSet番号Rst();
    QString sfDatasetSave(const QString& 新規編集);
    bool sf編集前処理(const vb::Variant& ID);
    bool sf編集後処理(const vb::Variant& ID);
    QString sfDatasetUndo();
    QString sfDatasetDelete(const vb::Variant& ID);
    QString sfSet白紙(vb::Variant& next);
    QString sfSet検索Col(vb::CollectionPtr& list);

    // Whether the supplier with this 取引先ID is still stored; a failing query is reported, never
    // taken for a deleted row.
    QString sfExists(const vb::Variant& ID, bool& exists);

private:
    QString prepare();
    QString show(const QString& name, const char* selfName);
    void renumberContacts();
    void rememberLoadedRow();
    QString refusal(const QString& 新規編集);
    void dropUnnamedContacts();

    std::unique_ptr<IProxy> proxy_;
    std::unique_ptr<IDisplay> display_;
    std::unique_ptr<IProxy> proxy番号_;
    vb::Variant form_;
    int32_t データ件数_ = 0;
    bool ready_ = false;
    bool 番号Ready_ = false;
    std::vector<vb::Variant> loaded_;
};
