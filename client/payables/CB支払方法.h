#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "runtime/vb/Variant.h"

class IProxy;
class IDisplay;

// The business class of the payment-method screen: one row of T_支払方法 at a time by its number
// 順番, a blank record with the next free number, save, undo and delete, and the list of all numbers
// for the screen's duplicate test. The shown row reaches the screen's Tag-bound controls through the
// display object the screen hands in. Every sf operation returns a result string; "Recordset is Empty"
// says that no row was found.
//
// A save is refused, with nothing written, for a row without 支払区分, for a number another method
// holds ("番号が重複しています"), and, when an existing row is saved, for a row that someone else
// changed or deleted since it was shown. A method that payments or expense lines use is not deleted.
class CB支払方法 {
public:
    explicit CB支払方法(std::unique_ptr<IDisplay> display);
    ~CB支払方法();
    CB支払方法(const CB支払方法&) = delete;
    CB支払方法& operator=(const CB支払方法&) = delete;

    IProxy& Proxy番号() { return *proxy番号_; }
    int32_t データ件数() const { return データ件数_; }
    void setデータ件数(int32_t count) { データ件数_ = count; }

    QString sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath);
    QString sfSetTargetForm(const vb::Variant& frm);
    // Move: "先頭", "次", "前", "最後" or "GoToZero" (the row with exactly that number).
    QString sfOneMainTable表示(const QString& Move, const vb::Variant& 順番);
    QString sfSet白紙(vb::Variant& 順番);
    QString sfDatasetSave(const QString& 新規編集);
    QString sfDatasetUndo();
    QString sfDatasetDelete(const vb::Variant& ID);
    QString sfSet番号Rst();

    // Whether the row with this ID is still stored. Result string: a failing query is reported, never
    // taken for a deleted row.
    QString sfExists(const vb::Variant& ID, bool& exists);

private:
    QString prepareOne(IProxy& proxy, bool& prepared, const QString& sql, const QString& name);
    QString showHeader(const QString& name);
    QString refusal(const QString& 新規編集);
    QString changedElsewhere();
    void rememberLoadedRow();

    std::unique_ptr<IProxy> proxyOne_;
    std::unique_ptr<IProxy> proxy検索_;
    std::unique_ptr<IProxy> proxy番号_;
    std::unique_ptr<IDisplay> display_;
    vb::Variant form_;
    int32_t データ件数_ = 0;
    bool oneReady_ = false;
    bool 検索Ready_ = false;
    bool 番号Ready_ = false;
    // The stored values of the shown row as loaded, by column, to see changes made elsewhere.
    std::vector<vb::Variant> loaded_;
};
