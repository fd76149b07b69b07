/*
 * Splits a connection string into key and value pairs, keeps those needed to reach a data file,
 * and writes values back in the same syntax. Reader moves one position through the text: a key
 * runs up to its "=", then the value reader takes the value and leaves the position behind the ";"
 * that ends it. Parts without a "=" are passed over, so parsing raises no error for them.
 */
#include "runtime/ado/ConnectionString.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace ado {

namespace {

struct Pair {
    QString key;  // lower case
    QString value;
};

// The keys of the providers the programs name: a ";" that is not followed by one of them belongs
// to the unquoted value before it.
bool isKnownKey(const QString& key) {
    // Entries must be in lower case: the callers lower the key first and contains() compares
    // exactly. A key that is not listed here does not end an unquoted value before it.
    static const QStringList keys{u"provider"_s,
                                  u"data provider"_s,
                                  u"data source"_s,
                                  u"user id"_s,
                                  u"password"_s,
                                  u"initial catalog"_s,
                                  u"persist security info"_s,
                                  u"mode"_s,
                                  u"extended properties"_s,
                                  u"locale identifier"_s,
                                  u"file name"_s,
                                  u"remote provider"_s,
                                  u"remote server"_s,
                                  u"url"_s};
    return keys.contains(key) || key.startsWith(u"jet oledb:");
}

class Reader {
public:
    explicit Reader(const QString& text) : text_(text) {}

    QList<Pair> pairs() {
        QList<Pair> out;
        while (pos_ < text_.size()) {
            const qsizetype eq = text_.indexOf(u'=', pos_);
            const qsizetype semicolon = text_.indexOf(u';', pos_);
            if (eq < 0 || (semicolon >= 0 && semicolon < eq)) {  // no "key=": skipped
                pos_ = semicolon < 0 ? text_.size() : semicolon + 1;
                continue;
            }
            Pair pair{text_.mid(pos_, eq - pos_).trimmed().toLower(), {}};
            pos_ = eq + 1;
            pair.value = value();
            out << pair;
        }
        return out;
    }

private:
    // Expects pos_ just behind the "=". In "Data Source=/a;b=c/x.mdb;Mode=Read" the first ";" is
    // followed by the unknown key "b", so the search goes on; the second is followed by "mode", so
    // the value is "/a;b=c/x.mdb".
    QString value() {
        while (pos_ < text_.size() && text_[pos_] == u' ') ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == u'"' || text_[pos_] == u'\'')) return quoted();
        const qsizetype start = pos_;
        qsizetype end = text_.indexOf(u';', pos_);
        while (end >= 0 && !startsKnownPair(end + 1)) end = text_.indexOf(u';', end + 1);
        if (end < 0) end = text_.size();
        // This can be one past the end of the text; the loops test pos_ against the size before
        // they read.
        pos_ = end + 1;
        return text_.mid(start, end - start).trimmed();
    }

    // Starts on the opening quote. A doubled quote adds one quote to the value, a single one ends
    // it, and without a closing quote the value runs to the end of the text. Blanks inside the
    // quotes are kept.
    QString quoted() {
        const QChar quote = text_[pos_++];
        QString v;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_++];
            if (c != quote) {
                v += c;
            } else if (pos_ < text_.size() && text_[pos_] == quote) {
                v += c;
                ++pos_;
            } else {
                break;
            }
        }
        const qsizetype semicolon = text_.indexOf(u';', pos_);  // whatever follows the quote is dropped
        pos_ = semicolon < 0 ? text_.size() : semicolon + 1;
        return v;
    }

    bool startsKnownPair(qsizetype from) const {
        const qsizetype eq = text_.indexOf(u'=', from);
        const qsizetype semicolon = text_.indexOf(u';', from);
        if (eq < 0 || (semicolon >= 0 && semicolon < eq)) return false;
        return isKnownKey(text_.mid(from, eq - from).trimmed().toLower());
    }

    // Held by reference, so the text must outlive the Reader; the pairs it returns own their
    // strings.
    const QString& text_;
    qsizetype pos_ = 0;
};

}  // namespace

ConnectionString ConnectionString::parse(const QString& text) {
    ConnectionString cs;
    // When a key occurs twice the later value wins; keys not named here are dropped.
    for (const Pair& pair : Reader(text).pairs()) {
        if (pair.key == u"provider") {
            cs.provider = pair.value;
        } else if (pair.key == u"data provider") {
            cs.dataProvider = pair.value;
        } else if (pair.key == u"data source") {
            cs.dataSource = pair.value;
        } else if (pair.key == u"jet oledb:database password") {
            cs.password = pair.value;
            cs.hasPassword = true;
        }
    }
    return cs;
}

QString ConnectionString::quote(const QString& value) {
    const bool plain =
        !value.contains(u';') && !value.contains(u'"') && !value.contains(u'\'') && value.trimmed() == value;
    if (plain) return value;
    QString doubled = value;
    // The value a"b becomes "a""b"; a single quote needs no doubling inside double quotes.
    return u'"' + doubled.replace(u"\""_s, u"\"\""_s) + u'"';
}

QString ConnectionString::forJetFile(const QString& path) {
    return u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s + quote(path);
}

QString ConnectionString::fileProvider() const {
    // Compared as a prefix, so a version suffix as in "MSDataShape.1" matches too.
    return provider.startsWith(u"MSDataShape", Qt::CaseInsensitive) ? dataProvider : provider;
}

bool ConnectionString::isJet() const {
    return fileProvider().startsWith(u"Microsoft.Jet.OLEDB", Qt::CaseInsensitive);
}

}  // namespace ado
