#pragma once

#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/Recordset.h"

class NoProgress : public ProgressLabel {
public:
    void setText(const QString &) override {}
    void repaint() override {}
};

// Searches the pictures a paragraph filter on the first characteristic selects ("*": all) in the open
// album; the shared selection then holds them, and nothing left by another test.
inline void selectPictures(const QString &filter)
{
    using namespace GeneralModule;
    rsParagraph->AddNew();
    rsParagraph->Fields(QStringLiteral("Car0")) = filter;
    NoProgress progress;
    pictureSelection().SelectParagraphPictures(*rsParagraph, progress, 30000);
    rsParagraph->CancelUpdate();
}
