/*
 * Turns laid-out pages into compressed records, appends them to one temporary file and turns them
 * back into pages on request. Each put has a take that reads the same fields in the same order and
 * widths; the stream carries no names or tags for them, so a change to one must be made in the
 * other. PageStore keeps only the end offset of each record in memory. Writing and reading share
 * the file's single position, so both seek first.
 */
#include "runtime/report/Page.h"

#include <QDataStream>
#include <QDir>
#include <QStringList>
#include <QTemporaryFile>

#include "runtime/vb/Error.h"

namespace report {

namespace {

// A page's record: its boxes, lines and texts, each list led by its length. Colours go as their
// 32-bit values and texts as UTF-8 (the ledger's pages are mostly digits).
void put(QDataStream& out, const QColor& color) { out << quint32(color.rgba()); }
void put(QDataStream& out, const QString& text) { out << text.toUtf8(); }

void put(QDataStream& out, const PageBox& box) {
    out << box.rect << box.filled << qint32(box.borderWidth);
    put(out, box.color);
}

void put(QDataStream& out, const PageLine& line) {
    out << line.from << line.to << qint32(line.width);
    put(out, line.color);
}

void put(QDataStream& out, const PageText& text) {
    out << text.rect;
    put(out, text.text);
    put(out, text.font.name);
    out << text.font.size << text.font.bold << text.font.italic << text.font.underline
        << qint8(text.alignment);
    put(out, text.color);
    out << text.overflows;
}

template <typename T>
void put(QDataStream& out, const std::vector<T>& items) {
    // The count goes as 32 bits whatever the width of size_t, since take reads back exactly that
    // much.
    out << quint32(items.size());
    for (const T& item : items) put(out, item);
}

void take(QDataStream& in, QColor& color) {
    quint32 rgba = 0;
    in >> rgba;
    color = QColor::fromRgba(rgba);
}

void take(QDataStream& in, QString& text) {
    QByteArray utf8;
    in >> utf8;
    text = QString::fromUtf8(utf8);
}

void take(QDataStream& in, PageBox& box) {
    qint32 borderWidth = 0;
    in >> box.rect >> box.filled >> borderWidth;
    box.borderWidth = borderWidth;
    take(in, box.color);
}

void take(QDataStream& in, PageLine& line) {
    qint32 width = 0;
    in >> line.from >> line.to >> width;
    line.width = width;
    take(in, line.color);
}

void take(QDataStream& in, PageText& text) {
    in >> text.rect;
    take(in, text.text);
    take(in, text.font.name);
    qint8 alignment = 0;
    in >> text.font.size >> text.font.bold >> text.font.italic >> text.font.underline >> alignment;
    text.alignment = Alignment(alignment);
    take(in, text.color);
    in >> text.overflows;
}

template <typename T>
void take(QDataStream& in, std::vector<T>& items) {
    quint32 count = 0;
    in >> count;
    // take fills elements that already exist, so the list gets its length first.
    items.resize(count);
    for (T& item : items) take(in, item);
}

}  // namespace

PageStore::PageStore() = default;
PageStore::PageStore(PageStore&&) noexcept = default;
PageStore& PageStore::operator=(PageStore&&) noexcept = default;
PageStore::~PageStore() = default;

void PageStore::push_back(const Page& page) {
    // The file is made with the first page, so a store that never gets one creates no file.
    if (!file_) {
        file_ = std::make_unique<QTemporaryFile>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("orvanta-pages-XXXXXX")));
        if (!file_->open()) throw vb::Error(vb::err::kPathFileAccess);
    }
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    put(out, page.boxes);
    put(out, page.lines);
    put(out, page.texts);
    // Level 1 is zlib's fastest setting, and every page of a run passes through here.
    record = qCompress(record, 1);
    const qint64 start = ends_.empty() ? 0 : ends_.back();
    if (!file_->seek(start) || file_->write(record) != record.size())
        throw vb::Error(vb::err::kPathFileAccess);
    // Noted only after the whole record is written, so a failed write leaves size() as it was and
    // the next page starts at the same offset.
    ends_.push_back(start + record.size());
}

Page PageStore::operator[](std::size_t index) const {
    if (index >= size()) throw vb::Error(vb::err::kSubscript);
    // With ends_ holding 300 and 500, page 0 is read from 0 for 300 bytes and page 1 from 300 for
    // 200.
    const qint64 start = index == 0 ? 0 : ends_[index - 1];
    if (!file_->seek(start)) throw vb::Error(vb::err::kPathFileAccess);
    const QByteArray record = file_->read(ends_[index] - start);
    if (record.size() != ends_[index] - start) throw vb::Error(vb::err::kPathFileAccess);
    QDataStream in(qUncompress(record));
    Page page;
    take(in, page.boxes);
    take(in, page.lines);
    take(in, page.texts);
    return page;
}

QStringList Page::textList() const {
    QStringList list;
    for (const PageText& text : texts) list << text.text;
    return list;
}

}  // namespace report
