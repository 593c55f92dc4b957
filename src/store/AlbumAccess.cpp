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

#include <cmath>
#include <optional>

namespace GeneralModule {

namespace {

template <typename T>
struct CachedSetting {
    std::optional<T> value;
};

CachedSetting<qint16> bufferSize;
CachedSetting<QString> cdromDrive;
CachedSetting<QString> bufferFolder;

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

bool StartProgram(const QString &albumToHandOver)
{
    Randomize();
    if (!SingleInstance::ofProgram().isFirst()) {
        // The running instance shows itself; an album asked for goes to it, which asks what to do with it.
        if (SingleInstance::handOver(albumToHandOver) && !albumToHandOver.isEmpty()) {
            return false;
        }
        dialogs().message(QStringLiteral("You have already Lumibook running on your system"), Dialogs::Buttons::Ok,
                          Dialogs::Icon::Critical);
        return false;
    }
    QDir::setCurrent(picturesFolder()); // the folder lists open where pictures are
    return true;
}

bool OpenAlbum(const QString &path)
{
    // One album at a time; its record sets must go before their database does.
    CloseAlbum();
    QString password;
    for (;;) {
        try {
            dbAlbum = Database::Open(path, password);
            break;
        } catch (const EngineError &e) {
            if (e.Number() == EngineErrorNumber::WrongPassword) {
                const auto answer = dialogs().input(QStringLiteral("Please give the password for ") + path, QString(), true);
                if (!answer || answer->isEmpty()) {
                    return false;
                }
                password = *answer;
                continue;
            }
            if (e.Number() == EngineErrorNumber::FileNotFound) {
                dialogs().message(e.Description());
            } else {
                dialogs().message(e.userMessage());
            }
            return false;
        }
    }
    if (dbAlbum->CipherUpgraded()) {
        dialogs().message(QCoreApplication::translate("GeneralModule",
                                                      "The password of %1 now protects it in a stronger form. Versions of "
                                                      "Lumibook older than this one can no longer open it.")
                              .arg(path));
    }
    try {
        rsParams = dbAlbum->OpenRecordset(QStringLiteral("Params"));
        rsParagraph = dbAlbum->OpenRecordset(QStringLiteral("Paragraph"));
        rsImage = dbAlbum->OpenRecordset(QStringLiteral("Image"));
        rsChapter = dbAlbum->OpenRecordset(QStringLiteral("Chapter"));
        rsLinkedImages = dbAlbum->OpenRecordset(QStringLiteral("LinkedImages"));
        SetLastAlbum(path);
    } catch (const EngineError &) {
        CloseAlbum();
        return false;
    }
    return true;
}

void CloseAlbum()
{
    for (auto *rs : {&rsParams, &rsParagraph, &rsImage, &rsChapter, &rsLinkedImages}) {
        rs->reset();
    }
    dbAlbum.reset();
}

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
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(content) != content.size() || !copy.flush()) {
        copy.close();
        QFile::remove(temporary);
        return false;
    }
    copy.close();
    return FileReplacement::replace(temporary, file);
}

bool albumIsOpen() { return dbAlbum && dbAlbum->isOpen(); }

QString GetParam(const QString &name)
{
    rsParams->FindFirst(paramCriteria(name));
    if (rsParams->NoMatch()) {
        return {};
    }
    return rsParams->Fields(QStringLiteral("Value")).toString();
}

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
    return qint16(qBound(-32768.0, rounded, 32767.0));
}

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

qint16 GetTimerDelay() { return numberFromText(GetParam(QStringLiteral("TimerDelay"))); }

void SetTimerDelay(qint16 delay) { SetParam(QStringLiteral("TimerDelay"), QString::number(delay)); }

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

void forgetCachedSettings()
{
    bufferSize.value.reset();
    cdromDrive.value.reset();
    bufferFolder.value.reset();
}

} // namespace GeneralModule
