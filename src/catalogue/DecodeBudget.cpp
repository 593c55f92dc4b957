/*
 * Shares out decoding memory through a single mutex-guarded counter, which a BudgetShare draws
 * from when built and refills when destroyed.
 */
#include "catalogue/DecodeBudget.h"

#include <QMutex>
#include <QWaitCondition>

#include <cmath>

namespace {

class DecodeBudget {
public:
    void acquire(int mb)
    {
        QMutexLocker lock(&mutex_);
        const quint64 ticket = nextTicket_++;
        while (ticket != serving_ || free_ < mb) {
            changed_.wait(&mutex_);
        }
        free_ -= mb;
        ++serving_;
        // The next ticket may already fit in what is left, so the waiters must look again now, not
        // only at a release.
        changed_.wakeAll();
    }
    void release(int mb)
    {
        QMutexLocker lock(&mutex_);
        free_ += mb;
        changed_.wakeAll();
    }
    int free()
    {
        QMutexLocker lock(&mutex_);
        return free_;
    }
    int waiting()
    {
        QMutexLocker lock(&mutex_);
        return int(nextTicket_ - serving_);
    }

private:
    QMutex mutex_;
    QWaitCondition changed_;
    int free_ = decodeBudgetMB;
    quint64 nextTicket_ = 0;
    quint64 serving_ = 0;
};

DecodeBudget &decodeBudget()
{
    static DecodeBudget budget;
    return budget;
}

} // namespace

// Rounds up within 1 to 256: 40.2 takes 41 and 300 takes 256, so no request exceeds what acquire
// can ever grant.
BudgetShare::BudgetShare(double mb)
    : mb_(int(qBound(1.0, std::ceil(mb), double(decodeBudgetMB))))
{
    decodeBudget().acquire(mb_);
}

BudgetShare::~BudgetShare()
{
    decodeBudget().release(mb_);
}

int freeDecodeBudgetMB()
{
    return decodeBudget().free();
}

int waitingDecodes()
{
    return decodeBudget().waiting();
}
