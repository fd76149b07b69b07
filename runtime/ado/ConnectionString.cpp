#include "runtime/ado/ConnectionString.h"

#include <QStringList>

namespace ado {

namespace {

QString unquoted(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

// Splits at semicolons outside quotes.
QStringList splitPairs(const QString& text) {
    QStringList pairs;
    QString current;
    QChar quote;
    for (QChar c : text) {
        if (quote.isNull() && (c == u'"' || c == u'\'')) {
            quote = c;
        } else if (c == quote) {
            quote = QChar();
        }
        if (c == u';' && quote.isNull()) {
            pairs << current;
            current.clear();
        } else {
            current += c;
        }
    }
    pairs << current;
    return pairs;
}

}  // namespace

ConnectionString ConnectionString::parse(const QString& text) {
    ConnectionString cs;
    for (const QString& pair : splitPairs(text)) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = pair.left(eq).trimmed().toLower();
        const QString value = unquoted(pair.mid(eq + 1));
        if (key == u"provider") {
            cs.provider = value;
        } else if (key == u"data provider") {
            cs.dataProvider = value;
        } else if (key == u"data source") {
            cs.dataSource = value;
        } else if (key == u"jet oledb:database password") {
            cs.password = value;
            cs.hasPassword = true;
        }
    }
    return cs;
}

QString ConnectionString::fileProvider() const {
    return provider.startsWith(u"MSDataShape", Qt::CaseInsensitive) ? dataProvider : provider;
}

bool ConnectionString::isJet() const {
    return fileProvider().startsWith(u"Microsoft.Jet.OLEDB", Qt::CaseInsensitive);
}

}  // namespace ado
