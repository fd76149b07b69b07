#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "schema/Schema.h"

// A company file made from the template in a temporary folder, open as the program's company.
class CompanyFile {
public:
    explicit CompanyFile(const QString& name = QStringLiteral("company.mdb")) {
        path_ = QDir(dir_.path()).filePath(name);
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path_);
        db_ = jet::Database::open(path_);
        gDataBase.M_MDBorSQL_Kaimo = 0;
        gDataBase.M_MDB_Dir_Kaimo = path_;
        gDBPassword.clear();
    }
    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }
    jet::Database& db() { return db_; }
    void execute(const QString& sql) { db_.execute(sql); }
    // The first column of the first row of the query (Empty when it has no row).
    vb::Variant scalar(const QString& sql) {
        jet::Query q = db_.query(sql);
        return q.next() ? q.value(0) : vb::Variant();
    }

private:
    QTemporaryDir dir_;
    QString path_;
    jet::Database db_;
};

// Message boxes answered by script: every prompt recorded, each question answered by the next
// answer given (the default answer when none is left).
class ScriptedMessages : public forms::MessageBoxService {
public:
    int show(const forms::MessageBoxRequest& request) override {
        prompts << request.prompt;
        if (answers.isEmpty()) return request.defaultAnswer();
        return answers.takeFirst();
    }
    QStringList prompts;
    QList<int> answers;
};

// Installs scripted message boxes for a test and puts the previous service back afterwards.
struct InstalledMessages {
    InstalledMessages() : boxes(std::make_shared<ScriptedMessages>()) {
        previous = forms::setMessageBoxService(boxes);
    }
    ~InstalledMessages() { forms::setMessageBoxService(previous); }
    std::shared_ptr<ScriptedMessages> boxes;
    std::shared_ptr<forms::MessageBoxService> previous;
};
