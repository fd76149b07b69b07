#pragma once

#include <QString>

// Names of the files the program makes, at the limits of the file system.
namespace jet {

// The longest file name, in bytes, that the file systems of data files take.
inline constexpr int kFileNameBytes = 255;

// What the longest name the program derives from a data file's name adds to it: the work copy of a
// compaction and its journal, "." + name + ".compact-XXXXXX-journal". A data file's name leaves this
// room, so that every file made beside it still fits (SQLite cannot open a database whose "-wal"
// does not).
inline constexpr int kDerivedNameBytes = 24;

// What SQLite's own files beside a database add to its name ("-journal"): the room a work file's
// name leaves.
inline constexpr int kSidecarNameBytes = 8;

// The longest start of the text whose file-system encoding takes at most `bytes` bytes, ending on a
// character boundary: a character that does not fit whole (a multi-byte sequence, a surrogate pair,
// a base letter with its marks) is left out whole.
QString cutToBytes(const QString& text, int bytes);

// Why the path cannot name a file the program makes, in the system's words, or "" when it can: a NUL
// character (the system calls would read another name), a folder name longer than the file system
// takes, a file name that leaves less than `derivedBytes` for the names derived from it, a path
// longer than the system takes.
QString unusablePath(const QString& path, int derivedBytes = kDerivedNameBytes);

}  // namespace jet
