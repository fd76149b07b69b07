#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Proxy/IProxy.h"
#include "client/context/ProgramGlobals.h"
#include "client/slips/CB仕訳伝票.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"

// A company file made from the template (fiscal year from 2019/04/01, no departments), open as the
// program's company with its record and master-data lists loaded.
class SlipCompany {
public:
    SlipCompany();
    const QString& path() const { return path_; }
    void execute(const QString& sql) { db_.execute(sql); }
    void executeNative(const QString& sql) { db_.executeNative(sql); }
    // The first column of the first row of a query; Null when it returns none.
    vb::Variant scalar(const QString& sql);
    // Reloads the company record and the master-data lists after a change of settings.
    void reload();

private:
    QTemporaryDir dir_;
    QString path_;
    jet::Database db_;
};

class RowDouble : public I仕訳明細Row {
public:
    void set日付(const vb::Variant& d) override { 日付 = d; }
    void set伝票タイプ(int16_t t) override { 伝票タイプ = t; }
    void set設定部門順番(int32_t d) override { 設定部門順番 = d; }
    void set現金の順番(int32_t o) override { 現金の順番 = o; }
    void set現金の副科目(bool h) override { 現金の副科目 = h; }
    void setForm状態(const vb::Variant& s) override { Form状態 = s; }
    QString sfSet白紙() override { return ++blanked, QString(); }
    QString sfUserControlRefresh() override { return ++refreshed, QString(); }
    QString sfSetFocus(const vb::Variant& f) override { return focus = f, QString(); }
    QString sfSet部門の順番(int16_t o, const QString& s) override {
        return picked = s + QString::number(o), QString();
    }
    QString sfSet主科目の順番(int16_t o, const QString& s) override {
        return picked = s + QString::number(o), QString();
    }
    QString sfSet副科目のコード(int16_t c, const QString& s) override {
        return picked = s + QString::number(c), QString();
    }
    QString sfSet摘要文(const QString& t) override { return 摘要 = t, QString(); }
    QString sfLocked(bool l) override { return locked = l, QString(); }
    QString sfGotFocusByNo() override { return ++gotFocus, QString(); }
    QString sfLostFocusALL() override { return ++lostFocus, QString(); }

    vb::Variant 日付, Form状態, focus;
    int16_t 伝票タイプ = 0;
    int32_t 設定部門順番 = 0, 現金の順番 = 0;
    bool 現金の副科目 = false;
    int blanked = 0, refreshed = 0, gotFocus = 0, lostFocus = 0;
    bool locked = true;
    QString picked, 摘要;
};

class SearchDouble : public I検索Dialog {
public:
    void show(int16_t ime, int16_t focus, const vb::CollectionPtr& list, const QString& target) override {
        nameIME = ime, focusSet = focus, this->list = list, 検索対象 = target, ++shown;
    }
    int16_t nameIME = 0, focusSet = 0;
    vb::CollectionPtr list;
    QString 検索対象;
    int shown = 0;
};

class PickerDouble : public I摘要選択Dialog {
public:
    void show(const vb::CollectionPtr& d, const vb::CollectionPtr& c, const vb::CollectionPtr& all,
              const QString& a, const QString& b, const QString& e, const QString& f) override {
        借方 = d, 貸方 = c, 全摘要 = all, ids = QStringList{a, b, e, f}, ++shown;
    }
    vb::CollectionPtr 借方, 貸方, 全摘要;
    QStringList ids;
    int shown = 0;
};

// The host screen: its header controls are a map of header values written into the header row.
class HostDouble : public I仕訳伝票Host {
public:
    int32_t Form状態() const override { return state; }
    void set仕訳タイプ(int16_t c) override { 仕訳タイプ = c; }
    void set借方合計セット(vb::Currency t) override { 借方合計 = t, ++totalsSet; }
    void set貸方合計セット(vb::Currency t) override { 貸方合計 = t; }
    void setHeaderDate(const vb::Variant& d) override { headerDate = d; }
    QString focusHeaderControl() override { return ++headerFocused, QString(); }
    QString sfSetDataToFieldFromControl(IProxy& proxy, const QString&) override;
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>&, const QString& dataset) override {
        return shownDataset = dataset, QString();
    }
    QString sfSet白紙() override { return QString(); }
    I仕訳明細Row* currentRow() override { return withRow ? &row : nullptr; }
    I検索Dialog& frmKensaku() override { return search; }
    I摘要選択Dialog& frmTekiyouSentaku() override { return picker; }
    void setFrm検索表示中(bool s) override { 検索表示中 = s; }
    void setFrm摘要選択表示中(bool s) override { 摘要選択表示中 = s; }

    std::map<QString, vb::Variant> controls;  // header field -> value the screen holds
    int32_t state = 3;
    int16_t 仕訳タイプ = 0;
    vb::Currency 借方合計, 貸方合計;
    int totalsSet = 0, headerFocused = 0;
    vb::Variant headerDate;
    QString shownDataset;
    bool withRow = true, 検索表示中 = false, 摘要選択表示中 = false;
    RowDouble row;
    SearchDouble search;
    PickerDouble picker;
};

// One side of a line as the line row leaves it.
struct Side {
    int32_t 主科目ID = 0;
    int32_t 主科目の順番 = 0;
    vb::Currency 金額;
    int32_t 税区分ID = 1;
    QString 税区分名 = QStringLiteral("対象外");
    int16_t 税処理 = 3;
    int16_t 端数計算 = 1;
    double 税率 = 0;
    vb::Currency 税金額;
};

// Writes one side into the current line.
void writeSide(const std::shared_ptr<ado::Recordset>& rst, const QString& side, const Side& s);

// Accounts of the template: 普通預金 (ID 4, 121) without tax, 消耗品費 (ID 87, 613) with 課税売上対応仕入
// at 10 %, 売上高 (ID 67, 500) with 課税売上 at 10 %.
Side bank(vb::Currency amount);
Side supplies(vb::Currency amount, int16_t mode = 3, int16_t rounding = 1);
Side sales(vb::Currency amount, int16_t mode = 3, int16_t rounding = 1);

// A slip class on the company, bound to the host double, its dataset made by a first navigation.
inline vb::Variant day(const char16_t* text) { return vb::CDate(QString::fromUtf16(text)); }

class SlipTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(cb.sfSetDBPath(0, company.path()), QString());
        ASSERT_EQ(cb.sfSetTargetForm(&host), QString());
        int32_t state = 1;
        ASSERT_EQ(cb.sfHSMainTable表示(u"最後"_qs, vb::Variant(), state), u"Recordset is Empty"_qs);
    }
    // A blank slip of the type, dated, with as many lines as sides given (debit, credit); `each` then
    // writes more into each line, given its 0-based place.
    void newSlip(int16_t type, const vb::Variant& date, const std::vector<std::pair<Side, Side>>& sides,
                 const std::function<void(size_t)>& each = {}) {
        cb.set伝票タイプ(type);
        vb::Variant number;
        ASSERT_EQ(cb.sfSet白紙(number), QString());
        host.controls = {{u"日付"_qs, date}, {u"変換後仕訳タイプ"_qs, 8}, {u"削除"_qs, 2}};
        for (size_t line = 0; line < sides.size(); ++line) {
            if (line > 0) cb.ProxyHS->sf明細AddNewLast(0), lines()->setValue(u"削除"_qs, 2);
            writeSide(lines(), u"借方"_qs, sides[line].first);
            writeSide(lines(), u"貸方"_qs, sides[line].second);
            if (each) each(line);
        }
    }
    QString save(const QString& how = u"新規"_qs) {
        QString mode = how;
        return cb.sfDatasetSave(mode);
    }
    std::shared_ptr<ado::Recordset> lines() { return cb.ProxyHS->rstSub(0); }
    int count(const QString& table) {
        return vb::CLng(company.scalar(QStringLiteral("SELECT Count(*) FROM ") + table));
    }

    SlipCompany company;
    HostDouble host;
    CB仕訳伝票 cb;
};
