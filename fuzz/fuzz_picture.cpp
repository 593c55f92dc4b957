// The picture decoding path on damaged files. Input: a byte that chooses the file's extension (often the
// wrong one for its content), a byte that chooses the size the picture is shown at, then the file's bytes.
// Decoding ends, says a file that is there is loaded or unreadable, never missing, and a loaded picture
// comes at the size it was asked for, within its natural size.
#include "FuzzSupport.h"

#include "catalogue/HeifCanvas.h"
#include "catalogue/HeifDecoder.h"
#include "catalogue/PictureDecoder.h"

#include <QFile>
#include <QHash>
#include <QImageReader>

#include <cmath>

namespace {

QSize shownSize(quint8 choice, QSize natural)
{
    // The program fits pictures into a screen at most.
    const QSize screen = natural.scaled(QSize(3840, 2160), Qt::KeepAspectRatio).boundedTo(natural);
    switch (choice % 5) {
    case 0:
        return screen;
    case 1:
        return screen / 3;
    case 2:
        return QSize(320, 200); // a thumbnail's box
    case 3:
        return QSize(1, 1);
    default:
        return QSize(0, 0); // no room
    }
}

// The decoders in Qt and the system's libraries are not instrumented, so libFuzzer would see every damaged
// file take the same path and keep none of them. What the decoding came to (the format the content is
// taken for, the outcome, the size class of the picture) counts as coverage instead, through libFuzzer's
// extra counters, which it clears before each input.
__attribute__((section("__libfuzzer_extra_counters"))) uint8_t outcomes[4096];

int sizeClass(int pixels)
{
    return pixels <= 0 ? 0 : 1 + qMin(14, int(std::log2(pixels)));
}

void noteOutcome(const QString &path, quint8 extension, const DecodedPicture &picture)
{
    const uint format = qHash(QImageReader::imageFormat(path)) % 16;
    const uint outcome = uint(picture.status) * 2 + (picture.image.isNull() ? 0 : 1);
    outcomes[(format * 16 + extension) * 6 + outcome] = 1;
    outcomes[1536 + (outcome * 16 + sizeClass(picture.naturalSize.width())) * 16
        + sizeClass(picture.naturalSize.height())]
        = 1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzing::startRun(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    const quint8 extension = data[0] % std::size(fuzzing::pictureExtensions);
    const quint8 shown = data[1];
    const QString path
        = fuzzing::scratchFolder() + QStringLiteral("/picture") + QLatin1String(fuzzing::pictureExtensions[extension]);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data + 2), qint64(size - 2)) != qint64(size - 2)) {
            fuzzing::fail("the picture file can be written", path);
        }
    }
    QSize target;
    // libheif runs in the HEIF helper, as in the program, where its own faults on a damaged file (libheif 1.15
    // stops on assertions) end the helper only; the program's own reading of the file's boxes runs here,
    // under the sanitizers.
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && isHeifFile(file)) {
            largestDerivedCanvas(file);
        }
    }
    bool earlyAtTheSizeAsked = true;
    // An early picture, when one comes, is given back at once or followed by the exact one (by the input).
    const DecodedPicture picture = decodePicture(
        path,
        [&](QSize natural) {
            target = shownSize(shown, natural).boundedTo(natural);
            return shownSize(shown, natural);
        },
        [&](const DecodedPicture &early) {
            earlyAtTheSizeAsked = early.status == PictureLoad::Loaded && !early.exact
                && (target.isEmpty() || early.image.size() == target);
            return (shown & 0x80) == 0;
        });
    if (!earlyAtTheSizeAsked) {
        fuzzing::fail("an early picture comes at the size asked for", path);
    }
    noteOutcome(path, extension, picture);
    if (picture.status == PictureLoad::Missing) {
        fuzzing::fail("a file that is there is never missing", path);
    }
    if (picture.status == PictureLoad::Loaded) {
        if (picture.naturalSize.isEmpty()) {
            fuzzing::fail("a loaded picture has a size", path);
        }
        if (!target.isEmpty() && picture.image.size() != target) {
            fuzzing::fail("a loaded picture comes at the size asked for",
                QStringLiteral("%1x%2 asked, %3x%4 decoded")
                    .arg(target.width())
                    .arg(target.height())
                    .arg(picture.image.width())
                    .arg(picture.image.height()));
        }
    }
    return 0;
}
