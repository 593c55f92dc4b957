#include "reader/BadFileRecovery.h"

#include "cache/PictureCache.h"
#include "catalogue/PictureDecoder.h"
#include "catalogue/PictureIndex.h"
#include "platform/Dialogs.h"
#include "store/AlbumAccess.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace BadFileRecovery {

using namespace GeneralModule;

namespace {

const QString badFile = QStringLiteral("BadFile");
const QChar separator = u'\n';

// Follows a suspect while the recovery decodes it again alone: should that stop the program too, the next
// activation knows the culprit without decoding it a third time.
const QString decodedAgain = QStringLiteral("(decoded again alone)");

// A suspect decoded again, as large as a screen shows it, from where it was read (its cached copy, if any).
bool failsAlone(const QString &file)
{
    const QString path = GetBufferedFile(file);
    if (!QFileInfo::exists(path)) {
        return false; // nothing to decode, nothing to write
    }
    recordDecodedAgain(file);
    const DecodedPicture decoded
        = decodePicture(path, [](QSize natural) { return natural.boundedTo(QSize(2560, 1600)); });
    recordSuspects({});
    return decoded.status == PictureLoad::Unreadable;
}

void askAbout(const QString &file)
{
    const auto answer = dialogs().message(
        QCoreApplication::translate("BadFileRecovery", "%1 is a corrupted file. Delete this picture ?").arg(file),
        Dialogs::Buttons::YesNo, Dialogs::Icon::Question, Dialogs::Answer::No);
    if (answer == Dialogs::Answer::Yes) {
        trashPictureFile(file); // a file that stays still leaves the album
    }
    removePictureRow(file);
}

} // namespace

QStringList suspects()
{
    QStringList files = GetParam(badFile).split(separator, Qt::SkipEmptyParts);
    files.removeAll(decodedAgain);
    return files;
}

void recordSuspects(const QStringList &files)
{
    SetParam(badFile, files.join(separator));
}

void recordDecodedAgain(const QString &file)
{
    recordSuspects({ file, decodedAgain });
}

void recoverBadFile()
{
    const QStringList lines = GetParam(badFile).split(separator, Qt::SkipEmptyParts);
    if (lines.size() == 2 && lines.last() == decodedAgain) {
        askAbout(lines.first());
    } else {
        // A picture that decodes now was only under way when the program stopped: it stays.
        for (const QString &file : lines) {
            if (file != decodedAgain && failsAlone(file)) {
                askAbout(file);
            }
        }
    }
    if (!lines.isEmpty()) {
        SetParam(badFile, QString());
    }
}

} // namespace BadFileRecovery
