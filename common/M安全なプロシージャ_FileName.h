#pragma once

#include <QString>

// The names of company data files, built from texts the operator typed.
namespace filename {

// The file name part a company name becomes: blanks removed, and every character that a path or a
// file name cannot safely hold (separators, ':', '*', '?', '"', '<', '>', '|', control characters,
// and leading dots) replaced by '_', so that the file stays inside the company folder.
QString safeNamePart(const QString& text);

// The file of number k: folder + "/Brelmar_Kaimo_No" + k + "_" + name part + "_" + 決算期 part + ".mdb".
// The name part is cut by bytes on a character boundary so that the file name, and the names the
// program derives from it, fit the file system (jet::kFileNameBytes less jet::kDerivedNameBytes).
QString companyFilePath(const QString& folder, int k, const QString& 会社名, const QString& 決算期);

}  // namespace filename
