#include "EditImageFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>

using namespace GeneralModule;

// A value box's completion list must not take the click that closes it: what is typed next goes where the
// user clicked.
class CompletionListTest : public EditImageFixture {
protected:
    void SetUp() override
    {
        EditImageFixture::SetUp();
        const QString file = path("a.jpg");
        fixtures::writePicture(file);
        fixtures::addPicture(file);
        dbAlbum->exec("INSERT INTO Car0 (Name) VALUES ('Belgium'), ('Bermuda'), ('Brazil')");
        open(file);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Types into the first value box until its completion list shows.
    QAbstractItemView *listOpen()
    {
        QLineEdit *edit = form->cboCategory[0]->lineEdit();
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, "Be");
        QAbstractItemView *popup = form->cboCategory[0]->completer()->popup();
        EXPECT_TRUE(popup->isVisible());
        return popup;
    }
};

TEST_F(CompletionListTest, AClickOutsideTheListClosesItAndGoesWhereItWasAimed)
{
    struct Case {
        const char *what;
        std::function<QLineEdit *()> target;
        std::function<QWidget *()> focused; // an editable combo box takes the focus for its text box
        QString typed;
    };
    const QList<Case> cases = {
        { "the next value box", [&] { return form->cboCategory[1]->lineEdit(); }, [&] { return form->cboCategory[1]; },
            "2021" },
        { "the legend", [&] { return form->txtLegend; }, [&] { return form->txtLegend; }, "Belgique" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QAbstractItemView *popup = listOpen();
        QLineEdit *target = c.target();
        target->clear();
        QTest::mouseClick(target, Qt::LeftButton);

        EXPECT_FALSE(popup->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.focused(); }));
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        EXPECT_EQ(target->text(), c.typed);
        EXPECT_EQ(form->cboCategory[0]->currentText(), "Be");
        EXPECT_TRUE(form->isVisible()) << "the q of Belgique is typed, not taken for Exit";
    }
}
