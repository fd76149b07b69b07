#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "runtime/vb/Variant.h"

class CEvent仕訳検索明細;
class frm仕訳帳;
namespace repeater {
class DataRepeater;
class Records;
}  // namespace repeater

// The business object of the journal list: shows the rows of the local work table of its mode
// (journal mode: T_仕訳データ, ledger mode: T_帳面表示データ) as the load found them, each read from
// the table when the list shows it, opens the slip of a row in the slip screen's search instance and
// keeps the tick totals of the screen.
class CB仕訳帳 {
public:
    CB仕訳帳();
    ~CB仕訳帳();
    CB仕訳帳(const CB仕訳帳&) = delete;
    CB仕訳帳& operator=(const CB仕訳帳&) = delete;

    // 1 journal mode; any other value ledger mode.
    int16_t Flag() const { return flag_; }
    void setFlag(int16_t value) { flag_ = value; }
    // 1 once a load brought rows.
    int32_t データ件数() const { return データ件数_; }
    void setデータ件数(int32_t value) { データ件数_ = value; }

    // The data file every later load reads: the Jet file at the path (the list reads only the local
    // work database, a Jet file, whatever the switch says).
    QString sfSetDBPath(int16_t mdbOrSql, const QString& path);
    QString sfSetTargetForm(frm仕訳帳* form, repeater::DataRepeater* rows);
    // Takes the rows of the table as they stand now in the data file; "Recordset is Empty" when it
    // has none.
    QString sfLoad();
    // Binds the list to the loaded rows with the row control of the mode.
    QString sfSetDataRepeater();
    // Takes the relay of the list's current row control.
    void SetDREvent処理クラス実体();

    // The relay's two requests.
    void 明細Event処理クラス_伝票表示(int32_t ID, int16_t DType);
    void 明細Event処理クラス_チェッククリック(int16_t 値, const vb::Variant& 借方金額,
                                              const vb::Variant& 貸方金額);

    // The rows loaded, in the list's order; null before a load brought rows.
    const std::shared_ptr<repeater::Records>& rows() const { return records_; }

private:
    void repeatedControlLoaded();
    void takeRelay();
    void sf検索中表示(int32_t ID);

    std::shared_ptr<repeater::Records> readTable() const;

    std::shared_ptr<repeater::Records> records_;
    QString dbPath_;
    int16_t flag_ = 0;
    int32_t データ件数_ = 0;
    frm仕訳帳* form_ = nullptr;
    repeater::DataRepeater* rows_ = nullptr;
    std::shared_ptr<CEvent仕訳検索明細> relay_;
    int loadedConnection_ = 0;
    bool busy_ = false;
};
