/*
 * Each picture is written once and then decoded through the caller's function at a list of sizes
 * worked out from its natural size. The results pass through checks that build on one another, and
 * what fails is gathered as text, so an empty list means that every decode passed.
 */
#include "HeifSizes.h"

#include "PhotoFiles.h"

#include <QColor>

namespace photos {

namespace {

// The shown sizes of a picture of `natural` size: every width with its proportional height, then every
// height with its proportional width.
QList<QSize> shownSizes(QSize natural)
{
    QList<QSize> sizes;
    for (int w = 1; w <= natural.width(); ++w) {
        // The product is a double, so the division keeps its fraction: 37 x 23 at width 10 gives
        // 6.2, hence 10 x 6. The floor of 1 matters for pictures more than twice as wide as tall,
        // whose height would round to 0 at width 1.
        sizes.append({ w, qMax(1, qRound(double(w) * natural.height() / natural.width())) });
    }
    for (int h = 1; h <= natural.height(); ++h) {
        // Some sizes come out of both loops, the natural size among them, so one fault there is
        // listed twice.
        sizes.append({ qMax(1, qRound(double(h) * natural.width() / natural.height())), h });
    }
    return sizes;
}

// A pixel read from beyond the decoded rows or columns lands in a corner: each must keep its quarter's colour
// (lossy coding moves colours a little).
bool cornersAreDrawn(const QImage &image)
{
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    // The three channel differences are summed. The closest two of the four colours, such as red
    // and yellow, are 255 apart, so under 120 a corner cannot pass for its neighbour.
    const auto near = [&](int x, int y, QColor expected) {
        const QColor c = image.pixelColor(x, y);
        return qAbs(c.red() - expected.red()) + qAbs(c.green() - expected.green())
            + qAbs(c.blue() - expected.blue())
            < 120;
    };
    return near(0, 0, Qt::red) && near(right, 0, Qt::green) && near(0, bottom, Qt::blue)
        && near(right, bottom, Qt::yellow);
}

QString fault(const QString &file, QSize shown, const QString &what)
{
    return QStringLiteral("%1 at %2x%3: %4").arg(file).arg(shown.width()).arg(shown.height()).arg(what);
}

} // namespace

// With both codings written, this makes 696 decodes: 60, 112, 64 and 112 sizes for the four
// pictures, twice.
QStringList heifShownSizeFaults(const QString &folder, const HeifDecode &decode)
{
    const QSize naturals[] = { { 37, 23 }, { 64, 48 }, { 23, 41 }, { 48, 64 } };
    const struct {
        const char *suffix;
        heif_compression_format compression;
    } codings[] = { { "heic", heif_compression_HEVC }, { "avif", heif_compression_AV1 } };
    QStringList faults;
    for (const auto &coding : codings) {
        for (const QSize natural : naturals) {
            const QString file = QStringLiteral("%1/%2x%3.%4")
                                     .arg(folder)
                                     .arg(natural.width())
                                     .arg(natural.height())
                                     .arg(QLatin1String(coding.suffix));
            if (!writeHeif(file, quarters(natural), heif_orientation_normal, coding.compression)) {
                faults.append(file + QStringLiteral(": cannot be written"));
                continue;
            }
            for (const QSize shown : shownSizes(natural)) {
                const DecodedPicture picture = decode(file, shown);
                // A wrong natural size is also reported as "not loaded".
                if (picture.status != PictureLoad::Loaded || picture.naturalSize != natural) {
                    faults.append(fault(file, shown, QStringLiteral("not loaded")));
                } else if (picture.image.size() != shown) {
                    faults.append(fault(file, shown,
                        QStringLiteral("decoded at %1x%2").arg(picture.image.width()).arg(picture.image.height())));
                } else if (shown.width() >= 4 && shown.height() >= 4 && !cornersAreDrawn(picture.image)) {
                    // Below 4 pixels a side the corners are not judged: at width 1, left and right
                    // are the same pixel and cannot hold two colours.
                    faults.append(fault(file, shown, QStringLiteral("corners of other colours")));
                }
            }
        }
    }
    return faults;
}

} // namespace photos
