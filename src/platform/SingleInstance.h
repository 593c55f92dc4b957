#pragma once

#include <QLockFile>

#include <memory>

// Refuses a second running instance: a lock file in the user's runtime folder, held for the whole run.
class SingleInstance {
public:
    SingleInstance();
    bool isFirst() const { return first_; }
    static QString lockPath();

private:
    std::unique_ptr<QLockFile> lock_;
    bool first_ = false;
};
