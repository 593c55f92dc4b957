/*
 * Draws one small picture, encodes it in several formats and derives damaged variants from the
 * bytes, each paired with what a reader should make of it. corpus() drives the work: it keeps the
 * encoded file whole, cuts it, garbles it, or hands it to the resize function in its Format row,
 * which overwrites the stored dimensions. The resize functions take their array by value, so the
 * sound original can serve the next variant. Garbling and noise run from fixed seeds, so a failure
 * can be repeated. writeCorpus() puts the same list on disk and carries each expectation along
 * with its path.
 */
#include "BrokenPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <functional>
#include <optional>

namespace brokenpictures {

namespace {

QImage drawing()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Red and green stay below 256 (63 * 4 = 252, 47 * 5 = 235); blue can reach 63 * 8 =
            // 504, and qRgb keeps its low eight bits, here 248.
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 8));
        }
    }
    return image;
}

// Qt writes no GIF: a four-colour picture in LZW codes of three bits, with a clear code after every two
// pixels so that the code size never grows.
QByteArray gifOf(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    QByteArray out("GIF89a");
    const auto word = [&](int v) {
        out += char(v & 0xff);
        out += char((v >> 8) & 0xff);
    };
    word(w);
    word(h);
    out += char(0x81); // global colour table of 4 entries
    out += char(0);
    out += char(0);
    for (const QRgb c : { qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(40, 40, 255) }) {
        out += char(qRed(c));
        out += char(qGreen(c));
        out += char(qBlue(c));
    }
    out += ',';
    word(0);
    word(0);
    word(w);
    word(h);
    out += char(0);
    out += char(2); // minimum code size
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    // Codes are packed from the lowest bit up. Fewer than eight bits wait between calls, so three
    // more always fit in the 32-bit buffer.
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            codes += char(bits & 0xff);
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < w * h; ++i) {
        if (i % 2 == 0) {
            // With a minimum code size of 2, code 4 clears the table and code 5 ends the data.
            // Clearing before each pair keeps the decoder's table too small to need four-bit
            // codes, which would put every later code out of step.
            put(4);
        }
        const QRgb p = image.pixel(i % w, i / w);
        // The palette index has red as bit 0 and green as bit 1. At x = 40, y = 30 the red is 160
        // and the green 150, so the index is 3, the blue entry.
        put((qRed(p) > 128 ? 1 : 0) | (qGreen(p) > 128 ? 2 : 0));
    }
    put(5);
    // The last code seldom ends on a byte boundary; the leftover bits go out in a byte padded with
    // zeros.
    if (count > 0) {
        codes += char(bits & 0xff);
    }
    // A GIF data block states its length in one byte, so the codes are cut into pieces of at most
    // 255, and a block of length 0 ends them. The 64 by 48 drawing gives 1729 bytes: six full
    // blocks and one of 199.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out += char(block.size());
        out += block;
    }
    out += char(0);
    out += ';';
    return out;
}

QByteArray encoded(const QImage &image, const char *format,
    QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(turn);
    // A failed write gives an empty array, even if some bytes had reached the buffer; corpus()
    // skips a format on that sign.
    return writer.write(image) ? bytes : QByteArray();
}

void putBig32(QByteArray &b, qsizetype at, quint32 v)
{
    for (int k = 0; k < 4; ++k) {
        b[at + k] = char((v >> (24 - 8 * k)) & 0xff);
    }
}

void putBig16(QByteArray &b, qsizetype at, quint32 v)
{
    b[at] = char((v >> 8) & 0xff);
    b[at + 1] = char(v & 0xff);
}

void putLittle(QByteArray &b, qsizetype at, quint32 v, int bytes)
{
    // Bits above the given number of bytes are dropped: 65500 (0xffdc) in two bytes is stored as
    // dc ff, and 0x7fffffff as ff ff, that is 65535.
    for (int k = 0; k < bytes; ++k) {
        b[at + k] = char((v >> (8 * k)) & 0xff);
    }
}

quint32 little(const QByteArray &b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int k = bytes - 1; k >= 0; --k) {
        // The cast to quint8 matters where char is signed: a byte of 0x80 or more would otherwise
        // be sign-extended and spoil the bytes above it.
        v = (v << 8) | quint8(b[at + k]);
    }
    return v;
}

// Each format's place of the picture's width and height; nothing when the file is laid out otherwise.
using Resize = std::function<std::optional<QByteArray>(QByteArray, quint32 width, quint32 height)>;

std::optional<QByteArray> resizePng(QByteArray b, quint32 w, quint32 h)
{
    if (b.size() < 33) {
        return std::nullopt;
    }
    putBig32(b, 16, w);
    putBig32(b, 20, h);
    // The IHDR checksum covers the chunk type and its 13 data bytes, 17 from offset 12. It must be
    // computed after both dimensions are in place, or a decoder could refuse the file for its
    // checksum before it looks at the size.
    putBig32(b, 29, crc32(b.mid(12, 17)));
    return b;
}

std::optional<QByteArray> resizeJpeg(QByteArray b, quint32 w, quint32 h)
{
    // The frame header's place depends on the segments before it, so it is searched for from
    // behind the two-byte start marker. After ff c0 (baseline) or ff c2 (progressive) come a
    // two-byte length and one byte of precision, then height before width. The bound keeps the
    // last byte written, i + 8, inside the array.
    for (qsizetype i = 2; i + 9 < b.size(); ++i) {
        if (quint8(b[i]) == 0xff && (quint8(b[i + 1]) == 0xc0 || quint8(b[i + 1]) == 0xc2)) {
            putBig16(b, i + 5, h);
            putBig16(b, i + 7, w);
            return b;
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> resizeGif(QByteArray b, quint32 w, quint32 h)
{
    const qsizetype descriptor = 13 + 3 * 4; // after the header and the four-colour table
    if (b.size() < descriptor + 10 || b[descriptor] != ',') {
        return std::nullopt;
    }
    // GIF states the size twice, for the screen and for the image within it; both are changed so
    // that they agree.
    for (const qsizetype at : { qsizetype(6), descriptor + 5 }) {
        putLittle(b, at, w, 2);
        putLittle(b, at + 2, h, 2);
    }
    return b;
}

std::optional<QByteArray> resizeBmp(QByteArray b, quint32 w, quint32 h)
{
    if (b.size() < 26) {
        return std::nullopt;
    }
    putLittle(b, 18, w, 4);
    putLittle(b, 22, h, 4);
    return b;
}

std::optional<QByteArray> resizeWebp(QByteArray b, quint32 w, quint32 h)
{
    if (b.size() < 30) {
        return std::nullopt;
    }
    const QByteArray chunk = b.mid(12, 4);
    if (chunk == "VP8X") {
        // The extended header stores each dimension less one, in three bytes.
        putLittle(b, 24, w - 1, 3);
        putLittle(b, 27, h - 1, 3);
    } else if (chunk == "VP8 ") {
        // A lossy frame has 14 bits for each dimension and two above them for scaling; the mask
        // keeps those two at zero. 65500 becomes 16348 here.
        putLittle(b, 26, w & 0x3fff, 2);
        putLittle(b, 28, h & 0x3fff, 2);
    } else {
        return std::nullopt;
    }
    return b;
}

std::optional<QByteArray> resizeTiff(QByteArray b, quint32 w, quint32 h)
{
    if (b.size() < 8 || !b.startsWith("II")) {
        return std::nullopt;
    }
    const qsizetype ifd = little(b, 4, 4);
    if (ifd + 2 > b.size()) {
        return std::nullopt;
    }
    const int entries = int(little(b, ifd, 2));
    bool changed = false;
    // Each directory entry takes 12 bytes: tag, type, count, then the value at offset 8. The size
    // check stops the loop when the stated number of entries runs past the end of the file.
    for (int k = 0; k < entries && ifd + 2 + 12 * (k + 1) <= b.size(); ++k) {
        const qsizetype e = ifd + 2 + 12 * k;
        const quint32 tag = little(b, e, 2);
        const quint32 type = little(b, e + 2, 2);
        if ((tag == 256 || tag == 257) && (type == 3 || type == 4)) {
            const quint32 v = tag == 256 ? w : h;
            // A 16-bit entry (type 3) is capped at 65535, since cutting off the high bytes would
            // turn 65536 into 0.
            putLittle(b, e + 8, type == 3 ? qMin<quint32>(v, 0xffff) : v, type == 3 ? 2 : 4);
            changed = true;
        }
    }
    return changed ? std::optional<QByteArray>(b) : std::nullopt;
}

// The same bitmap stored from its top row down, as a negative height says: a sound picture.
QByteArray topDownBmp(const QByteArray &b)
{
    if (b.size() < 54) {
        return {};
    }
    const qsizetype offset = little(b, 10, 4);
    const int width = int(little(b, 18, 4));
    const int height = int(little(b, 22, 4));
    const int bits = int(little(b, 28, 2));
    // BMP rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 +
    // 31) / 32 = 4 words, so 16 bytes.
    const qsizetype row = ((qsizetype(bits) * width + 31) / 32) * 4;
    if (height <= 0 || offset + row * height > b.size()) {
        return {};
    }
    QByteArray out = b;
    for (int y = 0; y < height; ++y) {
        // Rows are read from the untouched b, not from out, whose upper half is already
        // overwritten when the lower rows are filled.
        out.replace(offset + row * y, row, b.mid(offset + row * (height - 1 - y), row));
    }
    putLittle(out, 22, quint32(-height), 4);
    return out;
}

struct Format {
    const char *name; // as Qt's image writers know it
    QString extension;
    qsizetype headerSize; // bytes that hold the header and no picture data
    Resize resize;
};

// Flips bits in the second half of the file, the same ones on every run.
QByteArray garbled(QByteArray b)
{
    quint32 state = 0x2545f491u;
    // Starting at the middle spares the header, so the damage falls on what follows it; every
    // third byte is hit.
    for (qsizetype i = b.size() / 2; i < b.size(); i += 3) {
        state = state * 1664525u + 1013904223u;
        b[i] = char(b[i] ^ char(state >> 24));
    }
    return b;
}

QByteArray noise(int size)
{
    QByteArray b(size, '\0');
    quint32 state = 12345u;
    for (char &c : b) {
        state = state * 1103515245u + 12345u;
        // The byte is taken from bits 16 to 23, because the lowest bits of such a generator repeat
        // after very few steps.
        c = char(state >> 16);
    }
    return b;
}

} // namespace

quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k) {
            // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
            // polynomial is applied just when a 1 is shifted out. Empty data gives 0.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

QVector<Case> corpus()
{
    const QImage image = drawing();
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    QVector<Format> formats { { "jpeg", QStringLiteral("jpg"), 20, resizeJpeg },
        { "png", QStringLiteral("png"), 24, resizePng }, { "gif", QStringLiteral("gif"), 10, resizeGif },
        { "bmp", QStringLiteral("bmp"), 20, resizeBmp } };
    if (writable.contains("webp")) {
        formats.append({ "webp", QStringLiteral("webp"), 20, resizeWebp });
    }
    if (writable.contains("tiff")) {
        formats.append({ "tiff", QStringLiteral("tif"), 8, resizeTiff });
    }

    QVector<Case> cases;
    for (int f = 0; f < formats.size(); ++f) {
        const Format &format = formats[f];
        const QByteArray whole = qstrcmp(format.name, "gif") == 0 ? gifOf(image) : encoded(image, format.name);
        if (whole.isEmpty()) {
            continue;
        }
        const QString base = QString::fromLatin1(format.name) + u'-';
        const QString ext = u'.' + format.extension;
        // The next format in the list lends its extension, and the last one borrows from the
        // first, so the name and the content always disagree.
        const QString otherExt = u'.' + formats[(f + 1) % formats.size()].extension;
        cases.append({ base + QStringLiteral("whole") + ext, whole, Expect::Loaded });
        cases.append({ base + QStringLiteral("named") + otherExt, whole, Expect::Loaded });
        cases.append({ base + QStringLiteral("header-only") + ext, whole.left(format.headerSize), Expect::Unreadable });
        cases.append(
            { base + QStringLiteral("header-named") + otherExt, whole.left(format.headerSize), Expect::Unreadable });
        cases.append({ base + QStringLiteral("truncated") + ext, whole.left(whole.size() * 3 / 5), Expect::Either });
        cases.append({ base + QStringLiteral("garbled") + ext, garbled(whole), Expect::Either });
        // Beyond the memory a decoder may take, a picture is refused; one of a single row is its decoder's to
        // read or refuse.
        const struct {
            const char *name;
            quint32 width;
            quint32 height;
            // 65500 still fits the 16-bit fields of JPEG and GIF; at four bytes a pixel such a
            // picture would need about 17 GB.
            Expect expect;
        } sizes[] = { { "enormous", 65500, 65500, Expect::Unreadable }, { "wide", 0x7fffffff, 1, Expect::Either },
            { "zero", 0, 0, Expect::Unreadable } };
        for (const auto &size : sizes) {
            // A resize function that does not find the layout it knows returns nothing, and that
            // case is left out of the corpus.
            if (const auto resized = format.resize(whole, size.width, size.height)) {
                cases.append({ base + QLatin1String(size.name) + ext, *resized, size.expect });
            }
        }
    }
    // Sound pictures stored in less common ways: turned by their EXIF orientation, and from the top row down.
    const QByteArray turned = encoded(image, "jpeg", QImageIOHandler::TransformationRotate90);
    cases.append({ QStringLiteral("jpeg-turned.jpg"), turned, Expect::Loaded });
    cases.append({ QStringLiteral("jpeg-turned-truncated.jpg"), turned.left(turned.size() / 2), Expect::Either });
    const QByteArray topDown = topDownBmp(encoded(image, "bmp"));
    if (!topDown.isEmpty()) {
        cases.append({ QStringLiteral("bmp-top-down.bmp"), topDown, Expect::Loaded });
    }
    cases.append({ QStringLiteral("empty.jpg"), QByteArray(), Expect::Unreadable });
    cases.append(
        { QStringLiteral("words.png"), QByteArray("Only words here, no picture at all.\n"), Expect::Unreadable });
    cases.append(
        { QStringLiteral("page.gif"), QByteArray("<html><body>Not found</body></html>\n"), Expect::Unreadable });
    cases.append({ QStringLiteral("noise.bmp"), noise(3000), Expect::Unreadable });
    return cases;
}

QVector<WrittenCase> writeCorpus(const QString &folder)
{
    QVector<WrittenCase> written;
    for (const Case &c : corpus()) {
        QFile file(QDir(folder).filePath(c.name));
        // A short write counts as a failure like a file that will not open. The list is then
        // dropped whole, while files already written stay in the folder.
        if (!file.open(QIODevice::WriteOnly) || file.write(c.bytes) != c.bytes.size()) {
            return {};
        }
        written.append({ file.fileName(), c.expect });
    }
    return written;
}

const char *expectName(Expect expect)
{
    switch (expect) {
    case Expect::Loaded:
        return "loaded";
    case Expect::Unreadable:
        return "unreadable";
    case Expect::Either:
        return "either";
    }
    // Reached just for a value outside the enumeration; with no default label, a compiler can warn
    // when a new enumerator is not handled above.
    return "?";
}

} // namespace brokenpictures
