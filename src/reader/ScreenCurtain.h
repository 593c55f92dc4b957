#pragma once

#include <QPointer>

class PictureScreen;
class QLabel;

// A still of how a display form's grid looks now, laid over it while the next screen is placed and
// decoded, so that the new screen appears whole; the legend and the buttons stay above it. Lifted at once,
// or faded out when the user setting "CrossFade" (section "Reader") is "1".
class ScreenCurtain {
public:
    explicit ScreenCurtain(PictureScreen &form);
    ~ScreenCurtain();
    ScreenCurtain(const ScreenCurtain &) = delete;
    ScreenCurtain &operator=(const ScreenCurtain &) = delete;

    static bool crossFade();
    static constexpr int fadeMilliseconds = 250;

private:
    QPointer<QLabel> still_;
};
