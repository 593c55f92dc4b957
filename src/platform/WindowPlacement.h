#pragma once

#include "store/GeneralModule.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// The size, place and state that the full-size windows share (GeneralModule::sharedWindow*), so that
// switching between them keeps the window where the user put it.
namespace GeneralModule {

inline qint16 windowStateCode(const QWidget &window)
{
    if (window.isMinimized()) {
        return windowStateMinimized;
    }
    return window.isMaximized() ? windowStateMaximized : windowStateNormal;
}

inline void setWindowStateCode(QWidget &window, qint16 code)
{
    const Qt::WindowStates others = window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    switch (code) {
    case windowStateMinimized:
        window.setWindowState(others | Qt::WindowMinimized);
        break;
    case windowStateMaximized:
        window.setWindowState(others | Qt::WindowMaximized);
        break;
    default:
        window.setWindowState(others);
        break;
    }
}

inline void moveToSharedPlace(QWidget &window)
{
    window.move(qRound(sharedWindowLeft), qRound(sharedWindowTop));
    window.resize(qRound(sharedWindowWidth), qRound(sharedWindowHeight));
}

inline void recordSharedPlace(const QWidget &window)
{
    sharedWindowHeight = window.height();
    sharedWindowWidth = window.width();
    sharedWindowTop = window.y();
    sharedWindowLeft = window.x();
}

inline bool haveSharedPlace() { return sharedWindowWidth > 0 && sharedWindowHeight > 0; }

// On activation: takes the shared state and, unless maximized, the shared place. True when the window
// changed and needs a new layout.
inline bool takeSharedPlacement(QWidget &window)
{
    windowResizing = true;
    bool layoutNeeded = false;
    if (sharedWindowState >= 0 && windowStateCode(window) != sharedWindowState) {
        setWindowStateCode(window, sharedWindowState);
        layoutNeeded = true;
    }
    if (sharedWindowState != windowStateMaximized && haveSharedPlace() &&
        (window.x() != qRound(sharedWindowLeft) || window.y() != qRound(sharedWindowTop) ||
         window.width() != qRound(sharedWindowWidth) || window.height() != qRound(sharedWindowHeight))) {
        moveToSharedPlace(window);
        layoutNeeded = true;
    }
    windowResizing = false;
    return layoutNeeded;
}

// On deactivation.
inline void recordSharedPosition(const QWidget &window)
{
    if (windowStateCode(window) == windowStateNormal) {
        sharedWindowTop = window.y();
        sharedWindowLeft = window.x();
    }
}

// The resize handling that every full-size window shares. A window made smaller than `minimumFraction`
// of the screen in either direction grows back to it in both.
class SharedPlacement {
public:
    explicit SharedPlacement(double minimumFraction) : minimumFraction_(minimumFraction) {}

    // False when the window must not lay itself out now (it is being placed, invisible or minimized).
    bool handleResize(QWidget &window)
    {
        if (windowResizing || !window.isVisible() || window.isMinimized()) {
            return false;
        }
        windowResizing = true;
        if (windowStateCode(window) == windowStateNormal && wasMaximized_ && haveSharedPlace()) {
            moveToSharedPlace(window);
        }
        wasMaximized_ = window.isMaximized();
        if (const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
            const QSize minimum(qRound(screen->geometry().width() * minimumFraction_),
                                qRound(screen->geometry().height() * minimumFraction_));
            if (window.height() < minimum.height() || window.width() < minimum.width()) {
                window.resize(minimum);
            }
        }
        windowResizing = false;
        sharedWindowState = windowStateCode(window);
        if (sharedWindowState == windowStateNormal) {
            recordSharedPlace(window);
        }
        return true;
    }

private:
    double minimumFraction_;
    bool wasMaximized_ = false;
};

} // namespace GeneralModule
