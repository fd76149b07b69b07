#pragma once

#include <QString>

namespace ado {

// The parts of a connection string the data files need, e.g.
// "Provider=MSDataShape.1;Data Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\x.mdb;
// Jet OLEDB:Database Password=pw". Keys are matched without regard to case; values may be quoted.
struct ConnectionString {
    QString provider;
    QString dataProvider;
    QString dataSource;
    QString password;
    bool hasPassword = false;

    static ConnectionString parse(const QString& text);

    // The provider that reads the file: the data provider under the data-shape provider.
    QString fileProvider() const;
    bool isJet() const;
};

}  // namespace ado
