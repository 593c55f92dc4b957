/*
 * Gives each indexing test a fresh album, a plain caller widget and a newly built window. A test
 * registers a picture, shows the window on it with open, fills boxes with type and leaves through
 * exitWindow, which saves the entries. The file name label is the signal that a showing has
 * finished loading.
 */
#pragma once

#include "catalogue/frmEditImage.h"
#include "store/GeneralModule.h"

#include "TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

// A new album and the indexing window, opened on a picture as the reader and the editor open it.
class EditImageFixture : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        GeneralModule::sharedWindowState = -1;
        GeneralModule::sharedWindowHeight = GeneralModule::sharedWindowWidth = 0;
        GeneralModule::sharedWindowTop = GeneralModule::sharedWindowLeft = 0;
        caller.show();
        form = std::make_unique<frmEditImage>();
        form->resize(800, 560);
    }

    void TearDown() override
    {
        form.reset();
        AlbumFixture::TearDown();
    }

    void open(const QString &file)
    {
        form->CallingForm = &caller;
        form->PictureFile = file;
        // Emptied first, or the wait below would end at once on a name left from an earlier
        // showing of the same file.
        form->lblFileName->clear();
        form->show();
        caller.hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->lblFileName->text().startsWith(file); }));
    }

    void exitWindow()
    {
        QTest::mouseClick(form->cmdExit, Qt::LeftButton);
        ASSERT_FALSE(form->isVisible());
        form->lblFileName->clear();
    }

    void type(int index, const QString &text)
    {
        QLineEdit *edit = form->cboCategory[index]->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    QWidget caller;
    std::unique_ptr<frmEditImage> form;
};
