#pragma once

#include <QtGlobal>

// Size and place shared by the full-size windows, so that switching between them keeps the window in
// place. Part of the module-wide state (store/GeneralModule.h includes it); kept here so that the
// placement helpers beside it need nothing above the platform.
namespace GeneralModule {

// Window states as sharedWindowState keeps them.
constexpr qint16 windowStateNormal = 0;
constexpr qint16 windowStateMinimized = 1;
constexpr qint16 windowStateMaximized = 2;

inline qint16 sharedWindowState = -1; // -1 until first recorded
inline double sharedWindowHeight = 0;
inline double sharedWindowWidth = 0;
inline double sharedWindowTop = 0;
inline double sharedWindowLeft = 0;
inline bool windowResizing = false; // a window is placing itself: its resize handling must not run

} // namespace GeneralModule
