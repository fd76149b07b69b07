#pragma once

#include <QString>

namespace ado {

// The parts of a connection string the data files need, e.g.
// "Provider=MSDataShape.1;Data Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\x.mdb;
// Jet OLEDB:Database Password=pw". Keys are matched without regard to case. A value may stand in
// double or single quotes, the quote doubled inside ("a ""b"" c"); then it may hold ";".
//
// An unquoted value ends at the ";" before the next key the provider knows ("Data Source=/a;b/x.mdb;
// Jet OLEDB:Database Password=pw" reads the path "/a;b/x.mdb"), so a path pasted in unquoted, as the
// programs write their strings, is read whole too.
struct ConnectionString {
    QString provider;
    QString dataProvider;
    QString dataSource;
    QString password;
    bool hasPassword = false;

    static ConnectionString parse(const QString& text);

    // The value as a connection string writes it so that parse() reads it back as it is: in double
    // quotes (the quotes inside doubled) when it holds ";", a quote, or blanks at either end.
    static QString quote(const QString& value);
    // "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" and the path, quoted when it needs it.
    static QString forJetFile(const QString& path);

    // The provider that reads the file: the data provider under the data-shape provider.
    QString fileProvider() const;
    bool isJet() const;
};

}  // namespace ado
