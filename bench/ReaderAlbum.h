#pragma once

// An album of one chapter for the reader's benchmarks, written with plain SQLite, and the reader opened on
// it as the main window opens it.
#include "platform/ProgramFolder.h"
#include "reader/frmVistamo.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"

#include "Photograph.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <sqlite3.h>

// An album of these pictures, and one chapter of one paragraph that shows them all; in one transaction.
inline void writeReaderAlbum(const QString &album, const QStringList &pictures)
{
    QFile::copy(GeneralModule::albumTemplatePath(), album);
    QFile::setPermissions(album, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(album).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Image (File) VALUES (?)", -1, &insert, nullptr);
    for (const QString &file : pictures) {
        const QByteArray utf8 = file.toUtf8();
        sqlite3_bind_text(insert, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db,
        "INSERT INTO Paragraph (Chapter, Text) VALUES (1, 'Everything');"
        "INSERT INTO Chapter (Id, Name, FirstParagraph) VALUES (1, 'All', last_insert_rowid());"
        "COMMIT",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// `count` pictures in `folder`, the first `files` of them links to `photograph` (the others have no file).
inline void buildReaderAlbum(const QString &album, const QString &photograph, const QString &folder, int count, int files)
{
    QDir().mkpath(folder);
    QStringList pictures;
    pictures.reserve(count);
    for (int n = 0; n < count; ++n) {
        pictures.append(folder + QStringLiteral("/IMG_%1.JPG").arg(n, 6, 10, QLatin1Char('0')));
        if (n < files) {
            QFile::link(photograph, pictures.last());
        }
    }
    writeReaderAlbum(album, pictures);
}

// An album of `count` picture rows, of which `distinct` pairs, spread over the table, name distinct camera-like
// photographs of 3 megapixels: one row of each pair names the photograph in `folder` and has characteristic
// 0 "Shown", which each of the chapter's `paragraphs` paragraphs (chained in order) selects; the other names
// it through a link of its own in `folder`-browse and has every characteristic undefined. The other rows,
// undefined too, name files of a folder that is not there: no paragraph selects them, and browsing keeps to
// `folder`-browse. Each picture drawn is then a file of its own.
inline void buildDistinctReaderAlbum(const QString &album, const QString &folder, int count, int distinct, int paragraphs)
{
    QDir().mkpath(folder);
    QDir().mkpath(folder + QStringLiteral("-browse"));
    QStringList photographs;
    QStringList links;
    for (int k = 0; k < distinct; ++k) {
        const QString name = QStringLiteral("/P%1.jpg").arg(k, 4, 10, QLatin1Char('0'));
        photographs.append(folder + name);
        links.append(folder + QStringLiteral("-browse") + name);
        QFile::link(photographs.last(), links.last());
    }
    QThreadPool writers; // a few at a time: each holds its picture's pixels
    writers.setMaxThreadCount(qMin(6, QThread::idealThreadCount()));
    QtConcurrent::blockingMap(&writers, photographs, [&](const QString &file) {
        writeCameraPicture(file, QSize(2000, 1500), quint32(photographs.indexOf(file)), false);
    });
    QFile::copy(GeneralModule::albumTemplatePath(), album);
    QFile::setPermissions(album, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(album).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Image (File, Car0) VALUES (?, ?)", -1, &insert, nullptr);
    const int stride = qMax(2, count / qMax(1, distinct));
    for (int n = 0; n < count; ++n) {
        const int k = n / stride;
        const int inStride = n % stride;
        const bool photograph = k < distinct && inStride < 2;
        const QByteArray file = (!photograph ? folder + QStringLiteral("-elsewhere/IMG_%1.JPG").arg(n, 7, 10, QLatin1Char('0'))
                                    : inStride == 0 ? photographs[k]
                                                    : links[k])
                                    .toUtf8();
        sqlite3_bind_text(insert, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, photograph && inStride == 0 ? "Shown" : "-", -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    for (int p = 1; p <= paragraphs; ++p) {
        const QByteArray sql = QStringLiteral("INSERT INTO Paragraph (Id, Chapter, Text, Car0, PreviousParagraph, "
                                              "NextParagraph) VALUES (%1, 1, 'Paragraph %1', 'Shown', %2, %3)")
                                   .arg(p)
                                   .arg(p - 1)
                                   .arg(p < paragraphs ? p + 1 : 0)
                                   .toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "INSERT INTO Chapter (Id, Name, FirstParagraph) VALUES (1, 'All', 1); COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// "Read Chapter" on the album's one chapter: the reader shown by the main window, until it has shown the
// chapter's paragraph.
inline frmVistamo &readChapter(const QSize &size)
{
    using namespace GeneralModule;
    static QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("frmOpenChapter"));
    reader.CallingForm = &mainWindow;
    reader.CurrentChapter = 1;
    reader.CurrentParagraph = 0;
    sharedWindowState = -1;
    frmVistamo &form = readerForm();
    form.hide();
    form.resize(size);
    form.DisplayedParagraph = 0;
    form.show();
    while (form.DisplayedParagraph == 0) {
        QCoreApplication::processEvents();
    }
    return form;
}
