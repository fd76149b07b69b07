/*
 * Builds a throwaway company database for slip tests and fills slip rows with known values. The
 * constructor creates and opens the file, points the program's globals at it, then loads the
 * master data. The header and line writers put values straight into the recordsets, so a slip can
 * be saved without a real screen.
 */
#include "SlipFixture.h"

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "runtime/jet/Query.h"
#include "schema/Schema.h"

SlipCompany::SlipCompany() {
    path_ = QDir(dir_.path()).filePath(QStringLiteral("company.mdb"));
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path_);
    db_ = jet::Database::open(path_);
    db_.execute(
        QStringLiteral("UPDATE T_会社情報 SET 会計期間開始日 = #2019/04/01#, 会計期間終了日 = #2020/03/31#, "
                       "部門設定 = 2"));
    // reload() passes no path to its loaders, so these globals must name the new file first.
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path_;
    gDBPassword.clear();
    reload();
}

void SlipCompany::reload() {
    // A loader returns an empty string on success; EXPECT lets the second run even if the first
    // fails.
    EXPECT_EQ(sfSetUDT(), QString());
    EXPECT_EQ(sfSetCol(), QString());
}

vb::Variant SlipCompany::scalar(const QString& sql) {
    jet::Query q = db_.query(sql);
    return q.next() ? q.value(0) : vb::Variant::null();
}

QString HostDouble::sfSetDataToFieldFromControl(IProxy& proxy, const QString&) {
    const auto head = proxy.rstHeader();
    // Both flags are true only for an empty recordset, so a repeated call updates the existing
    // header row instead of adding another.
    if (head->bof() && head->eof()) head->addNew();
    for (const auto& [field, value] : controls) head->setValue(field, value);
    head->update();
    return QString();
}

void writeSide(const std::shared_ptr<ado::Recordset>& rst, const QString& side, const Side& s) {
    static const QString modes[] = {QString(), QStringLiteral("税別入力"), QStringLiteral("税別自動"),
                                    QStringLiteral("税込自動")};
    static const QString roundings[] = {QString(), QStringLiteral("切捨"), QStringLiteral("四捨五入"),
                                        QStringLiteral("切上")};
    rst->setValue(side + QStringLiteral("主科目ID"), s.主科目ID);
    rst->setValue(side + QStringLiteral("主科目の順番"), s.主科目の順番);
    rst->setValue(side + QStringLiteral("副科目ID"), 0);
    rst->setValue(side + QStringLiteral("部門ID"), 0);
    rst->setValue(side + QStringLiteral("入力金額"), s.金額);
    rst->setValue(side + QStringLiteral("税区分ID"), s.税区分ID);
    rst->setValue(side + QStringLiteral("税区分名"), s.税区分名);
    rst->setValue(side + QStringLiteral("税処理"), s.税処理);
    // The code indexes the array: 3 gives 税込自動, while 4 or -1 gives an empty name instead of
    // reading outside it.
    rst->setValue(side + QStringLiteral("税処理名"),
                  s.税処理 >= 0 && s.税処理 <= 3 ? modes[s.税処理] : QString());
    rst->setValue(side + QStringLiteral("端数計算"), s.端数計算);
    rst->setValue(side + QStringLiteral("端数計算名"),
                  s.端数計算 >= 0 && s.端数計算 <= 3 ? roundings[s.端数計算] : QStringLiteral("？"));
    rst->setValue(side + QStringLiteral("税率"), s.税率);
    rst->setValue(side + QStringLiteral("税金額"), s.税金額);
    rst->update();
}

Side bank(vb::Currency amount) {
    Side s;
    s.主科目ID = 4, s.主科目の順番 = 121, s.金額 = amount;
    return s;
}

Side supplies(vb::Currency amount, int16_t mode, int16_t rounding) {
    // The values follow the field order of Side, so reordering its fields breaks this; the last
    // one leaves 税金額 at its default.
    return Side{87, 613, amount, 3, QStringLiteral("課税売上対応仕入"), mode, rounding, 10, {}};
}

Side sales(vb::Currency amount, int16_t mode, int16_t rounding) {
    return Side{67, 500, amount, 7, QStringLiteral("課税売上"), mode, rounding, 10, {}};
}
