#pragma once

#include <QString>

#include "schema/CodesData.h"

namespace orvanta::schema {

// The kinds of data file the program works with.
enum class DataFile {
    Company,   // a company data file; the template Brelmar_KaimoNew.mdb is one
    Local,     // the local settings and work database and its spare copy
    Payables,  // a payables data file
    Codes,     // the codes database Brelmar_Cord.mdb
};

// The files the program folder holds.
inline const QString kTemplateFile = QStringLiteral("Brelmar_KaimoNew.mdb");
inline const QString kLocalFile = QStringLiteral("Brelmar_KaimoData.mdb");
inline const QString kSpareLocalFile = QStringLiteral("Brelmar_KaimoDataBK.mdb");
inline const QString kCodesFile = QStringLiteral("Brelmar_Cord.mdb");

struct CreateOptions {
    // Local database: the printer of the stock printer settings (the machine's default printer);
    // empty gives kFallbackPrinter, under which reports print to PDF.
    QString printerName;
    // Codes database: the public code lists; when they are missing the postal and bank tables
    // stay empty.
    CodesData codes;
};

inline const QString kFallbackPrinter = QStringLiteral("PDF");

// Makes a new data file of the kind at the path: every table with its columns, keys and indexes,
// and the stock rows. The file is written under a temporary name beside the path and renamed when
// complete, so a run that fails leaves no half-made file. Raises vb::Error, also when the path
// exists.
void createDatabase(DataFile kind, const QString& path, const CreateOptions& options = {});

struct ProgramFileOptions {
    QString printerName;                               // as CreateOptions::printerName
    QString codesFolder = CodesData::defaultFolder();  // where the setup script put the code lists
};

// Writes the shipped files that the program folder lacks: the spare local database, the company
// template and, when the code lists are at hand, the codes database. The folder is created when
// missing. Returns the empty string, or the error lines (vb::errorLine) of the files that could not
// be made; the others are made all the same.
QString ensureProgramFiles(const QString& folder, const ProgramFileOptions& options = {});

}  // namespace orvanta::schema
