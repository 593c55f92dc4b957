#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QFile>
#include <QSet>

void AlbumFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    GeneralModule::forgetCachedSettings();
}

void AlbumFixture::TearDown() { GeneralModule::CloseAlbum(); }

QString AlbumFixture::newAlbumFile(const QString &name) const
{
    const QString file = dir.filePath(name);
    QFile::remove(file);
    if (!QFile::copy(GeneralModule::albumTemplatePath(), file)) {
        ADD_FAILURE() << "cannot copy the album template " << GeneralModule::albumTemplatePath().toStdString();
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}

QString AlbumFixture::openNewAlbum(const QString &name)
{
    const QString file = newAlbumFile(name);
    if (!GeneralModule::OpenAlbum(file)) {
        ADD_FAILURE() << "cannot open " << file.toStdString();
    }
    return file;
}

namespace fixtures {

using namespace GeneralModule;

QVector<qint32> addChapters(const QStringList &names)
{
    QVector<qint32> ids;
    for (const QString &name : names) {
        rsChapter->AddNew();
        ids.append(rsChapter->Fields(QStringLiteral("Id")).toInt());
        rsChapter->Fields(QStringLiteral("Name")) = name;
        rsChapter->Update();
    }
    for (int i = 0; i < ids.size(); ++i) {
        rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(ids[i]));
        rsChapter->Edit();
        rsChapter->Fields(QStringLiteral("PreviousChapter")) = i > 0 ? ids[i - 1] : 0;
        rsChapter->Fields(QStringLiteral("NextChapter")) = i + 1 < ids.size() ? ids[i + 1] : 0;
        rsChapter->Update();
    }
    return ids;
}

void addPicture(const QString &file, const QStringList &values, const QString &legend)
{
    rsImage->AddNew();
    rsImage->Fields(QStringLiteral("File")) = file;
    rsImage->Fields(QStringLiteral("Legend")) = legend;
    for (int i = 0; i < 12; ++i) {
        rsImage->Fields(QStringLiteral("Car%1").arg(i)) = i < values.size() ? values[i] : QStringLiteral("-");
    }
    rsImage->Update();
}

QString writePicture(const QString &file, int width, int height, const char *format, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    if (!image.save(file, format)) {
        ADD_FAILURE() << "cannot write " << file.toStdString();
    }
    return file;
}

QStringList walkChapters()
{
    QStringList names;
    QSet<qint32> seen;
    rsChapter->FindFirst(QStringLiteral("[PreviousChapter]=0"));
    qint32 previous = 0;
    while (!rsChapter->NoMatch()) {
        const qint32 id = rsChapter->Fields(QStringLiteral("Id")).toInt();
        if (seen.contains(id)) {
            ADD_FAILURE() << "chapter chain loops at " << id;
            break;
        }
        seen.insert(id);
        EXPECT_EQ(rsChapter->Fields(QStringLiteral("PreviousChapter")).toInt(), previous) << "chapter " << id;
        names.append(rsChapter->Fields(QStringLiteral("Name")).toString());
        previous = id;
        const qint32 next = rsChapter->Fields(QStringLiteral("NextChapter")).toInt();
        if (next == 0) {
            break;
        }
        rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(next));
        EXPECT_FALSE(rsChapter->NoMatch()) << "chapter " << id << " points to missing " << next;
    }
    EXPECT_EQ(names.size(), rsChapter->RecordCount()) << "chapters outside the chain";
    return names;
}

QVector<qint32> walkParagraphs(qint32 chapterId)
{
    QVector<qint32> ids;
    rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(chapterId));
    if (rsChapter->NoMatch()) {
        ADD_FAILURE() << "no chapter " << chapterId;
        return ids;
    }
    qint32 next = rsChapter->Fields(QStringLiteral("FirstParagraph")).toInt();
    qint32 previous = 0;
    QSet<qint32> seen;
    while (next != 0) {
        rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(next));
        if (rsParagraph->NoMatch()) {
            ADD_FAILURE() << "paragraph " << previous << " points to missing " << next;
            break;
        }
        if (seen.contains(next)) {
            ADD_FAILURE() << "paragraph chain loops at " << next;
            break;
        }
        seen.insert(next);
        EXPECT_EQ(rsParagraph->Fields(QStringLiteral("PreviousParagraph")).toInt(), previous) << "paragraph " << next;
        EXPECT_EQ(rsParagraph->Fields(QStringLiteral("Chapter")).toInt(), chapterId) << "paragraph " << next;
        ids.append(next);
        previous = next;
        next = rsParagraph->Fields(QStringLiteral("NextParagraph")).toInt();
    }
    return ids;
}

} // namespace fixtures
