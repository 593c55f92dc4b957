/*
 * Supplies tests with functions that each build one window, so a test can loop over them and own
 * one window at a time. No window exists until its function is called, which lets a test prepare
 * the album first. The longer list is the shorter one with the help window added, so a window
 * entered in the shorter list reaches the users of both.
 */
#pragma once

#include "cache/frmCDBuffer.h"
#include "catalogue/frmEditImage.h"
#include "catalogue/frmEditLabels.h"
#include "catalogue/frmEditTables.h"
#include "catalogue/frmLoadFiles.h"
#include "catalogue/frmReloadPictures.h"
#include "catalogue/frmSelectImages.h"
#include "export/frmExportStory.h"
#include "platform/HelpWindow.h"
#include "shell/frmAbout.h"
#include "shell/frmOpenChapter.h"
#include "store/frmPassword.h"
#include "story/frmOrganizeParagraphs.h"
#include "story/frmRepairAlbum.h"

#include <functional>
#include <memory>
#include <vector>

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

// Every window of the program's own but the reader and the editors, made as the program makes them, on an
// open album.
inline std::vector<WindowMaker> everyAlbumWindow(qint32 chapter)
{
    // The chapter is captured by value, so the functions stay usable after this call has returned.
    // A window missing here is passed over by the tests that loop over the list.
    return {
        [] { return std::make_unique<frmOpenChapter>(); },
        [] { return std::make_unique<frmEditImage>(); },
        [] { return std::make_unique<frmOrganizeParagraphs>(); },
        [] { return std::make_unique<frmRepairAlbum>(); },
        [] { return std::make_unique<frmLoadFiles>(); },
        [] { return std::make_unique<frmSelectImages>(); },
        [] { return std::make_unique<frmReloadPictures>(); },
        [] { return std::make_unique<frmCDBuffer>(); },
        [] { return std::make_unique<frmEditTables>(); },
        [] { return std::make_unique<frmEditLabels>(); },
        [] { return std::make_unique<frmPassword>(); },
        [] { return std::make_unique<frmAbout>(); },
        [chapter] { return std::make_unique<frmExportStory>(QVector<qint32> { chapter }, QStringLiteral("Spring")); },
    };
}

// The same and the help window.
inline std::vector<WindowMaker> everyDialogWindow(qint32 chapter)
{
    std::vector<WindowMaker> windows = everyAlbumWindow(chapter);
    windows.push_back([] { return std::make_unique<HelpWindow>(); });
    return windows;
}
