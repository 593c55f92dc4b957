// Every window as it opens, at any scale of the screen: each caption whole, the window on the screen.
#include "../reader/ReaderFixture.h"
#include "AllWindows.h"
#include "TestSupport.h"

#include "platform/CaptionWidth.h"
#include "shell/WrappingButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

namespace {

// The controls whose caption the window cuts.
QStringList cutCaptions(QWidget &window)
{
    // Compares the width each kind of control has with the width its caption needs. Kinds without
    // a test below count as whole.
    QStringList cut;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window)) {
            continue;
        }
        bool whole = true;
        if (dynamic_cast<WrappingButton *>(w)) {
            continue; // two lines, of its own test
        }
        if (auto *button = qobject_cast<QPushButton *>(w)) {
            whole = button->width() >= captionWidth(*button);
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            // The size hint takes in the box or circle beside the text as well as the text.
            whole = w->width() >= w->sizeHint().width();
        } else if (auto *label = qobject_cast<QLabel *>(w); label && !label->wordWrap() && !label->text().isEmpty()
                   && label->textFormat() != Qt::RichText && !label->text().contains(u'<')) {
            // Labels that wrap are left out because their lines adapt to the width, and those with
            // markup because the font metrics would count the tags as text.
            QString text = label->text();
            if (label->buddy()) {
                // With a buddy the ampersand marks the shortcut letter and is not drawn, so
                // "&Name" is measured as "Name". Without one it is an ordinary character and
                // stays.
                text.remove(u'&');
            }
            // Measured line by line, as the widest line decides and not the length of the whole
            // text.
            for (const QString &line : text.split(u'\n')) {
                whole = whole && label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(line);
            }
        }
        if (!whole) {
            cut.append(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        }
    }
    return cut;
}

class CaptionsTest : public ReaderFixture { };

TEST_F(CaptionsTest, EveryWindowOpensWithItsCaptionsWholeAndOnTheScreen)
{
    for (const auto &make : everyDialogWindow(chapters[0])) {
        const std::unique_ptr<QWidget> window = make();
        // The window is shown first because the layout gives the controls their final widths only
        // then.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const std::string name = window->objectName().toStdString();
        EXPECT_EQ(cutCaptions(*window), QStringList()) << name;
        // The available geometry leaves out the desktop's panels, so the window must fit in what
        // remains beside them.
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_LE(window->width(), screen.width()) << name;
        EXPECT_LE(window->height(), screen.height()) << name;
    }
}

} // namespace
