/*
 * Test doubles for the two service interfaces the proxy side talks to. ServerDouble gives back
 * whatever answer the test has set, whatever it is asked, and keeps a log of calls and a record of
 * the last save. Statement, lock and count calls go through one private helper, which logs first
 * and can then throw. TableServiceDouble keeps nothing but the passwords it is given.
 */
#pragma once

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "Server/CMeisai.h"
#include "Server/IServer.h"
#include "Server/Iテーブル.h"

// A server that answers what the test sets and records what it was asked.
class ServerDouble : public IServer {
public:
    QString strDBPath() const override { return QString(); }
    void setStrDBPath(const QString&) override {}
    int16_t MdbOrSql() const override { return 0; }
    void setMdbOrSql(int16_t) override {}
    bool ExecuteTrans() const override { return false; }
    void setExecuteTrans(bool) override {}
    bool HSJyunbanIncrimente() const override { return jyunban; }
    void setHSJyunbanIncrimente(bool value) override { jyunban = value; }
    void setBrelmarPassword(const QString& value) override { calls << "password:" + value; }

    // Path, load and save calls do not go through the helper, so raises has no effect on them.
    QString sfSetDBPath(int16_t, const QString& path) override {
        calls << "path:" + path;
        return answer;
    }
    QString sfDatasetLoad(enumProxyType, const vb::Variant&, vb::Variant&, ServerDataType&,
                          const vb::Variant&) override {
        return answer;
    }
    QString sfDatasetPreLoad(enumProxyType, const vb::Variant&, const vb::Variant&) override {
        return answer;
    }
    // Keeps what each save was sent.
    QString sfDatasetSave(enumProxyType DType, ServerDataType& data, const vb::Variant&, const vb::Variant&,
                          const vb::Variant&, QString&, const vb::Variant&, bool) override {
        ++saves;
        type = DType;
        // The hook runs before anything is recorded, so the record shows the data as the hook left
        // it.
        if (duringSave) duringSave(data);
        header = data.Header;
        // Cleared so that blocks describes the last save alone.
        blocks.clear();
        for (int i = 0; i < data.Meisai2->count(); ++i) {
            // The detail tables are looked up by their number as text, from "0" upwards, so a
            // position in blocks equals the table number.
            const auto m = data.Meisai2->item(QString::number(i)).objectAs<CMeisai>();
            blocks.emplace_back(m->一次MeisaiFieldData, m->一次Meisai());
        }
        return answer;
    }
    QString sfDatasetExecute(const vb::Variant& sql) override { return call("execute", sql); }
    QString sf編集処理(const vb::Variant& sql, int16_t value) override {
        return call("lock" + QString::number(value), sql);
    }
    QString sfExecuteTransOn() override { return call("on", QString()); }
    QString sfExecuteTrans(const vb::Variant& sql) override { return call("trans", sql); }
    QString sfExecuteTransOff() override { return call("off", QString()); }
    void sfExecuteTransCancel() override { calls << "cancel"; }
    int32_t dfisSQLRecordCount(const vb::Variant& sql) override {
        // Called for the log and a possible throw; its text is dropped and count is returned
        // instead.
        call("count", sql);
        return count;
    }

    QString answer;
    // Makes the calls that go through the helper throw instead of answering.
    bool raises = false;
    bool jyunban = false;
    // What a save does to the data it is sent, before it is recorded.
    std::function<void(ServerDataType&)> duringSave;
    int32_t count = 0;
    // One entry per logged call, the call's name and its SQL joined by a colon, such as
    // "lock2:SELECT 1".
    QStringList calls;
    // What the last save was sent.
    int saves = 0;
    enumProxyType type = enumHsS;
    vb::Variant header;
    std::vector<std::pair<vb::Variant, vb::Variant>> blocks;  // field data, rows of "0", "1", ...

private:
    QString call(const QString& what, const vb::Variant& sql) {
        // SQL that is not a string, such as Null, is logged as empty text. Logging comes before
        // the throw, so a call that raises is still in the list.
        calls << what + ":" + (sql.isString() ? sql.asString() : QString());
        if (raises) throw ServerError(dsServerError, QStringLiteral("Server"), QStringLiteral("落ちた"));
        return answer;
    }
};

// A field-list service that only records the password it was given.
class TableServiceDouble : public Iテーブル {
public:
    vb::Variant GetFieldNameType(const QString&, int16_t, const vb::Variant&) override { return {}; }
    vb::Variant GetQueryNameType(const QString&, int16_t, const vb::Variant&) override { return {}; }
    QString FieldType(int16_t) override { return QString(); }
    void setBrelmarPassword(const QString& value) override { passwords << value; }

    QStringList passwords;
};
