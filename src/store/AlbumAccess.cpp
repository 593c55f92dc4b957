/*
 * Keeps one album open at a time in shared globals: the database and five recordsets over its
 * tables. OpenAlbum builds the new set in local variables and moves it into the globals once the
 * whole set has opened. The settings functions go through GetParam and SetParam, which search
 * rsParams by name, so they need an open album. Three settings are also kept in memory after their
 * first read. The path of the last album lives in the user settings instead, so it can be read
 * before an album is open.
 */
#include "store/AlbumAccess.h"

#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Random.h"
#include "platform/SingleInstance.h"
#include "platform/UserSettings.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"
#include "store/FileReplacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace GeneralModule {

namespace {

// The optional tells "not read yet" from a value that was read and turned out to be 0 or empty, so
// a setting without a row is looked up just once too.
template <typename T>
struct CachedSetting {
    std::optional<T> value;
};

CachedSetting<qint16> bufferSize;
CachedSetting<QString> cdromDrive;
CachedSetting<QString> bufferFolder;

// Calls `read` on the first use only and returns a copy of the stored value afterwards. A `read`
// that throws stores nothing, so the next call tries again.
template <typename T, typename Read>
T cached(CachedSetting<T> &setting, Read read)
{
    if (!setting.value) {
        setting.value = read();
    }
    return *setting.value;
}

QString paramCriteria(const QString &name) { return QStringLiteral("[Param] = '") + name + u'\''; }

} // namespace

// Must run before an album is opened, since its answer decides whether this process goes on.
// handOver is called even without an album, so the running instance is still told of the start;
// the message is skipped only when there was an album and it was delivered.
bool StartProgram(const QString &albumToHandOver)
{
    Randomize();
    if (!SingleInstance::ofProgram().isFirst()) {
        // The running instance shows itself; an album asked for goes to it, which asks what to do with it.
        if (SingleInstance::handOver(albumToHandOver) && !albumToHandOver.isEmpty()) {
            return false;
        }
        dialogs().message(QCoreApplication::translate("GeneralModule", "You have already Lumibook running on your system"), Dialogs::Buttons::Ok,
                          Dialogs::Icon::Critical);
        return false;
    }
    QDir::setCurrent(picturesFolder()); // the folder lists open where pictures are
    return true;
}

namespace {

// What stops the album from opening, in the user's words where the number alone would say little.
QString openFailure(const EngineError &e, const QString &path)
{
    // The engine's number alone can cover several causes, so the file itself is examined to choose
    // the message. The path is the one the user gave.
    const QFileInfo file(path);
    switch (e.Number()) {
    case EngineErrorNumber::FileNotFound:
        return file.isDir() ? QCoreApplication::translate("GeneralModule", "%1 is a folder, not a Lumibook album.").arg(path) : e.Description();
    case EngineErrorNumber::UnrecognizedFormat:
        return Database::isCutShort(path)
            ? QCoreApplication::translate("GeneralModule", "%1 is damaged: the file ends before its contents do, as a copy or a download that "
                             "was cut short.")
                  .arg(path)
            : QCoreApplication::translate("GeneralModule", "%1 is not a Lumibook album.").arg(path);
    case EngineErrorNumber::FileInUse:
        return QCoreApplication::translate("GeneralModule", "%1 is open in another program.").arg(path);
    case EngineErrorNumber::UnsafeSchema:
        return QCoreApplication::translate("GeneralModule", "%1 holds triggers or views that no album has: it is not opened, so that nothing "
                              "hidden in it runs.")
            .arg(path);
    // The folder is tested before the file: a writable album in a read-only folder gets the folder
    // message, and the engine's own text is left for failures where both are writable.
    default:
        // The album's journal lies beside it, so writing it needs its folder too.
        if (!QFileInfo(file.absolutePath()).isWritable()) {
            return QCoreApplication::translate("GeneralModule", "%1 is in a folder you cannot write to.").arg(path);
        }
        if (!file.isWritable()) {
            return QCoreApplication::translate("GeneralModule", "%1 is a file you cannot write to.").arg(path);
        }
        return e.userMessage();
    }
}

// The database of the album, asking for its password while it does not fit; null when it does not open
// (the reason was shown, unless the user gave up the password).
std::unique_ptr<Database> openDatabase(const QString &path)
{
    // The first attempt is made with no password, so the question appears only after the engine
    // has answered WrongPassword. Each wrong answer leads round the loop to another question.
    QString password;
    for (;;) {
        try {
            return Database::Open(path, password);
        } catch (const EngineError &e) {
            if (e.Number() != EngineErrorNumber::WrongPassword) {
                dialogs().message(openFailure(e, path));
                return nullptr;
            }
            const auto answer = dialogs().input(QCoreApplication::translate("GeneralModule", "Please give the password for ") + path, QString(), true);
            // An empty answer counts as giving up, just like a cancelled dialog, and ends the loop
            // without a further message.
            if (!answer || answer->isEmpty()) {
                return nullptr;
            }
            password = *answer;
        }
    }
}

} // namespace

bool isOpenAlbum(const QString &path)
{
    if (!albumIsOpen()) {
        return false;
    }
    // Canonical paths resolve symbolic links and relative parts, so two names of one file compare
    // equal. The canonical path of a missing file is empty; without the isEmpty test, two missing
    // files would pass for the same album.
    const QString open = QFileInfo(dbAlbum->Path()).canonicalFilePath();
    return !open.isEmpty() && open == QFileInfo(path).canonicalFilePath();
}

bool OpenAlbum(const QString &path)
{
    // One album at a time, but the album open now stays open until the new one has opened. The same file
    // is closed first: its lock would refuse the second opening.
    if (isOpenAlbum(path)) {
        CloseAlbum();
    }
    std::unique_ptr<Database> album = openDatabase(path);
    if (!album) {
        return false;
    }
    if (album->CipherUpgraded()) {
        dialogs().message(QCoreApplication::translate("GeneralModule",
                                                      "The password of %1 now protects it in a stronger form. Versions of "
                                                      "Lumibook older than this one can no longer open it.")
                              .arg(path));
    }
    std::unique_ptr<Recordset> tables[5]; // declared after their database, so they go before it
    try {
        // The order here must match the moves into the globals below: index 0 becomes rsParams,
        // index 4 rsLinkedImages. A table added here needs the array size and the loop bound
        // raised as well.
        const QString names[] = {QStringLiteral("Params"), QStringLiteral("Paragraph"), QStringLiteral("Image"),
                                 QStringLiteral("Chapter"), QStringLiteral("LinkedImages")};
        for (int i = 0; i < 5; ++i) {
            tables[i] = album->OpenRecordset(names[i]);
        }
    } catch (const EngineError &) {
        // The globals have not been touched yet; the recordsets opened so far and the new database
        // are released as the locals go out of scope.
        return false;
    }
    // The old recordsets must go before their database. Assigning dbAlbum first would destroy the
    // old database while rsParams and the others still referred to it.
    CloseAlbum();
    dbAlbum = std::move(album);
    rsParams = std::move(tables[0]);
    rsParagraph = std::move(tables[1]);
    rsImage = std::move(tables[2]);
    rsChapter = std::move(tables[3]);
    rsLinkedImages = std::move(tables[4]);
    // Reached only after a complete opening, so a failed attempt never replaces the remembered
    // album.
    SetLastAlbum(path);
    return true;
}

// Recordsets are released before the database they read from. All six pointers are null
// afterwards, and a second call does nothing.
void CloseAlbum()
{
    for (auto *rs : {&rsParams, &rsParagraph, &rsImage, &rsChapter, &rsLinkedImages}) {
        rs->reset();
    }
    dbAlbum.reset();
}

// The template is copied to a temporary file in the same folder, which then takes the place of
// `file`. Until that last step a failure leaves an existing `file` as it was.
bool CreateAlbumFile(const QString &file)
{
    QFile source(albumTemplatePath());
    if (!source.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QString temporary = FileReplacement::temporaryBeside(file);
    if (!FileReplacement::createLike(temporary, file)) {
        return false;
    }
    QFile copy(temporary);
    const QByteArray content = source.readAll();
    // write may only fill QFile's buffer, so a full disk can first show up in flush. Testing both
    // keeps a truncated copy from replacing the album.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(content) != content.size() || !copy.flush()) {
        copy.close();
        QFile::remove(temporary);
        return false;
    }
    // Closed before the replacement, so that no handle is still open on the temporary file when it
    // takes its new name.
    copy.close();
    return FileReplacement::replace(temporary, file);
}

bool albumIsOpen() { return dbAlbum && dbAlbum->isOpen(); }

// A missing row gives a null string, which callers testing isEmpty treat like an empty value. The
// search moves the current row of the shared rsParams, so no caller may count on its position
// afterwards.
QString GetParam(const QString &name)
{
    rsParams->FindFirst(paramCriteria(name));
    if (rsParams->NoMatch()) {
        return {};
    }
    return rsParams->Fields(QStringLiteral("Value")).toString();
}

// Updates the row when there is one and adds it otherwise, so a name is not entered twice. Param
// is written only for a new row; nothing is stored until Update.
void SetParam(const QString &name, const QString &value)
{
    rsParams->FindFirst(paramCriteria(name));
    if (rsParams->NoMatch()) {
        rsParams->AddNew();
        rsParams->Fields(QStringLiteral("Param")) = name;
    } else {
        rsParams->Edit();
    }
    rsParams->Fields(QStringLiteral("Value")) = value;
    rsParams->Update();
}

void RemoveParam(const QString &name)
{
    rsParams->FindFirst(paramCriteria(name));
    if (!rsParams->NoMatch()) {
        rsParams->Delete();
    }
}

// Scans the longest numeric prefix and converts just that part: "  12.5 cm" yields 12.5, which
// rounds to 12, while "13.5" gives 14. A lone sign or point fails the conversion and gives 0.
qint16 numberFromText(const QString &text)
{
    // The leading number: blanks, a sign, digits, a decimal part.
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        ++i;
    }
    while (i < text.size() && text[i].isDigit()) {
        ++i;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit()) {
            ++i;
        }
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    if (!ok) {
        return 0;
    }
    const double rounded = std::nearbyint(value);  // halves to even
    // Clamped while still a double, because converting an out-of-range double to qint16 is
    // undefined: "40000" becomes 32767.
    return qint16(qBound(-32768.0, rounded, 32767.0));
}

// An album with no stored selection starts at the pictures folder with a pattern for its files.
QString GetLastFileSelection()
{
    const QString selection = GetParam(QStringLiteral("LastFileSelection"));
    return selection.isEmpty() ? picturesFolder() + QStringLiteral("/*.*") : selection;
}

void SetLastFileSelection(const QString &selection) { SetParam(QStringLiteral("LastFileSelection"), selection); }

qint16 GetBufferSize()
{
    return cached(bufferSize, [] { return numberFromText(GetParam(QStringLiteral("BufferSize"))); });
}

// The album is written first and the copy in memory second; if the write throws, GetBufferSize
// keeps returning the earlier value. The other two cached setters follow the same order.
void SetBufferSize(qint16 size)
{
    SetParam(QStringLiteral("BufferSize"), QString::number(size));
    bufferSize.value = size;
}

QString GetCDROMDrive()
{
    return cached(cdromDrive, [] { return GetParam(QStringLiteral("CDROM")); });
}

void SetCDROMDrive(const QString &drive)
{
    SetParam(QStringLiteral("CDROM"), drive);
    cdromDrive.value = drive;
}

QString GetBufferFolder()
{
    return cached(bufferFolder, [] { return GetParam(QStringLiteral("Buffer")); });
}

void SetBufferFolder(const QString &folder)
{
    SetParam(QStringLiteral("Buffer"), folder);
    bufferFolder.value = folder;
}

// Not cached: each call reads the row again, and a missing or non-numeric value gives 0.
qint16 GetTimerDelay() { return numberFromText(GetParam(QStringLiteral("TimerDelay"))); }

void SetTimerDelay(qint16 delay) { SetParam(QStringLiteral("TimerDelay"), QString::number(delay)); }

// Labels are numbered rows, so n = 3 reads "Car3". The setter must build the name in the same way,
// as must the Caract pair.
QString GetCarLabel(int n) { return GetParam(QStringLiteral("Car") + QString::number(n)); }

void SetCarLabel(int n, const QString &label) { SetParam(QStringLiteral("Car") + QString::number(n), label); }

QString GetCaractLabel(int n) { return GetParam(QStringLiteral("Caract") + QString::number(n)); }

void SetCaractLabel(int n, const QString &label) { SetParam(QStringLiteral("Caract") + QString::number(n), label); }

QString GetLastAlbum() { return GetUserSetting(QStringLiteral("User"), QStringLiteral("LastDBOpened")); }

void SetLastAlbum(const QString &path)
{
    // Opening the album of the last run again leaves the settings file as it is.
    if (GetLastAlbum() != path) {
        SaveUserSetting(QStringLiteral("User"), QStringLiteral("LastDBOpened"), path);
    }
}

// After this the next getter call reads the album again. A newly added cached setting has to be
// reset here too.
void forgetCachedSettings()
{
    bufferSize.value.reset();
    cdromDrive.value.reset();
    bufferFolder.value.reset();
}

} // namespace GeneralModule
