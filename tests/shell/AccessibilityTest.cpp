// What a screen reader can say about each window: every control has a name.
#include "../reader/ReaderFixture.h"
#include "AllWindows.h"
#include "TestSupport.h"

#include "catalogue/frmEditImage.h"
#include "editor/ParagraphTextBox.h"
#include "editor/frmEditParagraph.h"
#include "store/AlbumAccess.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QListWidget>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>
#include <memory>

using namespace GeneralModule;

namespace {

// Asks Qt for the widget's accessible interface, the object from which its screen reader support
// takes names, so the tests see the name Qt works out from a label, a caption or an explicit
// setting. A widget without such an interface gives an empty name, which unnamedControls then
// reports like a missing one.
QString accessibleName(QWidget *w)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

bool isControl(QWidget *w)
{
    return qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w)
        || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QComboBox *>(w)
        || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<PictureBox *>(w);
}

// The controls a user can reach and that a screen reader cannot name.
QStringList unnamedControls(QWidget &window)
{
    QStringList unnamed;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        // isVisibleTo asks whether the control would show if the window did, so a window can be
        // checked without ever being put on the screen. Controls hidden by the window's own state
        // are left out.
        if (!isControl(w) || !w->isVisibleTo(&window)) {
            continue;
        }
        // The parts Qt makes inside a control (a combo box's line edit, a scroll bar's buttons) are its own.
        if (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())) {
            continue;
        }
        // A name made of blanks counts as none.
        if (accessibleName(w).trimmed().isEmpty()) {
            unnamed.append(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        }
    }
    return unnamed;
}

class AccessibilityTest : public ReaderFixture { };

TEST_F(AccessibilityTest, EveryControlOfEveryWindowHasAName)
{
    // The chapter number goes to the windows that need one to be built. Comparing with an empty
    // list, rather than testing for emptiness, makes a failure print the controls concerned.
    const auto windows = everyDialogWindow(chapters[0]);
    for (const auto &make : windows) {
        const std::unique_ptr<QWidget> window = make();
        EXPECT_EQ(unnamedControls(*window), QStringList()) << window->objectName().toStdString();
    }
}

TEST_F(AccessibilityTest, TheReadersButtonsAndPicturesAreNamed)
{
    open(chapters[0]);
    EXPECT_EQ(unnamedControls(*form), QStringList());
    EXPECT_EQ(accessibleName(form->cmdNextParagraph), QStringLiteral("Click to go to next paragraph"));
    EXPECT_EQ(accessibleName(form->cmdTimer), QStringLiteral("Click to start autoview"));
    EXPECT_EQ(accessibleName(form->cmdNextImages), QStringLiteral("Next Pictures"));
    // A picture by its legend, or by its file name without one.
    int named = 0;
    for (int i = 0; i < PictureScreen::PictureCount; ++i) {
        if (!form->tag[i].isEmpty()) {
            // The tag holds the file of the picture shown, and its place in pictures is the number
            // in its legend: the third file, k = 2, must be read as "Legend 2".
            const int k = pictures.indexOf(form->tag[i]);
            ASSERT_GE(k, 0);
            EXPECT_EQ(accessibleName(form->imgImage[i]), QStringLiteral("Legend %1").arg(k));
            ++named;
        }
    }
    // Without this the loop would pass when no picture is shown at all.
    EXPECT_GT(named, 0);
    const QString bare = picture(QStringLiteral("bare.jpg"), 80, 60);
    // Leaves the recordset on a picture that has a legend, so a description read from whatever
    // record is current would give that legend instead of the file name.
    rsImage->FindFirst(QStringLiteral("[Legend]<>''"));
    EXPECT_EQ(pictureDescription(bare), QStringLiteral("bare.jpg"));
}

TEST_F(AccessibilityTest, TheIndexingWindowNamesItsValuesByTheirCharacteristic)
{
    // Each label carries the number of its table, so a box named after the wrong characteristic
    // fails the comparison below.
    for (int i = 0; i < 12; ++i) {
        SetCarLabel(valueTableOf(i), QStringLiteral("Label %1").arg(valueTableOf(i)));
    }
    frmEditImage window;
    window.PictureFile = pictures[0];
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 12; ++i) {
        // The box gets a text of its own because the name must remain the characteristic's label
        // and not take up the value typed in.
        window.cboCategory[i]->setEditText(QStringLiteral("value %1").arg(i));
        const QString name = accessibleName(window.cboCategory[i]);
        EXPECT_TRUE(name.startsWith(QStringLiteral("Label %1").arg(valueTableOf(i)))) << name.toStdString();
        EXPECT_FALSE(name.contains(QStringLiteral("value"))) << name.toStdString();
    }
    EXPECT_EQ(accessibleName(window.txtLegend), QStringLiteral("Legend"));
    EXPECT_EQ(accessibleName(window.imgImage), QStringLiteral("Legend 0"));
}

TEST_F(AccessibilityTest, TheEditorNamesItsTextAndListsByTheirLabels)
{
    frmEditParagraph editor;
    editor.resize(1000, 700);
    EXPECT_EQ(accessibleName(editor.txtParagraph), QStringLiteral("Paragraph Text"));
    EXPECT_FALSE(accessibleName(editor.lstCar).isEmpty());
    EXPECT_EQ(unnamedControls(editor), QStringList());
}

} // namespace
