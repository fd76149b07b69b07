#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The text files of the imports: code page 932 through the project's decoder, one record per line.
// CR LF, a CR alone or a LF alone ends a line; the line end is not part of the line, and a file that
// ends with a line end has no empty last line.

struct 読込行 {
    QString text;
    // false: bytes that are no code page 932 text, or the UTF-8 byte-order mark; text is empty
    bool ok = true;
};

// What a check keeps of the file so that the import can tell whether it changed since.
struct ファイル印 {
    qint64 size = -1;
    qint64 modified = 0;  // milliseconds since the epoch
    QByteArray hash;      // SHA-256 of the contents

    friend bool operator==(const ファイル印&, const ファイル印&) = default;
};

struct 読込ファイル {
    QList<読込行> lines;
    ファイル印 stamp;
};

// Splits the bytes into lines and decodes each strictly as code page 932: a line is bad only when it
// holds bytes that are no code page 932 character, or, for the first line, when the file starts
// with the UTF-8 byte-order mark. Text that happens to be valid in another encoding as well is read
// as code page 932 all the same (half-width katakana pairs such as ﾅｶ are also valid UTF-8).
QList<読込行> df読込行(const QByteArray& bytes);

// The same split of bytes that come in pieces of any size: each line is handed on as soon as its end
// has come, the last one (without a line end) at finish().
class C読込行分割 {
public:
    explicit C読込行分割(std::function<void(const 読込行&)> line) : line_(std::move(line)) {}
    void put(QByteArrayView bytes);
    void finish();

private:
    void end(QByteArrayView rest);

    std::function<void(const 読込行&)> line_;
    QByteArray pending_;    // the start of a line whose end has not come yet
    bool afterCr_ = false;  // the last byte put ended a line with CR: a LF next is part of that end
    bool firstLine_ = true;
};

// Reads the whole file; vb::Error 53 when it does not exist, 75 when it cannot be read.
読込ファイル sf読込ファイル(const QString& path);

// Reads the file a piece at a time and hands each line to visit as df読込行 splits it, so that no
// more than a piece of the file is held; visit answers false to be handed no more lines (the rest is
// still read, for the stamp). Answers the stamp of the bytes read. vb::Error 53 when the file does
// not exist, 75 when it cannot be read.
ファイル印 sf読込ファイル各行(const QString& path, const std::function<bool(const 読込行&)>& visit);

// The file's stamp as it is now; size -1 when it cannot be read.
ファイル印 df読込ファイル印(const QString& path);

// The decimal number a code field reads as (vb::Val: blanks ignored, the leading number, else 0), or
// nullopt when it is no whole number in range.
std::optional<int64_t> df読込コード(const QString& text);
