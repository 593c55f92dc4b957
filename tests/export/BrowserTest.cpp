/*
 * Exports the album, lets headless Chromium draw the home chapter's page at two window sizes, and
 * judges the screenshots by colour. look() sorts pixels into red and yellow for pictures, dark for
 * text and light for the page, and the test compares the totals and the yellow area with what a
 * sound layout gives. Where Chromium is not installed, the test is skipped.
 */
#include "ExportFixture.h"

#include "story/ChapterOperations.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The limits in these four tests leave room for the small colour shifts of JPEG compression and
// scaling.
bool isRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}
bool isYellow(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 60;
}
bool isDark(QRgb p)
{
    return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
}
bool isLight(QRgb p)
{
    return qRed(p) > 230 && qGreen(p) > 230 && qBlue(p) > 230;
}

struct Drawn {
    int red = 0;
    int light = 0; // the page
    QRect yellow; // the picture from the disc
    int pictureBottom = 0;
    int textBelow = 0; // dark pixels under the pictures: the paragraph's text
};

// Works in two passes, because text can only be told from dark spots in a picture once the lowest
// picture row is known.
Drawn look(const QImage &shot)
{
    Drawn d;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            d.red += isRed(p);
            d.light += isLight(p);
            if (isYellow(p)) {
                // Uniting a null rectangle with a pixel gives just that pixel, so the area needs
                // no special start.
                d.yellow |= QRect(x, y, 1, 1);
            }
            if (isRed(p) || isYellow(p)) {
                // Rows are read downwards, so the last assignment is the lowest row. Blue picture
                // parts below it do no harm, as isDark rejects strong blue.
                d.pictureBottom = y;
            }
        }
    }
    for (int y = d.pictureBottom + 1; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            d.textBelow += isDark(shot.pixel(x, y));
        }
    }
    return d;
}

} // namespace

// The book as a browser draws it: Debian's Chromium, headless, on a large screen and on a phone.
class BrowserTest : public ExportFixture { };

TEST_F(BrowserTest, PicturesAndTextAreDrawnOnLargeScreenAndPhone)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) {
        GTEST_SKIP() << "chromium is not installed: scripts/install-deps installs it";
    }
    QVector<qint32> order;
    for (const auto &c : ChapterOperations::chaptersInOrder()) {
        order.append(c.id);
    }
    const QString folder = book();
    BookExport exporting(QStringLiteral("Holidays"), order, folder);
    run(exporting);
    ASSERT_EQ(exporting.outcome(), BookExport::Outcome::Done);

    // Kept in the build folder, to be looked at.
    const QString shots = QStringLiteral(LUMIBOOK_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    struct Screen {
        const char *name;
        QSize size;
    };
    for (const Screen screen : { Screen { "large", QSize(1200, 900) }, Screen { "phone", QSize(390, 1500) } }) {
        const QString shot = shots + QStringLiteral("/export-%1.png").arg(QLatin1String(screen.name));
        // This folder outlives the run. An old screenshot left here would be judged as new if the
        // browser wrote none.
        QFile::remove(shot);
        QProcess browser;
        // The profile lies in the test's temporary folder, which keeps the run apart from the
        // user's own browser settings.
        browser.start(chromium,
            { QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                QStringLiteral("--hide-scrollbars"),
                QStringLiteral("--user-data-dir=") + path(QStringLiteral("profile")),
                QStringLiteral("--screenshot=") + shot,
                QStringLiteral("--window-size=%1,%2").arg(screen.size.width()).arg(screen.size.height()),
                QUrl::fromLocalFile(folder + QStringLiteral("/003-home.html")).toString() });
        ASSERT_TRUE(browser.waitForFinished(120000)) << screen.name;
        const QImage image(shot);
        ASSERT_FALSE(image.isNull()) << screen.name << ": no screenshot; "
                                     << browser.readAllStandardError().toStdString();
        EXPECT_EQ(image.size(), screen.size);
        const Drawn d = look(image);
        // The pictures drawn whole, in their proportions (the disc's is 4:3), the text under them, on a light page.
        EXPECT_GT(d.red, 200 * 100) << screen.name;
        // Must stop the test here: an empty area has height 0, and the next line divides by it.
        ASSERT_FALSE(d.yellow.isEmpty()) << screen.name;
        // The tolerance forgives a blurred edge but not stretching: 320 by 250 gives 1.28 and
        // fails.
        EXPECT_NEAR(double(d.yellow.width()) / d.yellow.height(), 4.0 / 3.0, 0.05) << screen.name;
        EXPECT_LE(d.yellow.right(), screen.size.width()) << screen.name;
        EXPECT_GT(d.textBelow, 150) << screen.name;
        // At least a quarter of the shot must be light, which is 270000 pixels on the large
        // screen.
        EXPECT_GT(d.light, image.width() * image.height() / 4) << screen.name;
    }
}
