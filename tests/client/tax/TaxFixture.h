#pragma once

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "client/tax/消費税出力.h"
#include "runtime/jet/Database.h"
#include "schema/Schema.h"

// The local database with the computation's work tables, made in `dir`.
inline std::unique_ptr<jet::Database> openWorkTables(const QTemporaryDir& dir) {
    const QString path = QDir(dir.path()).filePath(u"local.mdb"_qs);
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, path);
    return std::make_unique<jet::Database>(jet::Database::open(path));
}

// The golden company's accounts of input and output tax.
constexpr int k仮払消費税 = 21, k仮受消費税 = 50;

// What the consumption-tax computation asks its screen, answered from the test: a fixed period
// without journal types, the company's deduction settings, the golden company's tax accounts and
// the test's two databases.
class FakeTaxScreen : public I消費税画面 {
public:
    FakeTaxScreen(jet::Database& company, jet::Database& local, QDate from, QDate to, 控除設定 settings = {})
        : settings(settings), company_(company), local_(local), from_(from), to_(to) {}
    QString 条件(消費税条件& out) override {
        out = {from_, to_, std::nullopt};
        return QString();
    }
    控除設定 会社設定() override { return settings; }
    税勘定 消費税勘定() override { return {k仮払消費税, k仮受消費税}; }
    jet::Database& 会社データ() override { return company_; }
    jet::Database& ワーク() override { return local_; }

    控除設定 settings;

private:
    jet::Database& company_;
    jet::Database& local_;
    QDate from_, to_;
};
