/*
 * Tests the window that proposes chapters from the dates and places of pictures, on an album with
 * three trips. Propose fills the list, the buttons beside it rename, merge and drop entries, and
 * only OK writes the remaining ones to the album as chapters. The tests check the list after each
 * step and then the album's chapters, and finally the same path from the main window's menu.
 */
#include "TestSupport.h"
#include "ThreeTrips.h"

#include "photodata/frmSuggestChapters.h"
#include "shell/frmOpenChapter.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace GeneralModule;

namespace {

QStringList listed(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        names.append(list->item(i)->text());
    }
    return names;
}

TEST_F(ThreeTrips, WindowProposesRenamesMergesDropsAndWrites)
{
    const QVector<qint32> before = fixtures::addChapters({ QStringLiteral("Intro"), QStringLiteral("End") });
    frmSuggestChapters form;
    // The new chapters are to follow Intro, which puts them before End.
    form.AfterChapter = before[0];
    form.show();
    ASSERT_TRUE(form.optFolder->isChecked());
    // The window starts with the folder of the pictures already chosen, so Propose can be pressed
    // at once.
    EXPECT_EQ(form.cboFolder->currentText(), folder + u'/');
    QTest::mouseClick(form.cmdPropose, Qt::LeftButton);
    ASSERT_EQ(listed(form.lstProposals),
        QStringList({ QStringLiteral("Lisbon, May 2024"), QStringLiteral("Munich, August 2024"),
            QStringLiteral("Sydney, January 2025") }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(form.lstProposals->item(i)->icon().isNull()) << i; // a thumbnail each, HEIF and AVIF too
    }

    form.lstProposals->setCurrentRow(0);
    QTest::mouseClick(form.cmdRename, Qt::LeftButton);
    // Renaming happens in place: the list creates a line edit as its child while the entry is
    // being edited.
    auto *editor = form.lstProposals->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // Selects the old name so that the typing replaces it; Return then takes the new one over.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Spring in Lisbon"));
    QTest::keyClick(editor, Qt::Key_Return);
    form.lstProposals->setCurrentRow(1);
    // Joins the selected proposal with the one after it and keeps the first one's name, so Munich
    // and Sydney become the Munich entry.
    QTest::mouseClick(form.cmdMerge, Qt::LeftButton);
    EXPECT_EQ(listed(form.lstProposals),
        QStringList({ QStringLiteral("Spring in Lisbon"), QStringLiteral("Munich, August 2024") }));
    EXPECT_FALSE(form.cmdMerge->isEnabled()); // the last one has none after it
    // Row 0 is the renamed Lisbon entry. Dropping it leaves a single proposal to write.
    form.lstProposals->setCurrentRow(0);
    QTest::mouseClick(form.cmdDrop, Qt::LeftButton);
    EXPECT_EQ(listed(form.lstProposals), QStringList({ QStringLiteral("Munich, August 2024") }));

    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Neither the dropped nor the merged name turns up, and the one chapter written stands in its
    // place after Intro.
    EXPECT_EQ(fixtures::walkChapters(),
        QStringList({ QStringLiteral("Intro"), QStringLiteral("Munich, August 2024"), QStringLiteral("End") }));
    ASSERT_EQ(form.WrittenChapters.size(), 1);
    EXPECT_EQ(fixtures::walkParagraphs(form.WrittenChapters[0]).size(), 1);
}

TEST_F(ThreeTrips, WindowTakesADateRangeAndCancelWritesNothing)
{
    frmSuggestChapters form;
    form.show();
    form.optDates->setChecked(true);
    // The range starts after the trip of May 2024, so only the later two are proposed.
    form.dteFrom->setDate(QDate(2024, 6, 1));
    form.dteTo->setDate(QDate(2025, 12, 31));
    QTest::mouseClick(form.cmdPropose, Qt::LeftButton);
    EXPECT_EQ(listed(form.lstProposals),
        QStringList({ QStringLiteral("Munich, August 2024"), QStringLiteral("Sydney, January 2025") }));
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    // The album had no chapters before, and a proposal that was listed but not accepted adds none.
    EXPECT_TRUE(fixtures::walkChapters().isEmpty());
}

TEST_F(ThreeTrips, ChapterMenuWritesAfterTheSelectedChapterAndListsThem)
{
    fixtures::addChapters({ QStringLiteral("Intro"), QStringLiteral("End") });
    frmOpenChapter main;
    main.albumOpen = true;
    main.FillChapterList();
    // Selects Intro, after which the menu's chapters are to be inserted.
    main.lstChapter->setCurrentRow(0);
    auto *suggest = main.findChild<QAction *>(QStringLiteral("mnuSuggestChapters"));
    ASSERT_NE(suggest, nullptr);
    // Has to be queued first, as the trigger below does not return until the modal window closes.
    // The timer then runs inside that window and presses Propose and OK.
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<frmSuggestChapters *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        QTest::mouseClick(form->cmdPropose, Qt::LeftButton);
        QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    });
    suggest->trigger();
    // Intro, the three proposals and End: the main window has refreshed its list by itself, with
    // the new chapters in rows 1 to 3.
    EXPECT_EQ(main.lstChapter->count(), 5);
    EXPECT_EQ(main.lstChapter->item(1)->text(), QStringLiteral("Lisbon, May 2024"));
    EXPECT_EQ(main.lstChapter->item(4)->text(), QStringLiteral("End"));
}

} // namespace
