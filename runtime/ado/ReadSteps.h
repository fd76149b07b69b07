#pragma once

#include <functional>

namespace ado {

// A command the operator waits for and may stop while its rows are read. While one is open, a
// read of rows narrowed to many whole numbers (the child rows of a SHAPE's parents) asks the file
// for them a slice at a time and calls the command's step between two slices, when no statement of
// the read is open on the file (the step may let the program's events run), with the share of the
// numbers read. A step answering false stops the read: it raises err::kOperationCancelled. A SHAPE
// whose file was written to while its slices were read is read again at once, so that its levels
// are of one state of the file. A run that reads its sums in shares (the transition run) calls
// step() between two shares itself, before it writes anything. Without a command open, rows are
// read in one step.
class ReadSteps {
public:
    using Step = std::function<bool(double fraction)>;
    explicit ReadSteps(Step step);
    ~ReadSteps();
    ReadSteps(const ReadSteps&) = delete;
    ReadSteps& operator=(const ReadSteps&) = delete;

    // Whether a command's steps are open now.
    static bool open();
    // Tells the open command how far the read is; raises err::kOperationCancelled when it answers
    // false. Nothing when none is open.
    static void step(double fraction);

    // Inside it, reads are made in one step even while a command is open (a read again that must
    // not let events run).
    class Suspended {
    public:
        Suspended();
        ~Suspended();
        Suspended(const Suspended&) = delete;
        Suspended& operator=(const Suspended&) = delete;

    private:
        ReadSteps* outer_;
    };

private:
    Step step_;
    ReadSteps* outer_;
};

}  // namespace ado
