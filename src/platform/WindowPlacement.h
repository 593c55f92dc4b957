#pragma once

#include "platform/SharedWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// The size, place and state that the full-size windows share (GeneralModule::sharedWindow*), so that
// switching between them keeps the window where the user put it. Places are those of the client area:
// the desktop's frame is not known before a window is first mapped, and a place taken with it would
// creep by the frame at each switch.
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

// A window shown again is placed by the desktop as it likes (beside the window still on screen, or in the
// corner) unless its position was asked for, even when the position did not change.
inline void placeAt(QWidget &window, const QRect &place)
{
    window.setGeometry(place);
    if (QWindow *handle = window.windowHandle()) {
        handle->setPosition(place.topLeft());
    }
}

inline void moveToSharedPlace(QWidget &window)
{
    placeAt(window,
        QRect(qRound(sharedWindowLeft), qRound(sharedWindowTop), qRound(sharedWindowWidth), qRound(sharedWindowHeight)));
}

// The shared place without the shared size (the main window keeps its own size).
inline void moveToSharedPosition(QWidget &window)
{
    placeAt(window, QRect(QPoint(qRound(sharedWindowLeft), qRound(sharedWindowTop)), window.size()));
}

inline void recordSharedPlace(const QWidget &window)
{
    const QRect g = window.geometry();
    sharedWindowHeight = g.height();
    sharedWindowWidth = g.width();
    sharedWindowTop = g.y();
    sharedWindowLeft = g.x();
}

inline bool haveSharedPlace()
{
    return sharedWindowWidth > 0 && sharedWindowHeight > 0;
}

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
    if (sharedWindowState != windowStateMaximized && haveSharedPlace()
        && window.geometry()
            != QRect(qRound(sharedWindowLeft), qRound(sharedWindowTop), qRound(sharedWindowWidth),
                qRound(sharedWindowHeight))) {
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
        sharedWindowTop = window.geometry().y();
        sharedWindowLeft = window.geometry().x();
    }
}

// The resize handling that every full-size window shares. A window made smaller than `minimumFraction`
// of the screen in either direction grows back to it in both.
class SharedPlacement {
public:
    explicit SharedPlacement(double minimumFraction)
        : minimumFraction_(minimumFraction)
    {
    }

    // False when the window must not lay itself out now (it is being placed, invisible or minimized).
    bool handleResize(QWidget &window)
    {
        if (windowResizing || !window.isVisible() || window.isMinimized()) {
            return false;
        }
        windowResizing = true;
        const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        if (windowStateCode(window) == windowStateNormal && wasMaximized_ && haveSharedPlace()) {
            moveToSharedPlace(window);
        }
        const bool maximized = window.isMaximized() || window.isFullScreen() || fillsScreen(window, screen);
        wasMaximized_ = maximized;
        if (screen) {
            const QSize minimum(qRound(screen->geometry().width() * minimumFraction_),
                qRound(screen->geometry().height() * minimumFraction_));
            if (window.height() < minimum.height() || window.width() < minimum.width()) {
                window.resize(minimum);
            }
        }
        windowResizing = false;
        sharedWindowState = maximized ? windowStateMaximized : windowStateCode(window);
        if (sharedWindowState == windowStateNormal) {
            recordSharedPlace(window);
        }
        return true;
    }

private:
    // A desktop may resize a window it maximizes before it tells the new state. A "normal" window whose
    // frame covers the whole work area is taken as maximized: its size must not become the shared one,
    // or the next window would land in the screen's corner.
    static bool fillsScreen(const QWidget &window, const QScreen *screen)
    {
        return screen && window.frameGeometry().contains(screen->availableGeometry());
    }

    double minimumFraction_;
    bool wasMaximized_ = false;
};

} // namespace GeneralModule
