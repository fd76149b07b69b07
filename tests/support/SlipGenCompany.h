#pragma once

#include <QDir>
#include <QTemporaryDir>

#include "bench/slipgen/SlipGen.h"
#include "runtime/jet/Database.h"

// slipgen's company (1,500 lines over 3 departments) in a temporary folder: made once for a suite of
// tests that only read it, removed with it.
class SlipGenCompany {
public:
    SlipGenCompany() : path_(QDir(folder_.path()).filePath(QStringLiteral("slipgen.mdb"))) {
        SlipGenOptions options;
        options.lines = 1500;
        options.departments = 3;
        generateSlips(path_, options);
        jet::closeUnusedFiles();
    }
    const QString& path() const { return path_; }

private:
    QTemporaryDir folder_;
    QString path_;
};
