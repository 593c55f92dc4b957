#pragma once

#include "platform/Volumes.h"
#include "store/AlbumAccess.h"

#include <QHash>
#include <QImage>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// Declares folders the mounted volumes, one of them the CD-ROM, while it lives.
class TestVolumes : public Volumes {
public:
    explicit TestVolumes(QStringList roots, QString optical = {}) : roots_(std::move(roots)), optical_(std::move(optical))
    {
        previous_ = GeneralModule::setVolumes(this);
    }
    ~TestVolumes() override { GeneralModule::setVolumes(previous_); }
    TestVolumes(const TestVolumes &) = delete;
    TestVolumes &operator=(const TestVolumes &) = delete;
    QStringList roots() const override { return roots_; }
    QString opticalRoot() const override { return optical_; }

private:
    QStringList roots_;
    QString optical_;
    const Volumes *previous_ = nullptr;
};

// A fresh album copied from the template into its own temporary folder.
class AlbumFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the template to `name` in the temporary folder and returns its path.
    QString newAlbumFile(const QString &name = QStringLiteral("test.alb")) const;
    // Creates a new album file and opens it as the album of the run.
    QString openNewAlbum(const QString &name = QStringLiteral("test.alb"));
    QString path(const QString &relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
};

namespace fixtures {

// Adds chapters linked in the given order and returns their Ids.
QVector<qint32> addChapters(const QStringList &names);
// Appends paragraphs with these texts to the end of the chapter's chain and returns their Ids.
QVector<qint32> addParagraphs(qint32 chapterId, const QStringList &texts);
// The File of every picture row, in table order.
QStringList albumFiles();
// Adds a picture row with the given characteristic values ("-" for the rest).
void addPicture(const QString &file, const QStringList &values = {}, const QString &legend = {});
// Adds a paragraph with the given filter values ("*" for the rest) and file selection, and leaves
// rsParagraph on it. Returns its Id.
qint32 addParagraph(const QMap<int, QString> &filters, const QString &fileSelection = {});
// The pictures that a new paragraph with these filters and file selection selects, in the selection's order.
QStringList selectedBy(const QMap<int, QString> &filters, const QString &fileSelection = {});
// Writes a real picture file of the given size and format ("JPG", "PNG", "BMP", "GIF").
QString writePicture(const QString &file, int width = 40, int height = 30, const char *format = "JPG",
                     QColor color = Qt::darkCyan);

// Every chain of the album as a reader walks it: the chapters from the one with no previous chapter, and each
// chapter's paragraphs from its FirstParagraph, both in reading order.
struct Chains {
    QVector<qint32> chapters;
    QStringList chapterNames;
    QHash<qint32, QVector<qint32>> paragraphs;  // by chapter
};
// Walks every chain forwards along the next links and back from its last row along the previous links, and
// adds a gtest failure where the two walks differ, where a link names no row or loops, where a paragraph's
// Chapter is not the chapter it is listed under, and for each chapter or paragraph row that no walk reaches.
Chains checkChains();
// The chapter names in reading order, checked as above.
QStringList walkChapters();
// One chapter's paragraph Ids in reading order, checked as above.
QVector<qint32> walkParagraphs(qint32 chapterId);

} // namespace fixtures
