/*
 * Checks that the help window has a section for each of the three photo data windows, found under
 * the window's object name, and that asking for the section of the window itself leads to that
 * same name.
 */
#include "TestSupport.h"

#include "photodata/frmFillPhotoData.h"
#include "photodata/frmPhotoData.h"
#include "photodata/frmSuggestChapters.h"
#include "platform/HelpWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class PhotoDataHelp : public AlbumFixture { };

TEST_F(PhotoDataHelp, EachWindowHasItsSection)
{
    openNewAlbum();
    HelpWindow help;
    ASSERT_TRUE(help.hasSection(QStringLiteral("photodata")));
    // Factories rather than finished windows, so that a window is built in its turn of the loop
    // and destroyed before the next one.
    const std::vector<std::function<std::unique_ptr<QWidget>()>> windows {
        [] { return std::make_unique<frmPhotoData>(); },
        [] { return std::make_unique<frmFillPhotoData>(); },
        [] { return std::make_unique<frmSuggestChapters>(); },
    };
    for (const auto &make : windows) {
        const std::unique_ptr<QWidget> window = make();
        EXPECT_TRUE(help.hasSection(window->objectName())) << window->objectName().toStdString();
        EXPECT_EQ(help.sectionFor(window.get()), window->objectName());
    }
}

} // namespace
