#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

// Module-wide state shared by the windows.
namespace GeneralModule {

// Window states as sharedWindowState keeps them.
constexpr qint16 windowStateNormal = 0;
constexpr qint16 windowStateMinimized = 1;
constexpr qint16 windowStateMaximized = 2;

// Size and place shared by the full-size windows, so that switching between them keeps the window in place.
inline qint16 sharedWindowState = -1;  // -1 until first recorded
inline double sharedWindowHeight = 0;
inline double sharedWindowWidth = 0;
inline double sharedWindowTop = 0;
inline double sharedWindowLeft = 0;
inline bool windowResizing = false;  // a window is placing itself: its resize handling must not run

inline bool pickAtRandom = true;  // the reader takes pictures at random
inline bool autoviewOn = false;   // the slide show runs

// The reader's public variables, set by whoever opens the reader (the reader window comes later and
// installs showReader; until then there is no reader to show).
struct ReaderRequest {
    QWidget *CallingForm = nullptr;  // the window the reader returns to
    qint32 CurrentChapter = 0;
    qint32 CurrentParagraph = 0;
    QString FileSelection;
    QString ImageSelection;  // "*" all pictures, "-" pictures not yet indexed
};
inline ReaderRequest reader;
inline std::function<void()> showReader;

// The paragraph editor's public variables, set by the reader that opens it. When it is left, the editor
// writes the paragraph edited (or created) and its chapter into `reader`, sets reader.CallingForm to
// itself and calls showReader.
struct EditorRequest {
    QWidget *CallingForm = nullptr;
    qint32 ChapterId = 0;
    qint32 ParagraphId = 0;  // 0: create a new paragraph when activated
};
inline EditorRequest editor;
inline std::function<void()> showParagraphEditor;  // installed by the paragraph editor
// Saves the paragraph the editor shows before the album closes; false when the save failed (the error was
// shown), and the album must stay open so that the text is not lost. Installed by the paragraph editor.
inline std::function<bool()> saveOpenParagraph;

} // namespace GeneralModule
