#pragma once

// An album opened with plain SQLite for a baseline, used as the program uses it: exclusive, WAL journal,
// synchronous=NORMAL, so that neither side pays for file locks per statement.
#include <QFile>
#include <QString>

#include <sqlite3.h>

struct RawAlbum {
    sqlite3 *db = nullptr;
    explicit RawAlbum(const QString &path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL",
                     nullptr, nullptr, nullptr);
    }
    ~RawAlbum() { sqlite3_close(db); }
    RawAlbum(const RawAlbum &) = delete;
    RawAlbum &operator=(const RawAlbum &) = delete;
    void exec(const QString &sql) const { sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
};
