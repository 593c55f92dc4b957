#include "catalogue/JpegDecoder.h"

#include "catalogue/ColourProfile.h"
#include "catalogue/DecodeBudget.h"
#include "catalogue/ExifOrientation.h"
#include "catalogue/JpegDcScans.h"

#include <QIODevice>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg ends a decode it cannot go on with by calling error_exit, which must not return: it jumps back to
// the guarded call. Warnings (a truncated file, damaged data) are counted and the decode goes on, as with
// Qt's reader.
struct Errors {
    jpeg_error_mgr manager {};
    std::jmp_buf jump {};
};

// libjpeg reads through the file the caller opened, a block at a time.
struct Source {
    jpeg_source_mgr manager {};
    QIODevice *device = nullptr;
    JOCTET buffer[64 * 1024];
};

// A decompression on an open file; the struct is large, so it lives on the heap.
struct Decompress {
    explicit Decompress(QIODevice &device)
    {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = [](j_common_ptr common) {
            std::longjmp(reinterpret_cast<Errors *>(common->err)->jump, 1);
        };
        errors.manager.output_message = [](j_common_ptr) {};
        jpeg_create_decompress(&info);
        source.device = &device;
        source.manager.init_source = [](j_decompress_ptr) {};
        source.manager.fill_input_buffer = fill;
        source.manager.skip_input_data = [](j_decompress_ptr info, long count) {
            jpeg_source_mgr &manager = *info->src;
            while (count > long(manager.bytes_in_buffer)) {
                count -= long(manager.bytes_in_buffer);
                fill(info);
            }
            if (count > 0) {
                manager.next_input_byte += count;
                manager.bytes_in_buffer -= size_t(count);
            }
        };
        source.manager.resync_to_restart = jpeg_resync_to_restart;
        source.manager.term_source = [](j_decompress_ptr) {};
        info.src = &source.manager;
    }
    ~Decompress() { jpeg_destroy_decompress(&info); }
    Decompress(const Decompress &) = delete;
    Decompress &operator=(const Decompress &) = delete;

    static boolean fill(j_decompress_ptr info)
    {
        auto *source = reinterpret_cast<Source *>(info->src);
        qint64 got = source->device->read(reinterpret_cast<char *>(source->buffer), qint64(sizeof source->buffer));
        if (got <= 0) {
            // A truncated file ends as if it were whole, as with libjpeg's own sources.
            WARNMS(info, JWRN_JPEG_EOF);
            source->buffer[0] = JOCTET(0xff);
            source->buffer[1] = JOCTET(JPEG_EOI);
            got = 2;
        }
        source->manager.next_input_byte = source->buffer;
        source->manager.bytes_in_buffer = size_t(got);
        return TRUE;
    }

    // Order matters: the source and the error manager are the ones libjpeg was given.
    Errors errors;
    Source source;
    jpeg_decompress_struct info {};
};

// The guarded calls: no object with a destructor lives in them, since an error jumps out of them.
bool readHeader(Decompress &d)
{
    if (setjmp(d.errors.jump)) {
        return false;
    }
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xffff);
    jpeg_save_markers(&d.info, JPEG_APP0 + 2, 0xffff); // the ICC profile
    return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

// The embedded ICC profile, in libjpeg's allocation (freed by the caller); false when there is none.
bool readProfile(Decompress &d, JOCTET **data, unsigned int *length)
{
    if (setjmp(d.errors.jump)) {
        return false;
    }
    return jpeg_read_icc_profile(&d.info, data, length);
}

QByteArray profileOf(Decompress &d)
{
    JOCTET *data = nullptr;
    unsigned int length = 0;
    if (!readProfile(d, &data, &length)) {
        return {};
    }
    QByteArray profile(reinterpret_cast<const char *>(data), qsizetype(length));
    std::free(data);
    return profile;
}

bool calculateOutput(Decompress &d)
{
    if (setjmp(d.errors.jump)) {
        return false;
    }
    jpeg_calc_output_dimensions(&d.info);
    return true;
}

// Rows straight into the picture's buffer; CMYK (stored inverted, as Adobe writes it) turned to RGB in place.
bool readRows(Decompress &d, QImage &image)
{
    if (setjmp(d.errors.jump)) {
        return false;
    }
    jpeg_start_decompress(&d.info);
    const bool cmyk = d.info.out_color_space == JCS_CMYK;
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = image.scanLine(int(d.info.output_scanline));
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1) {
            return false;
        }
        if (cmyk) {
            auto *pixel = reinterpret_cast<QRgb *>(row);
            for (JDIMENSION x = 0; x < d.info.output_width; ++x) {
                const uchar *p = row + 4 * x;
                const int k = p[3];
                pixel[x] = qRgb(k * p[0] / 255, k * p[1] / 255, k * p[2] / 255);
            }
        }
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

QImageIOHandler::Transformations orientationOf(const jpeg_decompress_struct &info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length > 6
            && std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
            return exifTransformation(
                QByteArray(reinterpret_cast<const char *>(marker->data), qsizetype(marker->data_length)));
        }
    }
    return QImageIOHandler::TransformationNone;
}

// The size as shown, from the header; empty when the header cannot be read.
struct Header {
    QSize stored;
    QImageIOHandler::Transformations transformation;
    QSize natural() const
    {
        return transformation.testFlag(QImageIOHandler::TransformationRotate90) ? stored.transposed() : stored;
    }
};

Header header(Decompress &d)
{
    if (!readHeader(d)) {
        return {};
    }
    return { QSize(int(d.info.image_width), int(d.info.image_height)), orientationOf(d.info) };
}

// The largest reduction of libjpeg's DCT scaling (1/2, 1/4, 1/8) that still covers `target`.
unsigned scaleFor(QSize stored, QSize target)
{
    const auto covers = [&](unsigned denominator) {
        return (stored.width() + int(denominator) - 1) / int(denominator) >= target.width()
            && (stored.height() + int(denominator) - 1) / int(denominator) >= target.height();
    };
    unsigned denominator = 1;
    while (denominator < 8 && covers(denominator * 2)) {
        denominator *= 2;
    }
    return denominator;
}

// The means of the blocks answer for the picture: 8-bit greyscale or YCbCr, Huffman-coded, progressive.
bool readableFromDcScans(const jpeg_decompress_struct &info)
{
    return info.progressive_mode && !info.arith_code && info.data_precision == 8
        && ((info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE)
            || (info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr));
}

constexpr double megabyte = 1024.0 * 1024.0;

// A reduced picture, its copy turned upright, and the decoded picture they come from.
double outputBytes(QSize decoded, QSize target)
{
    return 4.0 * (double(decoded.width()) * decoded.height() + 2.0 * target.width() * target.height());
}

// What libjpeg holds beyond its output: a progressive file keeps every coefficient of the picture (two bytes
// each); a sequential one a row of blocks, and its work buffers.
double libjpegBytes(const jpeg_decompress_struct &info)
{
    double coefficients = 0;
    for (int c = 0; c < info.num_components; ++c) {
        coefficients += double(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    }
    const double rows = 16.0 * info.image_width * info.num_components;
    return (info.progressive_mode ? coefficients * 128.0 : rows) + 2.0 * megabyte;
}

// The means of every block, four bytes each, and their samples.
double dcScanBytes(const jpeg_decompress_struct &info)
{
    double blocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
        blocks += double(info.comp_info[c].width_in_blocks + 4) * (info.comp_info[c].height_in_blocks + 4);
    }
    return 5.0 * blocks + megabyte;
}

// How a decoded picture is shown: its size, its orientation and its colours.
struct Finish {
    QSize storedTarget;
    QImageIOHandler::Transformations transformation;
    QByteArray profile;
};

// The decoded picture brought to the shown size (kept in its proportions, so that a straight reduction
// keeps its sharpness), turned upright and brought into sRGB (once small, where it is cheap).
QImage finished(QImage decoded, const Finish &finish)
{
    if (decoded.size() != finish.storedTarget) {
        decoded = decoded.scaled(finish.storedTarget, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return inSrgb(transformedPicture(std::move(decoded), finish.transformation), finish.profile);
}

} // namespace

bool isJpegFile(QIODevice &file)
{
    const QByteArray head = file.peek(3);
    return head.size() == 3 && uchar(head[0]) == 0xff && uchar(head[1]) == 0xd8 && uchar(head[2]) == 0xff;
}

DecodedPicture readJpegSize(QIODevice &file)
{
    DecodedPicture result;
    const auto d = std::make_unique<Decompress>(file);
    result.naturalSize = header(*d).natural();
    result.status = result.naturalSize.isEmpty() ? PictureLoad::Unreadable : PictureLoad::Loaded;
    return result;
}

DecodedPicture decodeJpeg(QIODevice &file, const std::function<QSize(QSize natural)> &shownSize, const EarlyPicture &early)
{
    DecodedPicture result;
    auto d = std::make_unique<Decompress>(file);
    const Header head = header(*d);
    result.naturalSize = head.natural();
    if (result.naturalSize.isEmpty()) {
        return result;
    }
    const QSize target = sizeToDecode(result.naturalSize, shownSize);
    if (target.isEmpty()) {
        result.status = PictureLoad::Loaded; // no room to show it: nothing to decode
        return result;
    }
    if (4.0 * head.stored.width() * head.stored.height() / megabyte > pictureMemoryLimitMB) {
        return result; // beyond what the other formats' readers take, however small it is shown
    }
    const QSize storedTarget
        = head.transformation.testFlag(QImageIOHandler::TransformationRotate90) ? target.transposed() : target;
    // A CMYK profile describes the ink, not the RGB the picture is turned into.
    const Finish finish { storedTarget, head.transformation,
        d->info.num_components == 4 ? QByteArray() : profileOf(*d) };
    d->info.scale_num = 1;
    d->info.scale_denom = scaleFor(head.stored, storedTarget);
    d->info.out_color_space = d->info.num_components == 4 ? JCS_CMYK : JCS_EXT_BGRX;
    if (!calculateOutput(*d)) {
        return result;
    }
    const QSize decodedSize(int(d->info.output_width), int(d->info.output_height));
    if (d->info.scale_denom == 8 && readableFromDcScans(d->info)) {
        const double bytes = dcScanBytes(d->info) + outputBytes(decodedSize, storedTarget);
        if (bytes / megabyte > pictureMemoryLimitMB || !file.seek(0)) {
            return result;
        }
        d.reset();
        const BudgetShare share(bytes / megabyte);
        bool stopped = false;
        const QImage exact = readDcPicture(file, [&](QImage first) {
            if (!early) {
                return true;
            }
            DecodedPicture shown { PictureLoad::Loaded, finished(std::move(first), finish),
                result.naturalSize, false };
            stopped = !early(shown);
            if (stopped) {
                result = std::move(shown);
            }
            return !stopped;
        });
        if (stopped) {
            return result;
        }
        if (!exact.isNull()) {
            result.image = finished(exact, finish);
            result.status = PictureLoad::Loaded;
        }
        return result;
    }
    const double bytes = libjpegBytes(d->info) + outputBytes(decodedSize, storedTarget);
    if (bytes / megabyte > pictureMemoryLimitMB) {
        return result;
    }
    const BudgetShare share(bytes / megabyte);
    QImage decoded(decodedSize, QImage::Format_RGB32);
    if (decoded.isNull() || !readRows(*d, decoded)) {
        return result;
    }
    d.reset();
    result.image = finished(std::move(decoded), finish);
    result.status = PictureLoad::Loaded;
    return result;
}
