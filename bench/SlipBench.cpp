// The journal-slip class on a generated company file: loading a slip (Move0 of random slips, header
// and lines into the proxy) beside the bare SQLite select of the same header and joined lines, and
// saving an edited slip of 5 lines (sfDatasetSave "編集") beside the same writes in one bare
// transaction under the same journal and synchronous settings (WAL, NORMAL). The file is written
// by the class's own save pass: 1-6 lines a slip, the three slip types, every tax treatment and
// rounding, compound entries, 1 % of the lines marked deleted; seeded, so every run writes the same.
// Targets: load <= 10x, save <= 1.5x.
//   bench_slips [lines (default 100000)]

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

#include "Proxy/IProxy.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/slips/CB仕訳伝票.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

// Accounts of the template: main account ID, its 主科目の順番, tax category ID and name, rate.
struct Account {
    int id, order, category;
    const char16_t* categoryName;
    double rate;
};
const Account kAccounts[] = {{4, 121, 1, u"対象外", 0},
                             {87, 613, 3, u"課税売上対応仕入", 10},
                             {67, 500, 7, u"課税売上", 10},
                             {41, 301, 1, u"対象外", 0}};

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

void side(const std::shared_ptr<ado::Recordset>& rst, const QString& prefix, const Account& a, int amount,
          int mode, int rounding) {
    static const QString modes[] = {
        {}, QStringLiteral("税別入力"), QStringLiteral("税別自動"), QStringLiteral("税込自動")};
    rst->setValue(prefix + QStringLiteral("主科目ID"), a.id);
    rst->setValue(prefix + QStringLiteral("主科目の順番"), a.order);
    rst->setValue(prefix + QStringLiteral("副科目ID"), 0);
    rst->setValue(prefix + QStringLiteral("部門ID"), 0);
    rst->setValue(prefix + QStringLiteral("入力金額"), amount);
    rst->setValue(prefix + QStringLiteral("税区分ID"), a.category);
    rst->setValue(prefix + QStringLiteral("税区分名"), QString::fromUtf16(a.categoryName));
    rst->setValue(prefix + QStringLiteral("税率"), a.rate);
    rst->setValue(prefix + QStringLiteral("税処理"), mode);
    rst->setValue(prefix + QStringLiteral("税処理名"), modes[mode]);
    rst->setValue(prefix + QStringLiteral("端数計算"), rounding);
    rst->setValue(prefix + QStringLiteral("税金額"), 0);
}

void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(text));
    std::exit(1);
}

// One slip of `count` lines: line i carries debit and credit of the same gross amount, or (for a
// compound slip) debits on the first lines against one credit line of their sum.
void writeSlip(CB仕訳伝票& cb, Host& host, std::mt19937& rng, int count) {
    std::uniform_int_distribution<int> amount(1, 500000), pick(0, 3), mode(2, 3), rounding(1, 3), type(1, 3),
        dayOf(0, 364), percent(0, 99);
    cb.set伝票タイプ(int16_t(type(rng)));
    vb::Variant number;
    if (const QString r = cb.sfSet白紙(number); !r.isEmpty()) fail("blank", r);
    host.date = vb::Variant::date(QDate(2019, 4, 1).addDays(dayOf(rng)));
    const auto lines = cb.ProxyHS->rstSub(0);
    const bool compound = count >= 3 && percent(rng) < 30;
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) cb.ProxyHS->sf明細AddNewLast(0);
        lines->setValue(QStringLiteral("削除"), 2);
        const int a = amount(rng);
        // Untaxed accounts on the counter side keep the gross amounts equal on both sides.
        if (compound && i < count - 1) {
            side(lines, QStringLiteral("借方"), kAccounts[pick(rng)], a, 3, rounding(rng));
            sum += a;
        } else if (compound) {
            side(lines, QStringLiteral("貸方"), kAccounts[0], sum, 3, 1);
        } else {
            const int m = mode(rng);
            side(lines, QStringLiteral("借方"), kAccounts[pick(rng)], a, 3, rounding(rng));
            side(lines, QStringLiteral("貸方"), kAccounts[3], a, m == 2 ? 3 : m, 1);
            if (percent(rng) == 0) lines->setValue(QStringLiteral("削除"), 1);
        }
        lines->update();
    }
    QString how = QStringLiteral("新規");
    if (const QString r = cb.sfDatasetSave(how); !r.isEmpty()) fail("save", r);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        jet::registerJetFunctions(db);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
    }
    ~Bare() { sqlite3_close_v2(db); }
    void exec(const char* sql) const {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    sqlite3_stmt* prepare(const QString& sql) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
        return stmt;
    }
};

int drain(sqlite3_stmt* stmt) {
    int values = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            values += sqlite3_column_type(stmt, c) != SQLITE_NULL;
    sqlite3_reset(stmt);
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("company.mdb"));
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path);
    {
        jet::Database db = jet::Database::open(path);
        db.execute(QStringLiteral(
            "UPDATE T_会社情報 SET 会計期間開始日 = #2019/04/01#, 会計期間終了日 = #2020/03/31#, "
            "部門設定 = 2"));
    }
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (!sfSetUDT().isEmpty() || !sfSetCol().isEmpty()) fail("company", QStringLiteral("load"));

    Host host;
    CB仕訳伝票 cb;
    cb.sfSetDBPath(0, path);
    cb.sfSetTargetForm(&host);
    int32_t state = 1;
    cb.sfHSMainTable表示(QStringLiteral("最後"), vb::Variant(), state);
    std::mt19937 rng(20191001);
    std::uniform_int_distribution<int> lineCount(1, 6);
    QElapsedTimer clock;
    clock.start();
    int lines = 0, slips = 0;
    while (lines < wanted) {
        const int n = std::min(lineCount(rng), wanted - lines);
        writeSlip(cb, host, rng, n);
        lines += n, ++slips;
    }
    std::printf("generated %d lines in %d slips through the save pass: %.0f ms\n", lines, slips,
                msSince(clock));

    // Loads of random slips.
    const int loads = 1000;
    std::uniform_int_distribution<int> anySlip(1, slips);
    std::vector<int> ids(loads);
    for (int& id : ids) id = anySlip(rng);
    clock.restart();
    for (int id : ids)
        if (const QString r = cb.sfHSMainTable表示(QStringLiteral("Move0"), id, state); !r.isEmpty())
            fail("load", r);
    const double load = msSince(clock);

    // Saves of a 5-line slip, edited.
    host.date = vb::Variant::date(QDate(2019, 10, 1));
    writeSlip(cb, host, rng, 5);
    const int edited = vb::CLng(cb.ProxyHS->rstHeader()->value(QStringLiteral("ID")));
    const int saves = 200;
    clock.restart();
    for (int i = 0; i < saves; ++i) {
        const auto rst = cb.ProxyHS->rstSub(0);
        rst->moveFirst();
        rst->setValue(QStringLiteral("摘要"), QStringLiteral("編集 %1").arg(i));
        rst->update();
        QString how = QStringLiteral("編集");
        if (const QString r = cb.sfDatasetSave(how); !r.isEmpty()) fail("edit", r);
    }
    const double save = msSince(clock);

    Bare bare(path);
    sqlite3_stmt* head =
        bare.prepare(QStringLiteral("SELECT T_仕訳伝票.*, CASE WHEN 仕訳タイプ IN (2,3,5,6) THEN 8 ELSE "
                                    "仕訳タイプ END AS 変換後仕訳タイプ, "
                                    "T_社員.氏名 FROM T_仕訳伝票 LEFT JOIN T_社員 ON T_仕訳伝票.入力者ID = "
                                    "T_社員.ID WHERE T_仕訳伝票.ID = ?1"));
    sqlite3_stmt* body =
        bare.prepare(QStringLiteral("SELECT d.*, m1.主科目の順番, m1.主科目名, s1.コード, s1.副科目名, "
                                    "m2.主科目の順番, m2.主科目名, s2.コード, "
                                    "s2.副科目名, t1.税区分名, p1.処理名, r1.端数計算名, t2.税区分名, "
                                    "p2.処理名, r2.端数計算名, b1.順番, b1.名, "
                                    "b2.順番, b2.名 FROM T_仕訳伝票明細 d LEFT JOIN T_主科目 m1 ON "
                                    "d.借方主科目ID = m1.主科目ID LEFT JOIN T_主科目 "
                                    "m2 ON d.貸方主科目ID = m2.主科目ID LEFT JOIN T_副科目 s1 ON "
                                    "d.借方副科目ID = s1.副科目ID LEFT JOIN T_副科目 "
                                    "s2 ON d.貸方副科目ID = s2.副科目ID LEFT JOIN T_部門 b1 ON d.借方部門ID "
                                    "= b1.ID LEFT JOIN T_部門 b2 ON "
                                    "d.貸方部門ID = b2.ID LEFT JOIN T_税区分 t1 ON d.借方税区分ID = t1.ID "
                                    "LEFT JOIN T_税区分 t2 ON d.貸方税区分ID = "
                                    "t2.ID LEFT JOIN T_税処理 p1 ON d.借方税処理 = p1.ID LEFT JOIN T_税処理 "
                                    "p2 ON d.貸方税処理 = p2.ID LEFT JOIN "
                                    "T_端数計算 r1 ON d.借方端数計算 = r1.ID LEFT JOIN T_端数計算 r2 ON "
                                    "d.貸方端数計算 = r2.ID WHERE d.ID = ?1 "
                                    "ORDER BY d.順番"));
    clock.restart();
    int values = 0;
    for (int id : ids) {
        sqlite3_bind_int(head, 1, id);
        values += drain(head);
        sqlite3_bind_int(body, 1, id);
        values += drain(body);
    }
    const double select = msSince(clock);

    sqlite3_stmt* remove = bare.prepare(QStringLiteral("DELETE FROM T_仕訳伝票明細 WHERE ID = ?1"));
    sqlite3_stmt* insert =
        bare.prepare(QStringLiteral("INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, "
                                    "仕訳タイプ, 削除, 摘要, 借方主科目ID, 借方入力金額, "
                                    "借方税金額, 借方税抜金額, 借方税込金額, 貸方主科目ID, 貸方入力金額, "
                                    "貸方税抜金額, 貸方税込金額, グループ順番, 仕訳区切) "
                                    "VALUES (?1, ?2, '2019-10-01', 201910, 3, 5, 2, ?3, 87, 1000, 90, 910, "
                                    "1000, 4, 1000, 1000, 1000, 1, 1)"));
    sqlite3_stmt* update =
        bare.prepare(QStringLiteral("UPDATE T_仕訳伝票 SET 入力者ID = 0, 編集中 = 2 WHERE ID = ?1"));
    clock.restart();
    for (int i = 0; i < saves; ++i) {
        bare.exec("BEGIN IMMEDIATE");
        sqlite3_bind_int(update, 1, edited);
        sqlite3_step(update), sqlite3_reset(update);
        sqlite3_bind_int(remove, 1, edited);
        sqlite3_step(remove), sqlite3_reset(remove);
        for (int n = 1; n <= 5; ++n) {
            sqlite3_bind_int(insert, 1, edited);
            sqlite3_bind_int(insert, 2, n);
            const QByteArray text = QStringLiteral("編集 %1").arg(i).toUtf8();
            sqlite3_bind_text(insert, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert), sqlite3_reset(insert);
        }
        bare.exec("COMMIT");
    }
    const double write = msSince(clock);
    for (sqlite3_stmt* s : {head, body, remove, insert, update}) sqlite3_finalize(s);

    std::printf(
        "load (Move0)  %8.3f ms a slip, bare select %8.3f ms (%d values): ratio %.2f (target <= 10)\n",
        load / loads, select / loads, values, load / select);
    std::printf("save (編集)   %8.3f ms a slip, bare writes %8.3f ms: ratio %.2f (target <= 1.5)\n",
                save / saves, write / saves, save / write);
    return 0;
}
