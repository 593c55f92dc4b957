#pragma once

#include "export/BookExport.h"
#include "store/AlbumAccess.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>

// An album told in three chapters, one of them empty, illustrated by real picture files:
//   "Sea & <Sky>": a paragraph whose filter selects the two sea pictures (a screen's worth) and whose text holds < &
//   quotes and
//                  the legend marker; a paragraph with a linked portrait picture and a linked broken file.
//   "Empty":       no paragraph.
//   "Home":        a paragraph with the marker of characteristic 0 and three linked pictures: the red one
//                  (also shown in the first chapter), one turned by its EXIF orientation, and a CD-ROM picture
//                  whose disc is not in the drive but whose cached copy is.
class ExportFixture : public AlbumFixture {
protected:
    void SetUp() override
    {
        using namespace GeneralModule;
        AlbumFixture::SetUp();
        albumFile = openNewAlbum(QStringLiteral("Holidays.alb"));
        QDir().mkpath(path(QStringLiteral("pictures")));
        red = picture(QStringLiteral("Red Sunset.jpg"), 400, 300, Qt::red, { QStringLiteral("Sea") },
            QStringLiteral("Sunset <red> & \"warm\""));
        tall = picture(
            QStringLiteral("tall.jpg"), 2000, 3000, Qt::blue, { QStringLiteral("Sea") }, QStringLiteral("Tall sea"));
        portrait = picture(
            QStringLiteral("portrait.jpg"), 200, 400, Qt::green, { QStringLiteral("Garden") }, QStringLiteral("Green"));
        broken = path(QStringLiteral("pictures/broken.jpg"));
        QFile file(broken);
        file.open(QIODevice::WriteOnly);
        file.write("no picture here");
        file.close();
        fixtures::addPicture(broken, { QStringLiteral("Garden") });
        turned = turnedPicture(path(QStringLiteral("pictures/turned.jpg")));
        fixtures::addPicture(turned, { QStringLiteral("Home") }, QStringLiteral("Turned"));
        cached = path(QStringLiteral("pictures/cached copy.jpg"));
        fixtures::writePicture(cached, 320, 240, "JPG", Qt::yellow);
        onDisc = QStringLiteral("/nonexistent-cdrom/disc.jpg");
        fixtures::addPicture(onDisc, { QStringLiteral("Attic") }, QStringLiteral("From the disc"));
        rsImage->FindFirst(QStringLiteral("[File]='/nonexistent-cdrom/disc.jpg'"));
        rsImage->Edit();
        rsImage->Fields(QStringLiteral("SourceFile")) = cached;
        rsImage->Update();

        chapters
            = fixtures::addChapters({ QStringLiteral("Sea & <Sky>"), QStringLiteral("Empty"), QStringLiteral("Home") });
        paragraphs = fixtures::addParagraphs(chapters[0],
            { QStringLiteral("At the <sea> & \"beach\": <[Picture Legend]>"), QStringLiteral("A garden") });
        paragraphs += fixtures::addParagraphs(chapters[2], { QStringLiteral("Home in <[0]>") });
        setFilter(paragraphs[0], QStringLiteral("Sea"));
        setFilter(paragraphs[1], QStringLiteral("Nothing"));
        setFilter(paragraphs[2], QStringLiteral("Nothing"));
        link(paragraphs[1], portrait);
        link(paragraphs[1], broken);
        link(paragraphs[2], red);
        link(paragraphs[2], turned);
        link(paragraphs[2], onDisc);
    }

    QString picture(
        const QString &name, int width, int height, QColor color, const QStringList &values, const QString &legend)
    {
        const QString file
            = fixtures::writePicture(path(QStringLiteral("pictures/") + name), width, height, "JPG", color);
        fixtures::addPicture(file, values, legend);
        return file;
    }

    // A 300 x 200 picture, red on the left and blue on the right, stored with the EXIF orientation "turn a
    // quarter clockwise": it shows 200 x 300, red at the top.
    static QString turnedPicture(const QString &file)
    {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QPainter(&image).fillRect(0, 0, 150, 200, Qt::red);
        image.save(file, "JPG", 95);
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        f.close();
        static const char exif[] = "\xFF\xE1\x00\x22"
                                   "Exif\x00\x00"
                                   "MM\x00\x2A\x00\x00\x00\x08"
                                   "\x00\x01"
                                   "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                                   "\x00\x00\x00\x00";
        bytes.insert(2, QByteArray(exif, sizeof exif - 1));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return file;
    }

    static void setFilter(qint32 paragraph, const QString &car0)
    {
        using namespace GeneralModule;
        rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(paragraph));
        rsParagraph->Edit();
        rsParagraph->Fields(QStringLiteral("Car0")) = car0;
        rsParagraph->Update();
    }

    static void link(qint32 paragraph, const QString &file)
    {
        using namespace GeneralModule;
        rsLinkedImages->AddNew();
        rsLinkedImages->Fields(QStringLiteral("ParagraphId")) = paragraph;
        rsLinkedImages->Fields(QStringLiteral("File")) = file;
        rsLinkedImages->Update();
    }

    // Runs an export to its end through the event loop.
    static void run(BookExport &book)
    {
        QSignalSpy finished(&book, &BookExport::finished);
        book.start();
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(60000));
        }
    }

    QString book(const QString &name = QStringLiteral("book"))
    {
        const QString folder = path(name);
        QDir().mkpath(folder);
        return folder;
    }

    static QString read(const QString &file)
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    QVector<qint32> allChapters() const { return chapters; }

    QString albumFile;
    QString red, tall, portrait, broken, turned, cached, onDisc;
    QVector<qint32> chapters;
    QVector<qint32> paragraphs;
};
