#pragma once

// An album of one chapter for the reader's benchmarks, written with plain SQLite, and the reader opened on
// it as the main window opens it.
#include "platform/ProgramFolder.h"
#include "reader/frmVistamo.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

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
