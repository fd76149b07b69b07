#pragma once

#include <QString>

// Passwords are kept only as salted Argon2id hashes (libsodium's crypto_pwhash_str). "No password"
// is a state of its own: it is stored as the empty text, never as the hash of an empty text, so
// that a blank stored value cannot be mistaken for a password that was set.
namespace password {

// The form in which a typed password is hashed and checked: Unicode NFKC (full-width letters and
// digits typed through the input method count as their ASCII forms), with half-width and
// full-width blanks removed at both ends.
QString normalised(const QString& typed);

// The value to store for a typed password: "" when it is empty after normalising (no password),
// otherwise a new salted hash (a different text on every call). Raises vb::Error 7 when the hash
// cannot be made.
QString hash(const QString& typed);

// Whether a stored value is a hash that this helper made.
bool isHash(const QString& stored);

// Whether the typed password matches the stored value: a stored "" (no password) matches only an
// empty typed password; a stored hash matches the password it was made from; any other stored
// value (a password kept in clear, a damaged hash) matches nothing.
bool verify(const QString& typed, const QString& stored);

}  // namespace password
