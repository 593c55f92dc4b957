#include "catalogue/HeifDecoder.h"

#include "catalogue/ColourProfile.h"
#include "catalogue/HeifCanvas.h"

#include <QIODevice>

#include <libheif/heif.h>

#include <memory>
#include <vector>

namespace {

using Context = std::unique_ptr<heif_context, decltype(&heif_context_free)>;
using Handle = std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)>;
using Image = std::unique_ptr<heif_image, decltype(&heif_image_release)>;
using Options = std::unique_ptr<heif_decoding_options, decltype(&heif_decoding_options_free)>;

// The primary picture of an opened file; the handle keeps its context alive.
struct HeifFile {
    Handle primary { nullptr, heif_image_handle_release };
    PictureLoad status = PictureLoad::Unreadable;
};

// libheif reads through the file the caller opened, so that a picture is opened only once.
const heif_reader deviceReader = {
    1,
    [](void *device) -> int64_t { return static_cast<QIODevice *>(device)->pos(); },
    [](void *data, size_t size, void *device) {
        const auto wanted = qint64(size);
        return static_cast<QIODevice *>(device)->read(static_cast<char *>(data), wanted) == wanted ? 0 : -1;
    },
    [](int64_t position, void *device) { return static_cast<QIODevice *>(device)->seek(position) ? 0 : -1; },
    [](int64_t size, void *device) {
        return size <= static_cast<QIODevice *>(device)->size() ? heif_reader_grow_status_size_reached
                                                                : heif_reader_grow_status_size_beyond_eof;
    },
};

HeifFile openHeif(QIODevice &device)
{
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    Q_UNUSED(initialised);
    HeifFile file;
    Context context(heif_context_alloc(), heif_context_free);
    heif_image_handle *primary = nullptr;
    if (device.isSequential()
        || heif_context_read_from_reader(context.get(), &deviceReader, &device, nullptr).code != heif_error_Ok
        || heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok) {
        return file;
    }
    file.primary.reset(primary);
    file.status = PictureLoad::Loaded;
    return file;
}

// libheif gives the size with the file's rotation already applied.
QSize shownSizeOf(const heif_image_handle *handle)
{
    return { heif_image_handle_get_width(handle), heif_image_handle_get_height(handle) };
}

// The smallest thumbnail that covers `target` with the picture's proportions, or none.
Handle coveringThumbnail(const heif_image_handle *primary, QSize natural, QSize target)
{
    Handle best(nullptr, heif_image_handle_release);
    std::vector<heif_item_id> ids(size_t(qMax(0, heif_image_handle_get_number_of_thumbnails(primary))));
    heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), int(ids.size()));
    for (const heif_item_id id : ids) {
        heif_image_handle *thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary, id, &thumbnail).code != heif_error_Ok) {
            continue;
        }
        Handle candidate(thumbnail, heif_image_handle_release);
        const QSize size = shownSizeOf(thumbnail);
        const double aspect = double(natural.width()) / natural.height();
        const bool sameShape = size.height() > 0 && qAbs(double(size.width()) / size.height() - aspect) < 0.02 * aspect;
        if (sameShape && size.width() >= target.width() && size.height() >= target.height()
            && (!best || size.width() < shownSizeOf(best.get()).width())) {
            best = std::move(candidate);
        }
    }
    return best;
}

// What a decode holds at its peak, as measured with libheif 1.15, turned or not: 6 bytes a pixel for 8-bit
// colour, twice that above 8 bits (two bytes a sample, converted down to 8 bits), 5 more for an 8-bit alpha
// channel (taken to grow likewise above 8 bits); then our reduced copy of the pixels in two formats. The
// pixels are those of the picture's size or, when larger, of the canvas that a grid or overlay declares,
// which is what libheif allocates.
double decodeFootprintMB(const heif_image_handle *handle, quint64 canvas, bool alpha, QSize reduced)
{
    const QSize size = shownSizeOf(handle);
    const double sample = heif_image_handle_get_luma_bits_per_pixel(handle) > 8 ? 2.0 : 1.0;
    const double perPixel = 6.0 * sample + (alpha ? 4.0 * sample + 1.0 : 0.0);
    const double pixels = qMax(double(size.width()) * size.height(), double(canvas));
    const double bytes = pixels * perPixel
        + double(reduced.width()) * reduced.height() * ((alpha ? 4.0 : 3.0) + 4.0);
    return bytes / (1024.0 * 1024.0);
}

// The reduced picture holds only whole blocks: a block that would reach past the last row or column is left
// out rather than read from beyond the buffer.
QSize reducedSize(QSize size, int factor)
{
    return { size.width() / factor, size.height() / factor };
}

// Adds up each block of `factor` x `factor` pixels of one band of rows into `sums`.
template <int channels> void addBlocks(const uint8_t *band, int stride, int blocks, int factor, quint32 *sums)
{
    for (int line = 0; line < factor; ++line) {
        const uint8_t *pixel = band + qsizetype(line) * stride;
        quint32 *sum = sums;
        for (int x = 0; x < blocks; ++x, sum += channels) {
            for (int k = 0; k < factor; ++k, pixel += channels) {
                for (int c = 0; c < channels; ++c) {
                    sum[c] += pixel[c];
                }
            }
        }
    }
}

// Averages blocks of `factor` x `factor` pixels straight out of libheif's buffer: a large photograph shown
// small never needs a full-size copy.
QImage reduced(const uint8_t *pixels, int stride, QSize size, bool alpha, int factor)
{
    const QImage::Format format = alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    if (factor == 1) {
        return QImage(pixels, size.width(), size.height(), stride, format).copy();
    }
    QImage out(reducedSize(size, factor), format);
    if (out.isNull()) {
        return out;
    }
    const int values = out.width() * (alpha ? 4 : 3);
    const quint32 area = quint32(factor * factor);
    std::vector<quint32> sums(static_cast<size_t>(values));
    for (int y = 0; y < out.height(); ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const uint8_t *band = pixels + qsizetype(y) * factor * stride;
        alpha ? addBlocks<4>(band, stride, out.width(), factor, sums.data())
              : addBlocks<3>(band, stride, out.width(), factor, sums.data());
        uchar *target = out.scanLine(y);
        for (int i = 0; i < values; ++i) {
            target[i] = uchar((sums[size_t(i)] + area / 2) / area);
        }
    }
    return out;
}

// The ICC profile the picture carries; empty when it has none.
QByteArray profileOf(const heif_image_handle *handle)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) {
        return {};
    }
    QByteArray profile(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
    if (profile.isEmpty() || heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok) {
        return {};
    }
    return profile;
}

// The picture at `target`, in the format the screen paints fastest.
QImage decodeHandle(const heif_image_handle *handle, quint64 canvas, QSize target, const QByteArray &profile,
    const std::function<void(int mb)> &reserve)
{
    const bool alpha = heif_image_handle_has_alpha_channel(handle);
    const QSize full = shownSizeOf(handle);
    const int factor = qMax(1, qMin(full.width() / target.width(), full.height() / target.height()));
    const double footprint = decodeFootprintMB(handle, canvas, alpha, reducedSize(full, factor));
    if (footprint > pictureMemoryLimitMB) {
        return {};
    }
    reserve(int(std::ceil(footprint)));
    Options options(heif_decoding_options_alloc(), heif_decoding_options_free);
    options->convert_hdr_to_8bit = 1;
    heif_image *decoded = nullptr;
    if (heif_decode_image(handle, &decoded, heif_colorspace_RGB,
            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get())
            .code
        != heif_error_Ok) {
        return {};
    }
    const Image image(decoded, heif_image_release);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const QSize size(heif_image_get_primary_width(decoded), heif_image_get_primary_height(decoded));
    if (!pixels || size.isEmpty()) {
        return {};
    }
    const QImage picture = reduced(pixels, stride, size, alpha, factor)
                               .convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return inSrgb(
        picture.size() == target ? picture : picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        profile);
}

} // namespace

bool isHeifFile(QIODevice &file)
{
    const QByteArray head = file.peek(64);
    return head.size() >= 12
        && heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()))
        != heif_filetype_no;
}

DecodedPicture readHeifSize(QIODevice &device)
{
    DecodedPicture result;
    const HeifFile file = openHeif(device);
    result.status = file.status;
    if (file.status == PictureLoad::Loaded) {
        result.naturalSize = shownSizeOf(file.primary.get());
        if (result.naturalSize.isEmpty()) {
            result.status = PictureLoad::Unreadable;
        }
    }
    return result;
}

DecodedPicture decodeHeif(QIODevice &device, const std::function<QSize(QSize natural)> &shownSize,
    const std::function<void(int mb)> &reserve)
{
    DecodedPicture result;
    const HeifFile file = openHeif(device);
    result.status = file.status;
    if (file.status != PictureLoad::Loaded) {
        return result;
    }
    result.naturalSize = shownSizeOf(file.primary.get());
    if (result.naturalSize.isEmpty()) {
        result.status = PictureLoad::Unreadable;
        return result;
    }
    const QSize target = shownSize(result.naturalSize).boundedTo(result.naturalSize);
    if (target.isEmpty()) {
        return result; // no room to show it: nothing to decode
    }
    const Handle thumbnail = coveringThumbnail(file.primary.get(), result.naturalSize, target);
    // A thumbnail is in the colours of its picture, which may carry the profile alone.
    const QByteArray thumbnailProfile = thumbnail ? profileOf(thumbnail.get()) : QByteArray();
    result.image = decodeHandle(thumbnail ? thumbnail.get() : file.primary.get(), largestDerivedCanvas(device), target,
        thumbnailProfile.isEmpty() ? profileOf(file.primary.get()) : thumbnailProfile, reserve);
    if (result.image.isNull()) {
        result.status = PictureLoad::Unreadable;
    }
    return result;
}
