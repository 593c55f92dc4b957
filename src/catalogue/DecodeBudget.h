#pragma once

// Full-size decodes (HEIF pictures, JPEG photographs) share one budget of memory, so that the reader's threads
// (one per core) decoding large photographs at once keep the program's peak within bounds. A decode that
// alone needs more than the whole budget waits until it can hold all of it and runs alone.
constexpr int decodeBudgetMB = 256;

// Holds a share of the budget for its life; blocks until the share is free and every earlier request served.
// Requests are served in the order they come: with a free-for-all semaphore, a decode that needs much of the
// budget could wait for ever while smaller ones keep overlapping. A decode never waits while holding a share,
// so the first in line always gets its turn once those running give theirs back.
class BudgetShare {
public:
    explicit BudgetShare(double mb); // more than the budget takes the whole budget
    ~BudgetShare();
    BudgetShare(const BudgetShare &) = delete;
    BudgetShare &operator=(const BudgetShare &) = delete;

private:
    int mb_;
};

// The budget left free, and the decodes waiting for their share, at this moment.
int freeDecodeBudgetMB();
int waitingDecodes();
