// Whole album files as they come from someone else: any bytes either open as an album or are refused with a
// message, never a fault; an album that opens lists its chapters and selects a paragraph's pictures.
#include "FuzzSupport.h"

#include "platform/ScriptedDialogs.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/EngineError.h"
#include "story/ChapterOperations.h"

#include <QFile>

using namespace GeneralModule;

namespace {

QString album;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzing::startRun(argc, argv);
    CloseAlbum();
    album = fuzzing::scratchFolder() + QStringLiteral("/received.alb");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (const char *beside : { "", "-wal", "-shm", "-journal" }) {
        QFile::remove(album + QLatin1String(beside));
    }
    QFile file(album);
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        fuzzing::fail("the input can be written", album);
    }
    file.close();
    // A refusal is told in one message; a password prompt is cancelled.
    ScriptedDialogs answers;
    answers.expectMessage(QString());
    if (!OpenAlbum(album)) {
        if (albumIsOpen()) {
            fuzzing::fail("a refused album leaves no album open", album);
        }
        return 0;
    }
    try {
        ChapterOperations::chapterNamesInOrder();
        rsParagraph->MoveFirst();
        if (!rsParagraph->Eof()) {
            SilentProgress progress;
            pictureSelection().SelectParagraphPictures(*rsParagraph, progress, 200);
        }
    } catch (const EngineError &) {
        // A damaged album may fail a read; the engine reports it.
    }
    CloseAlbum();
    return 0;
}
