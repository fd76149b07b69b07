/*
 * Cuts a script into statements line by line. splitJetScript collects lines while QuoteState
 * carries an open quote or bracket from one line to the next, so a ';', a blank line or a leading
 * "--" inside a literal counts as text.
 */
#include "schema/SqlScript.h"

namespace orvanta::schema {

namespace {

// Tracks the quote or bracket a position stands in, across the lines of one statement.
class QuoteState {
public:
    // Inside a quote or bracket only its own closing character counts, so the apostrophe in [a'b]
    // opens nothing.
    void scan(const QString& line) {
        for (const QChar c : line) {
            if (close_.isNull()) {
                if (c == u'\'' || c == u'"')
                    close_ = c;
                else if (c == u'[')
                    close_ = u']';
            } else if (c == close_) {
                close_ = QChar();  // a doubled quote reopens on its second character
            }
        }
    }
    bool open() const { return !close_.isNull(); }

private:
    QChar close_;
};

}  // namespace

QStringList splitJetScript(const QString& script) {
    QStringList statements;
    QStringList current;
    QuoteState state;
    for (const QString& line : script.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!state.open() && (trimmed.isEmpty() || trimmed.startsWith(u"--"))) continue;
        current.append(line);
        state.scan(line);
        // Only the end of the line is tested, so "a; b;" on one line stays a single statement.
        if (!state.open() && trimmed.endsWith(u';')) {
            QString statement = current.join(u'\n').trimmed();
            statement.chop(1);
            statements.append(statement.trimmed());
            current.clear();
        }
    }
    const QString rest = current.join(u'\n').trimmed();
    // The last statement may lack its ';'.
    if (!rest.isEmpty()) statements.append(rest);
    return statements;
}

}  // namespace orvanta::schema
