#include "reader/BadFileRecovery.h"

#include "cache/PictureCache.h"
#include "catalogue/BadFileGuard.h"
#include "catalogue/PictureDecoder.h"
#include "catalogue/PictureIndex.h"
#include "platform/Dialogs.h"
#include "store/AlbumAccess.h"

#include <QFile>

namespace BadFileRecovery {

using namespace GeneralModule;

namespace {

const QString badFile = QStringLiteral("BadFile");
const QChar separator = u'\n';

// A suspect decoded again, as large as a screen shows it, from where it was read (its cached copy, if any).
bool failsAlone(const QString &file)
{
    const BadFileGuard guard(file);
    const DecodedPicture decoded = decodePicture(
        GetBufferedFile(file), [](QSize natural) { return natural.boundedTo(QSize(2560, 1600)); });
    return decoded.status == PictureLoad::Unreadable;
}

void askAbout(const QString &file)
{
    const auto answer = dialogs().message(file + QStringLiteral(" is a corrupted file. Delete this picture ?"),
        Dialogs::Buttons::YesNo, Dialogs::Icon::Question);
    if (answer == Dialogs::Answer::Yes) {
        QFile::remove(file); // an error leaves the file; the picture leaves the album all the same
    }
    removePictureRow(file);
}

} // namespace

QStringList suspects()
{
    return GetParam(badFile).split(separator, Qt::SkipEmptyParts);
}

void recordSuspects(const QStringList &files)
{
    SetParam(badFile, files.join(separator));
}

void recoverBadFile()
{
    const QStringList files = suspects();
    if (files.isEmpty()) {
        return;
    }
    if (files.size() == 1) {
        askAbout(files.first());
    } else {
        SetParam(badFile, QString());
        for (const QString &file : files) {
            if (failsAlone(file)) {
                askAbout(file);
            }
        }
    }
    SetParam(badFile, QString());
}

} // namespace BadFileRecovery
