#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One running copy of the program per user: the first holds a lock file in the program folder
// until it ends; a later one finds it held and stops without touching anything else.
class SingleInstance {
public:
    explicit SingleInstance(const QString& folder);
    // True unless another copy holds the lock (also when the lock cannot be asked).
    bool dfIsFirstInstance() const { return first_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool first_ = true;
};
