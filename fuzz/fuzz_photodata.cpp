// Our reader of the photographs' own data on damaged files. Input: a byte that chooses what the rest is, then
// the bytes: a whole picture file (JPEG, PNG, WebP, HEIF, TIFF or any other), an EXIF block in its TIFF
// layout (given to the reader in a JPEG's APP1 segment, and to the orientation reading), or an XMP packet.
// Reading ends, never leaves the data it was given, and what it gives is a photograph's: a position on the
// globe, names that are not empty, keys of the XMP namespaces it reads.
#include "FuzzSupport.h"

#include "catalogue/ExifOrientation.h"
#include "photodata/EmbeddedPhotoData.h"
#include "photodata/XmpPacket.h"

#include <QFile>

#include <cmath>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        fuzzing::fail("the picture file can be written", path);
    }
}

// The smallest JPEG our reader walks: the start of the picture, an APP1 segment of the block, the start of a
// scan.
QByteArray jpegWithExif(QByteArrayView tiff)
{
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff.first(qMin<qsizetype>(tiff.size(), 65000)).toByteArray();
    QByteArray jpeg("\xff\xd8\xff\xe1");
    jpeg.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xff)).append(body);
    return jpeg + QByteArray("\xff\xda\x00\x02", 4);
}

void checkData(const GeneralModule::PhotoData &data, const QString &path)
{
    if (data.position
        && (!std::isfinite(data.position->latitude) || !std::isfinite(data.position->longitude)
            || std::abs(data.position->latitude) > 90 || std::abs(data.position->longitude) > 180)) {
        fuzzing::fail("a position lies on the globe", path);
    }
    for (const QStringList *names : { &data.keywords, &data.people }) {
        for (const QString &name : *names) {
            if (name.isEmpty()) {
                fuzzing::fail("keywords and people have names", path);
            }
        }
    }
    if (data.takenWithOffset && !data.taken.isValid()) {
        fuzzing::fail("an offset comes with a date", path);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzing::startRun(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString path = fuzzing::scratchFolder() + QStringLiteral("/photo");
    switch (data[0] % 3) {
    case 0:
        writeFile(path, bytes.toByteArray());
        break;
    case 1:
        exifTransformation(bytes.toByteArray());
        writeFile(path, jpegWithExif(bytes));
        break;
    default:
        GeneralModule::readXmpPacket(bytes, [](std::string_view key, const QString &) {
            if (!key.starts_with("Xmp.")) {
                fuzzing::fail("XMP keys are the library's", QString::fromUtf8(key.data(), qsizetype(key.size())));
            }
        });
        return 0;
    }
    if (const auto read = GeneralModule::readEmbeddedPhotoData(path)) {
        checkData(*read, path);
    }
    return 0;
}
