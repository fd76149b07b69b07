/*
 * Cuts a journal line at its commas and copies the fields by position into the record, one side
 * after the other, with the layout deciding whether each side carries a rate.
 */
#include "client/import/M仕訳行分解.h"

#include <QStringList>

#include "runtime/vb/Convert.h"

namespace {

// Copies one side's fields from `at`; the rate field exists in layout 2 only. Returns the next index.
qsizetype readSide(const QStringList& f, qsizetype at, bool withRate, 仕訳読込Side& side) {
    side = 仕訳読込Side{};
    side.部門 = f[at++];
    side.主科目 = f[at++];
    side.副科目 = f[at++];
    side.入力金額 = f[at++];
    side.税金額 = f[at++];
    side.税処理 = f[at++];
    side.税区分 = f[at++];
    if (withRate) side.税率 = f[at++];
    side.事業区分 = f[at++];
    return at;
}

}  // namespace

bool sf仕訳行分解(const QString& line, 仕訳データ種類 kind, 仕訳読込DataType& record) {
    const QStringList f = line.split(u',');
    const bool layout2 = kind == 仕訳データ種類::仕訳データ2;
    // 3 leading fields, two sides of 8 and the description make 20; with a rate per side it is 22.
    // A 22-field line thus fits both layouts, and only `kind` decides.
    const qsizetype shortCount = layout2 ? 22 : 20;
    if (f.size() != shortCount && f.size() != shortCount + 2) return false;
    qsizetype at = 0;
    record.区切り = f[at++];
    record.仕訳タイプ = f[at++];
    record.日付 = f[at++];
    at = readSide(f, at, layout2, record.借方);
    at = readSide(f, at, layout2, record.貸方);
    record.摘要 = f[at++];
    record.定時仕訳ID.reset();
    record.定時仕訳月.reset();
    if (f.size() > shortCount) {
        record.定時仕訳ID = f[at++];
        record.定時仕訳月 = f[at++];
    }
    // One side is enough: "101" against an empty code passes.
    return vb::Val(record.借方.主科目) != 0 || vb::Val(record.貸方.主科目) != 0;
}
