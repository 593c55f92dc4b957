#pragma once

#include "platform/SharedWindow.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

// Module-wide state shared by the windows.
namespace GeneralModule {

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
