#pragma once

#include "store/Database.h"
#include "store/Recordset.h"

#include <QString>

#include <memory>

// The one open album of a run and its settings.
namespace GeneralModule {

inline std::unique_ptr<Database> dbAlbum;
inline std::unique_ptr<Recordset> rsParams;
inline std::unique_ptr<Recordset> rsParagraph;
inline std::unique_ptr<Recordset> rsImage;
inline std::unique_ptr<Recordset> rsChapter;
inline std::unique_ptr<Recordset> rsLinkedImages;

// Start-up: seeds the random generator, refuses a second instance (false: the program must end), makes
// the program's folder the current folder. A second instance hands `albumToHandOver`, when given, to the
// running one and ends without a message.
bool StartProgram(const QString &albumToHandOver = {});

// Opens the album, asking for its password while it does not fit, in place of the album open now. Reports
// its own failures, in words; the album open before stays open when the new one does not open.
bool OpenAlbum(const QString &path);
// True when `path` is the album open now, under any name.
bool isOpenAlbum(const QString &path);
void CloseAlbum();
// Makes `file` an empty album copied from the template; a file already there is replaced only once the
// new album is whole, and its mode is kept. False when the album cannot be written.
bool CreateAlbumFile(const QString &file);
bool albumIsOpen();

QString GetParam(const QString &name);
void SetParam(const QString &name, const QString &value);
// Removes the setting's row; nothing when there is none.
void RemoveParam(const QString &name);
// The number at the start of a text, rounded to 16 bits; 0 when the text starts with none.
qint16 numberFromText(const QString &text);

QString GetLastFileSelection();
void SetLastFileSelection(const QString &selection);
qint16 GetBufferSize();
void SetBufferSize(qint16 size);
QString GetCDROMDrive();
void SetCDROMDrive(const QString &drive);
QString GetBufferFolder();
void SetBufferFolder(const QString &folder);
qint16 GetTimerDelay();
void SetTimerDelay(qint16 delay);
QString GetCarLabel(int n);
void SetCarLabel(int n, const QString &label);
QString GetCaractLabel(int n);
void SetCaractLabel(int n, const QString &label);

QString GetLastAlbum();
void SetLastAlbum(const QString &path);

// Forgets the in-memory copies of the cached settings, as at program start (tests).
void forgetCachedSettings();

} // namespace GeneralModule
