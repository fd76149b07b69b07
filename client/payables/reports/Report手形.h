#pragma once

#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "runtime/report/Report.h"

// What the two note forms share: one note a page in the band Section詳細, the payee's name, the due
// date and the issue date split into era year, month and day boxes, and the position letters that
// move items up or down onto a pre-printed form.
class Report手形共通 : public report::Report {
public:
    // The date texts as typed; each sets its three boxes (a text that is no date raises error 13).
    virtual void set支払期日(const QString& date);
    virtual void set振出日(const QString& date);
    const QString& 支払期日() const { return 支払期日_; }
    const QString& 振出日() const { return 振出日_; }

    // Whether the form has items that the position letter (A to H) moves.
    bool hasPosition(QChar letter) const { return positions_.count(letter) > 0; }
    // The greatest top that keeps every item of the letter inside the note's band.
    int maxTop(QChar letter) const;
    // Sets the top of the letter's items within the band (twips from its top); a letter the form does
    // not have moves nothing.
    void setTop(QChar letter, int top);

protected:
    Report手形共通(int layoutWidth, int height);
    report::Section& note() { return *note_; }
    // Places the six date boxes: due date at dueLeft (year, month, day lefts) and top, issue date likewise.
    void addDateBoxes(std::initializer_list<int> dueLefts, int dueTop, std::initializer_list<int> issueLefts,
                      int issueTop);
    void addPosition(QChar letter, std::initializer_list<const char16_t*> controls);

private:
    void setDateBoxes(const QString& date, int set);

    report::Section* note_ = nullptr;
    std::map<QChar, std::vector<report::Control*>> positions_;
    QString 支払期日_, 振出日_;
};

// The promissory note alone (width 9215): the payee and the two dates, no amount. Positions A (the
// payee), B (the due-date boxes) and C (the issue-date boxes).
class Report手形 : public Report手形共通 {
public:
    Report手形();
};
