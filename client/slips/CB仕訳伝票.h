#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/slips/I仕訳伝票Host.h"
#include "rows/tax/M消費税計算.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Variant.h"

class IProxy;

// One binding of the line row to the line recordset: the row's property and the line field of the
// same name, shown with the amount format, the number format ("#######") or none.
struct 明細Binding {
    enum class Format { なし, 金額, 数値 };
    QString name;
    Format format;
};

namespace ado {
class Fields;
class Recordset;
}  // namespace ado

// The positions of the line fields the save-time pass reads and writes (CB仕訳伝票_保存.cpp).
struct SlipLineFields;
class SlipPassLine;
class SlipAccountAnswers;
class EntryFieldPlaces;

// The business object of journal slips (自動仕訳 0) or of automatic-journal templates (自動仕訳 -1):
// browses the headers, starts blank slips, completes, checks and taxes the lines when saving, saves,
// undoes and deletes, edits the lines, cuts them into entries with their counter accounts, answers
// the requests of the line row and posts periodic templates as slips. Operations returning QString
// answer "" on success, else the failure or refusal text.
class CB仕訳伝票 {
public:
    CB仕訳伝票();
    ~CB仕訳伝票();
    CB仕訳伝票(const CB仕訳伝票&) = delete;
    CB仕訳伝票& operator=(const CB仕訳伝票&) = delete;

    std::shared_ptr<IProxy> ProxyHS;
    std::shared_ptr<IProxy> ProxyTarget;  // template mode: the slips that periodic posting writes
    vb::CollectionPtr col番号;            // templates: 順番 -> (順番, ID)

    // ---- Properties ----------------------------------------------------------------------------
    const vb::Variant& 日付() const { return m日付; }
    void set日付(const vb::Variant& value);  // error 91 when there is no line row
    void Set期首の日付(const vb::Variant& date);
    int16_t 仕訳タイプ() const { return m仕訳タイプ; }
    void set仕訳タイプ(int16_t value) { m仕訳タイプ = value; }
    int16_t 自動仕訳() const { return m自動仕訳; }
    void set自動仕訳(int16_t value) { m自動仕訳 = value; }
    int16_t AutoNumberIsMyAutoNumber() const { return mAutoNumber; }
    void setAutoNumberIsMyAutoNumber(int16_t value) { mAutoNumber = value; }
    int32_t 入力者ID() const { return m入力者ID; }
    void set入力者ID(int32_t value) { m入力者ID = value; }
    // The operator's name, which a saved slip shows as its 入力者 (the header's 氏名).
    void set入力者名(const QString& name) { m入力者名 = name; }
    int16_t 伝票タイプ() const { return m伝票タイプ; }
    void set伝票タイプ(int16_t value);  // stores, then error 91 when there is no line row
    int32_t 設定部門() const { return m設定部門; }
    void set設定部門(int32_t value);
    const QString& 設定部門名() const { return m設定部門名; }
    void set設定部門名(const QString& value) { m設定部門名 = value; }
    const QString& Where句() const { return mWhere句; }
    void setWhere句(const QString& value) { mWhere句 = value; }
    int32_t データ件数() const { return mデータ件数; }
    void setデータ件数(int32_t value) { mデータ件数 = value; }
    int16_t AllNo(const vb::Variant&) const { return 0; }
    const vb::Variant& m白紙日付Value() const { return m白紙日付; }
    int16_t m白紙仕訳タイプValue() const { return m白紙仕訳タイプ; }
    const vb::CollectionPtr& col借方摘要() const { return m借方摘要; }
    const vb::CollectionPtr& col貸方摘要() const { return m貸方摘要; }
    const vb::CollectionPtr& col全摘要() const { return m全摘要; }
    const vb::CollectionPtr& col検索() const { return m検索; }

    // The lines of one slip (of one template when 自動仕訳) with the 18 display columns of the
    // master tables, in line order: `condition` stands for the slip's ID in the WHERE clause.
    static QString 明細SQL(bool 自動仕訳, const QString& condition);

    // ---- Binding -------------------------------------------------------------------------------
    QString sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath);
    QString sfSetTargetForm(I仕訳伝票Host* host);
    QString sfSetRstComboSub() { return {}; }

    // ---- Navigation, descriptions, blank slip --------------------------------------------------
    QString sfHSMainTable表示(const QString& 移動, const vb::Variant& 番号, int32_t& Form状態);
    QString sf摘要選択Col(const QString& 借方主科目ID, const QString& 借方副科目ID,
                          const QString& 貸方主科目ID, const QString& 貸方副科目ID);
    QString sfSet白紙(vb::Variant& 番号);

    // ---- Save-time pass, save, undo, delete ----------------------------------------------------
    // One side's check: 部門ID, 主科目ID, 副科目ID and 入力金額 replaced by their values (Null as 0);
    // code 0 passed, 1 department, 2 main account, 3 sub-account, 4 amount without account.
    QString sfInspect_保存Sub(vb::Variant& 部門ID, vb::Variant& 主科目ID, vb::Variant& 副科目ID,
                              vb::Variant& 入力金額, const vb::Variant& 部門の順番,
                              const vb::Variant& 主科目の順番, const vb::Variant& 副科目のコード,
                              int16_t& code);
    QString sfInspect_Set消費税(int16_t 税処理, vb::Currency 入力金額, vb::Currency& 税抜金額,
                                vb::Currency& 税込金額, vb::Currency 税金額);
    QString sfDatasetSave(QString& 新規編集);
    QString sfDatasetUndo();
    QString sfDatasetDelete(const vb::Variant& ID);

    // ---- Line operations -----------------------------------------------------------------------
    QString sf行挿入();
    QString sf行追加(int16_t& row);
    QString sf行削除(const vb::Variant& = vb::Variant::null());
    QString sf行削除文();
    QString sf行移動(const vb::Variant& keyCode);
    QString sf行数(int16_t& count);
    QString sfCopy();
    // Whether a live line holds an account or an amount.
    QString sfInspect明細入力の有無(bool& 入力あり);

    // ---- Pickers and picked values -------------------------------------------------------------
    QString sfSet部門検索Col(vb::CollectionPtr& col);
    QString sfSet主科目検索Col(vb::CollectionPtr& col, int32_t 部門ID);
    QString sfSet副科目検索Col(vb::CollectionPtr& col, int32_t 部門ID, int32_t 主科目ID);
    QString sfSet部門の順番(int32_t ID, const QString& side);
    QString sfSet主科目の順番(int32_t ID, const QString& side);
    QString sfSet副科目のコード(int32_t ID, const QString& side);
    QString sfSet摘要文(const QString& text);

    // ---- Edit mark, totals, focus, state -------------------------------------------------------
    QString sf印刷() { return {}; }
    bool sf編集前処理(const vb::Variant& ID);
    bool sf編集後処理(const vb::Variant& ID);
    QString sfSetFocusDR明細(const vb::Variant& field);
    void 合計計算実行();
    // A line counts in the totals and in the save's balance unless it is marked deleted (削除 1).
    static bool liveLine(const vb::Variant& 削除);
    void Send状態ToDR振伝明細(const vb::Variant& state);

    // ---- Entries, cash account, slip count, template numbers -----------------------------------
    QString sfInspect_諸口(const std::shared_ptr<ado::Recordset>& rst);
    // The same for lines held as rows of values by field position (`fields` names the positions and
    // their types; a value written is kept as that field keeps it), the rows in 順番 order.
    static QString sfInspect_諸口(std::vector<std::vector<vb::Variant>>& rows, const ado::Fields& fields);
    // The same, the places of the fields kept from the last coding over the same fields.
    static QString sfInspect_諸口(std::vector<std::vector<vb::Variant>>& rows,
                                  const EntryFieldPlaces& places);
    QString dfInspect_仕訳伝票数();
    QString sfGet現金の順番();
    QString sfSet番号Rst();
    bool dfInspect番号(const vb::Variant& number, const vb::Variant& templateID);

    // ---- Periodic journals ---------------------------------------------------------------------
    QString sf定時仕訳GetTarget(const QString& key, int16_t& found);
    QString sf定時仕訳Save(const QString& key, const QString& 新規編集, const vb::Variant& postingDate);

    // ---- Tax of one side -----------------------------------------------------------------------
    // (flag, rate, tax) for one side at the class's 日付: flag 1 when rate and tax are to be stored
    // (never for 税別入力). A side to be taxed with an unknown 税処理 or 端数計算 code gives the error
    // text "税処理または端数計算が不正です" instead of the array.
    vb::Variant sf消費税再計算(const vb::Variant& amount, const vb::Variant& rate, const QString& 税区分名,
                               int16_t 税処理コード, int16_t 端数計算コード);

    // ---- The repeater of lines --------------------------------------------------------------------
    // The bindings a newly loaded line row gets, in order: 43 with departments (部門設定 1), else 37.
    static std::vector<明細Binding> df明細Bindings();
    // A loaded line row: bound by the screen with df明細Bindings, then unlocked here.
    void onRepeatedControlLoaded();
    // Click, CurrentRecordChanged and GotFocus of the repeater; its LostFocus. Only in states 2 and 3.
    void onRepeaterFocus();
    void onRepeaterLostFocus();

    // ---- Requests of the line row (its relay's events) -----------------------------------------
    void on借方合計計算実行(const QString& 金額, const QString& 税額, const QString& 税区分);
    void on貸方合計計算実行(const QString& 金額, const QString& 税額, const QString& 税区分);
    void on部門検索実行(const QString& 貸借);
    void on主科目検索実行(const QString& 貸借, int32_t 部門ID);
    void on副科目検索実行(const QString& 貸借, int32_t 部門ID, int32_t 主科目ID);
    void on摘要選択実行(const QString& 借方主科目ID, const QString& 借方副科目ID, const QString& 貸方主科目ID,
                        const QString& 貸方副科目ID);
    void on摘要直接選択実行(const QString& 摘要番号);
    // The value of the line above for the row's field number; Empty when nothing is copied.
    vb::Variant on上からコピー(int16_t field, const QString& 今の主科目の順番);
    void on明細MoveNext();
    void on明細MovePrevious();
    void on明細上に行移動();
    void on明細下に行移動();

private:
    struct SaveRefusal {
        int16_t code = 0;
        int16_t line = 1;
        QString side;
    };
    std::shared_ptr<ado::Recordset> lines() const;
    std::shared_ptr<ado::Recordset> header() const;
    I仕訳明細Row& row() const;  // error 91 without a row
    bool templates() const { return m自動仕訳 == -1; }
    QString headerTable() const;
    QString lineTable() const;
    QString lineSQL(const QString& condition) const;
    QString headerSQL(const QString& 移動, const vb::Variant& 番号) const;
    // The save-time pass; passLines receives the pass's own view of the lines it completed (none when
    // there were no lines), which the compound-entry coding then walks instead of a view of its own,
    // and passInOrder whether that view shows the lines in the order the coding walks them.
    QString sfInspect_保存(SaveRefusal& refusal, std::shared_ptr<ado::Recordset>& passLines,
                           bool& passInOrder);
    // The compound-entry coding of the lines of a view the caller lets it move through.
    static QString codeEntriesOfView(const std::shared_ptr<ado::Recordset>& lines);
    // The same coding of the lines of a view that shows them in 順番 order, worked out on the values
    // the lines hold where they stand and written into the lines where it changes them.
    static QString codeEntriesOfShownLines(const std::shared_ptr<ado::Recordset>& lines);
    QString nextTemplateID(qint64& next) const;
    QString saveWithPostingFlag(const QString& 新規編集);
    // The tax of one side: whether rate and tax are stored, the rate in force and the tax.
    struct SideTax {
        bool stored = false;
        double rate = 0;
        double tax = 0;
    };
    // The date a side is taxed at: the date as CDate reads it, Empty and Null as they are.
    static vb::Variant taxDay(const vb::Variant& date);
    // The tax of one side at `day` (taxDay of the date), its rate looked up in `rates`; none for an
    // unknown 税処理 or 端数計算 code of a taxed side.
    static std::optional<SideTax> sideTax(const vb::Variant& amount, const vb::Variant& rate,
                                          const QString& 税区分名, int16_t 税処理コード,
                                          int16_t 端数計算コード, const vb::Variant& day,
                                          RatesInForce& rates);
    // What the save-time pass writes into every line from the header, read once a pass; the month
    // code is worked out at the first line that takes it, and what the line's fields keep of the
    // date, the month code, the slip type and the journal type at the first line that keeps them.
    // The lines are taxed at the date (read as taxDay at the first side taxed), the rates in force
    // kept for the pass, and their accounts checked with the lists' answers kept for it.
    struct LineStamp {
        vb::Variant date;
        vb::Variant 仕訳タイプ;
        std::optional<double> 月度;
        RatesInForce rates;
        SlipAccountAnswers& accounts;
        std::array<std::optional<vb::Variant>, 4> kept{};
        std::optional<vb::Variant> day{};
    };
    QString completeLine(SlipPassLine& line, const SlipLineFields& at, LineStamp& stamp, SaveRefusal& refusal,
                         bool& blank);
    QString taxSide(SlipPassLine& line, const SlipLineFields& at, int side, LineStamp& stamp, bool& refused);
    QString removeBlankLines(const SlipLineFields& at, SaveRefusal& refusal);
    static QString refusalMessage(const SaveRefusal& refusal);
    QString refusedTemplateLine(const ado::Recordset& source);
    // Whether the lines already stand in 順番 order, each numbered above the one before (as a slip's
    // lines are written): a view sorted by 順番 would show them in the same order. Reads the lines
    // shown in place, without moving.
    static bool linesInOrder(const ado::Recordset& lines);
    // Whether the live lines' debits and credits (with the tax of tax-exclusive sides) are equal.
    static bool balanced(const std::shared_ptr<ado::Recordset>& lines);
    void presetNewLine(bool withDepartmentID);
    void sideTotal(const QString& side, const QString& 金額, const QString& 税額, const QString& 税区分);
    void showSearch(int which, const QString& 貸借, int32_t 部門ID, int32_t 主科目ID);

    I仕訳伝票Host* mHost = nullptr;
    vb::Variant m日付;
    int16_t m仕訳タイプ = 0;
    int16_t m自動仕訳 = 0;
    int16_t mAutoNumber = 0;
    int32_t m入力者ID = 0;
    QString m入力者名;
    int16_t m伝票タイプ = 0;
    int32_t m設定部門 = 0;
    QString m設定部門名;
    QString mWhere句;
    int32_t mデータ件数 = 0;
    vb::Variant m白紙日付;
    int16_t m白紙仕訳タイプ = 8;
    bool m初期化済 = false;
    bool m現金取得済 = false;
    bool mTarget準備済 = false;
    int32_t m現金の順番 = 0;
    bool m現金の副科目 = false;
    std::array<vb::Variant, 13> m現金科目;
    vb::CollectionPtr m借方摘要, m貸方摘要, m全摘要, m検索;
};
