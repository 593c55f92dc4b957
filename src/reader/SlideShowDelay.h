#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The slide show's delay as the user gives it, in seconds, and as the album keeps it ("TimerDelay", in
// milliseconds, at most 32767).
namespace SlideShowDelay {

constexpr qint16 largest = 32767;
constexpr qint16 fallback = 10000;

// What the question proposes: the stored delay in whole seconds, or "10" when none is stored.
QString proposal(qint16 stored);

struct Delay {
    qint16 milliseconds = fallback;
    bool reduced = false; // the answer was longer than the largest delay
};

// The number at the start of the answer ("." as decimal separator) in milliseconds; no positive number
// (and cancelling) gives 10 seconds.
Delay fromAnswer(const std::optional<QString> &answer);

} // namespace SlideShowDelay
