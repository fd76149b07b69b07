#pragma once

#include <QString>

// The password that pairs the open company with its payables data file. The payables file keeps it in
// T_パスワード and the company row a copy in 取引先MDBパスワード: both hold the same stored value, the
// empty text for no password or one salted hash of the password helper, so that the check before a
// payables screen opens compares them exactly.
namespace payables_password {

// The stored values as they stand. `payablesRow` is False when T_パスワード has no row.
struct Stored {
    QString payables;
    bool payablesRow = false;
    QString company;
};

// Reads both values from the payables file (g取引先MDBPath) and the company file. Result string.
QString sfRead(Stored& stored);

// Whether the company is still to be paired with a file that holds a password of its own: the file's
// value is not empty and the company's copy differs. Then only the file's password is taken, typed
// once, and the file keeps its value.
bool needsPairing(const Stored& stored);

// Stores a password. `entry1` and `entry2` are the two boxes; in pairing they are not compared, and
// `entry2` must be the file's password. Otherwise the two must be equal as typed, and the password
// (none when empty) replaces the stored one in both files: the payables file first (a row is inserted
// when the table has none), then the company row; when the company row cannot be written the payables
// file gets its former value back. On success g取引先MDBパスワード holds the stored value. Result
// string: "2つのパスワードが異なっています", "支払パスワードが正しくありません", or a failure chain.
QString sfSetパスワード(const QString& entry1, const QString& entry2);

// Makes a payables data file beside the company file (its name followed by "_支払", numbered past any
// file already there) and stores its path in the company row and g取引先MDBPath. A file whose path
// could not be stored is removed again. Result string.
QString sfCreatePayablesFile();

}  // namespace payables_password
