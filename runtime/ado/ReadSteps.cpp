/*
 * Keeps the open commands as a chain through one static pointer: each object saves the previous
 * head and restores it when destroyed, so they must end in reverse order and only the innermost is
 * asked.
 */
#include "runtime/ado/ReadSteps.h"

#include <utility>

#include "runtime/ado/Errors.h"

namespace ado {

namespace {

ReadSteps*& current() {
    static ReadSteps* open = nullptr;
    return open;
}

}  // namespace

ReadSteps::ReadSteps(Step step) : step_(std::move(step)), outer_(std::exchange(current(), this)) {}

ReadSteps::~ReadSteps() { current() = outer_; }

bool ReadSteps::open() { return current() != nullptr; }

void ReadSteps::step(double fraction) {
    if (ReadSteps* steps = current(); steps && !steps->step_(fraction)) err::raise(err::kOperationCancelled);
}

ReadSteps::Suspended::Suspended() : outer_(std::exchange(current(), nullptr)) {}

ReadSteps::Suspended::~Suspended() { current() = outer_; }

}  // namespace ado
