#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace report {

// What a preview's layout shows while it runs long: the program's progress and cancel window, which
// the program sets once. A layout that has run for a second makes it and tells it how far it is; a
// layout without one runs to its end unseen.
class LayoutProgress {
public:
    virtual ~LayoutProgress() = default;
    // The share of the rows laid out (0 to 1); lets the operator's events run. False once the
    // operator has asked to stop.
    virtual bool advance(double fraction) = 0;
};

using LayoutProgressMaker = std::function<std::unique_ptr<LayoutProgress>(const QString& caption)>;
void setLayoutProgress(LayoutProgressMaker make);

// The operator's command that reads a report's rows and then lays the report out (a screen's
// プレビュー or 印刷), open for the command's length: a layout inside it counts its quiet second from
// the command's start, so that a long reading of the rows before the layout counts as well. Opened
// inside another, it keeps the outer one's start.
class LayoutCommand {
public:
    LayoutCommand();
    ~LayoutCommand();
    LayoutCommand(const LayoutCommand&) = delete;
    LayoutCommand& operator=(const LayoutCommand&) = delete;

private:
    bool outermost_ = false;
};

// The watch of one layout: quiet for its first second (by vb::Clock) from its start or from the
// start of the LayoutCommand open, then the progress the program set, made once.
class LongLayoutWatch {
public:
    explicit LongLayoutWatch(QString caption);
    // False once the operator has asked to stop.
    bool operator()(double fraction);

private:
    QString caption_;
    QDateTime start_;
    std::unique_ptr<LayoutProgress> progress_;
    QDateTime told_;  // when the progress was last told
    int calls_ = 0;
};

}  // namespace report
