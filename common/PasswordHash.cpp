/*
 * Hashes typed passwords with libsodium and checks typed ones against the stored text. Both paths
 * normalise the input first, so they work on the same bytes. An empty password is stored as "" and
 * matches only an empty entry.
 */
#include "common/PasswordHash.h"

#include <sodium.h>

#include <QByteArray>

#include "runtime/vb/Error.h"

namespace password {

namespace {

bool isBlank(QChar c) { return c == QChar(0x20) || c == QChar(0x3000); }

void requireLibrary() {
    // Runs once per process; sodium_init returns 1 when the library was already initialised, hence
    // the test for >= 0.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw vb::Error(vb::err::kOutOfMemory, QStringLiteral("パスワードの暗号化を準備できません"));
}

}  // namespace

QString normalised(const QString& typed) {
    // Full-width "ＡＢＣ１" becomes "ABC1". Changing this step would make existing hashes stop
    // matching.
    const QString text = typed.normalized(QString::NormalizationForm_KC);
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin))) ++begin;
    while (end > begin && isBlank(text.at(end - 1))) --end;
    return text.mid(begin, end - begin);
}

QString hash(const QString& typed) {
    const QByteArray secret = normalised(typed).toUtf8();
    if (secret.isEmpty()) return {};
    requireLibrary();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, secret.constData(), static_cast<unsigned long long>(secret.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw vb::Error(vb::err::kOutOfMemory, QStringLiteral("パスワードを暗号化できません"));
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored) {
    // STRBYTES includes the terminating zero, so a valid text is shorter.
    return stored.startsWith(QStringLiteral(crypto_pwhash_STRPREFIX)) &&
           stored.size() < crypto_pwhash_STRBYTES;
}

bool verify(const QString& typed, const QString& stored) {
    const QByteArray secret = normalised(typed).toUtf8();
    if (stored.isEmpty()) return secret.isEmpty();
    if (secret.isEmpty() || !isHash(stored)) return false;
    requireLibrary();
    const QByteArray hashed = stored.toLatin1();
    // Salt and cost are read from the stored text itself.
    return crypto_pwhash_str_verify(hashed.constData(), secret.constData(),
                                    static_cast<unsigned long long>(secret.size())) == 0;
}

}  // namespace password
