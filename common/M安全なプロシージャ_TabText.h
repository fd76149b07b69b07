#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The tab-separated text files of the reports: Shift-JIS (code page 932) without a byte-order mark,
// no header line, every line ending in CR LF (the last one too). Each value is written with its
// leading and trailing half-width blanks removed.
//
// A value can neither break the layout nor lose characters silently: a tab or line break inside it
// becomes one blank, and a character code page 932 cannot hold becomes "?". Each such replacement is
// noted ("3行目 2列目: ...") for the caller to pass on.
class TabTextFile {
public:
    // Creates the file, or empties an existing one. Raises vb::Error 76 when the folder does not
    // exist, 75 when the file cannot be written.
    explicit TabTextFile(const QString& path);
    TabTextFile(const TabTextFile&) = delete;
    TabTextFile& operator=(const TabTextFile&) = delete;

    // The next value of the current line (nothing else: the separators are the caller's).
    void writeValue(const QString& text);
    void writeTab();
    void endLine();
    // Writes what is buffered and closes; raises vb::Error 75 when that fails. Safe to call twice.
    void close();

    const QStringList& replacements() const { return replacements_; }

private:
    void write(const QByteArray& bytes);
    void note(const QString& what);

    QFile file_;
    QStringList replacements_;
    int line_ = 1;
    // The tabs written on the current line: a value stands in the column after them, whether or not
    // the columns before it had a value.
    int tabs_ = 0;
};

// The notice of the replacements made ("" for none): their count and the first of them.
QString tabTextReplacementsNotice(const QStringList& notes);

// What a writer of a tab-separated file answers for its replacements: with a list to receive them
// the notes go there and the answer is ""; without one the answer is the procedure's line (step -2)
// naming the first of them, so that they are never passed over in silence.
QString tabTextReplacementsResult(const QString& procedureName, const QStringList& notes,
                                  QStringList* receiver);
