#pragma once

#include <QString>
#include <cstdlib>
#include <memory>

#include "Proxy/IProxy.h"
#include "client/slips/CB仕訳伝票.h"
#include "runtime/ado/Recordset.h"

// The screen side of the slip class for the generators: they hand the class its lines and header
// and draw nothing.
namespace slipgen {

// The line row of the generator: it takes what the class hands it and draws nothing.
class Row : public I仕訳明細Row {
public:
    void set日付(const vb::Variant&) override {}
    void set伝票タイプ(int16_t) override {}
    void set設定部門順番(int32_t) override {}
    void set現金の順番(int32_t) override {}
    void set現金の副科目(bool) override {}
    void setForm状態(const vb::Variant&) override {}
    QString sfSet白紙() override { return {}; }
    QString sfUserControlRefresh() override { return {}; }
    QString sfSetFocus(const vb::Variant&) override { return {}; }
    QString sfSet部門の順番(int16_t, const QString&) override { return {}; }
    QString sfSet主科目の順番(int16_t, const QString&) override { return {}; }
    QString sfSet副科目のコード(int16_t, const QString&) override { return {}; }
    QString sfSet摘要文(const QString&) override { return {}; }
    QString sfLocked(bool) override { return {}; }
    QString sfGotFocusByNo() override { return {}; }
    QString sfLostFocusALL() override { return {}; }
};

// The host screen of the generator: it keeps the header's date and journal type.
class Host : public I仕訳伝票Host {
public:
    int32_t Form状態() const override { return 3; }
    void set仕訳タイプ(int16_t) override {}
    void set借方合計セット(vb::Currency) override {}
    void set貸方合計セット(vb::Currency) override {}
    void setHeaderDate(const vb::Variant&) override {}
    QString focusHeaderControl() override { return {}; }
    QString sfSetDataToFieldFromControl(IProxy& proxy, const QString&) override {
        const auto head = proxy.rstHeader();
        if (head->bof() && head->eof()) head->addNew();
        head->setValue(QStringLiteral("日付"), date);
        head->setValue(QStringLiteral("変換後仕訳タイプ"), 8);
        head->setValue(QStringLiteral("削除"), 2);
        head->update();
        return {};
    }
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>&, const QString&) override { return {}; }
    QString sfSet白紙() override { return {}; }
    I仕訳明細Row* currentRow() override { return &row; }
    I検索Dialog& frmKensaku() override { std::abort(); }
    I摘要選択Dialog& frmTekiyouSentaku() override { std::abort(); }
    void setFrm検索表示中(bool) override {}
    void setFrm摘要選択表示中(bool) override {}
    vb::Variant date;
    Row row;
};

}  // namespace slipgen
