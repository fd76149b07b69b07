#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace ado {
class ReadSteps;
}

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

class LongLayoutWatch;

// The operator's command that reads a report's rows and then lays the report out (a screen's
// プレビュー or 印刷), open for the command's length. Its watch counts the quiet second from the
// command's start and serves the reading of the rows as well as the layout: a SHAPE's rows are read
// in steps (ado::ReadSteps) that show the progress once the second is up, let the operator's
// events run and stop the reading once キャンセル is pressed; the layout goes on with the same
// progress. Opened inside another, it is the outer one's.
class LayoutCommand {
public:
    // What the bar shows while rows are read: a report's command keeps it at the start for the
    // layout that follows; a command whose reading is its whole work (a run that fills its result
    // tables in shares) shows the share read.
    enum class Reading { BeforeLayout, WholeWork };
    // The caption is the progress's until a layout names its report.
    explicit LayoutCommand(const QString& caption, Reading reading = Reading::BeforeLayout);
    ~LayoutCommand();
    LayoutCommand(const LayoutCommand&) = delete;
    LayoutCommand& operator=(const LayoutCommand&) = delete;

    // True once the operator has stopped the command, in the reading of the rows or in the layout.
    bool cancelled() const;

private:
    std::shared_ptr<LongLayoutWatch> watch_;
    std::unique_ptr<ado::ReadSteps> steps_;  // the outermost command's only
};

// A step of the work of the command open (the rows a report copies before its layout): shows the
// progress once the second is up and lets the operator's events run. A キャンセル pressed meanwhile
// stops the layout that follows at its first look. Nothing without a command open.
void commandStep();

// The watch of one layout: quiet for its first second (by vb::Clock) from its start or from the
// start of the LayoutCommand open, then the progress the program set, made once.
class LongLayoutWatch {
public:
    explicit LongLayoutWatch(QString caption);
    // The watch of the command open now, else one of the layout's own.
    static std::shared_ptr<LongLayoutWatch> forLayout(const QString& caption);
    // Told with every row laid out; false once the operator has asked to stop.
    bool operator()(double fraction);
    // Told at a step of a reading of the rows: looks at the clock every time.
    bool look(double fraction);
    bool cancelled() const { return cancelled_; }

private:
    QString caption_;
    QDateTime start_;
    std::unique_ptr<LayoutProgress> progress_;
    QDateTime told_;  // when the progress was last told
    int calls_ = 0;
    bool cancelled_ = false;
};

}  // namespace report
