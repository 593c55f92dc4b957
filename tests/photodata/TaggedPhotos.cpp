/*
 * Builds test photographs in two stages: Qt or libheif writes the pixels, then a single exiftool
 * process adds the tags. The helpers turn each photo's tags into command-line arguments, which are
 * gathered in one temporary argument file. The pixel files must all exist before exiftool starts,
 * because it edits them in place. A failure at any stage gives false and may leave some pictures
 * already written, without their tags.
 */
#include "TaggedPhotos.h"

#include "../formats/PhotoFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace photos {

namespace {

bool writePixels(const QString &file)
{
    // The size must agree with the W=64,H=48 written into the face regions below.
    const QImage image = quarters(QSize(64, 48));
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("heic")) {
        return writeHeif(file, image, heif_orientation_normal, heif_compression_HEVC);
    }
    if (suffix == QLatin1String("avif")) {
        return writeHeif(file, image, heif_orientation_normal, heif_compression_AV1);
    }
    return image.save(file, suffix == QLatin1String("tif") ? "TIFF" : suffix.toUpper().toLatin1().constData());
}

// Puts each item into a copy of the form at %1 and joins the copies with commas: Ana and Eva with
// the form {Name=%1} give {Name=Ana},{Name=Eva}. Items go in unescaped, so they must not hold
// characters with a meaning in exiftool's structure syntax, such as commas or braces.
QString list(const QStringList &items, const QString &form)
{
    QStringList parts;
    for (const QString &item : items) {
        parts.append(form.arg(item));
    }
    return parts.join(u',');
}

QStringList arguments(const TaggedPhoto &photo)
{
    const PhotoTags &t = photo.tags;
    // With -n exiftool takes raw values, so an orientation is given as the number 6 and not as a
    // description.
    QStringList args { QStringLiteral("-overwrite_original"), QStringLiteral("-n") };
    if (!t.byteOrder.isEmpty()) {
        args << QStringLiteral("-ExifByteOrder=") + t.byteOrder;
    }
    if (!t.taken.isEmpty()) {
        args << QStringLiteral("-EXIF:DateTimeOriginal=") + t.taken;
    }
    if (!t.offset.isEmpty()) {
        args << QStringLiteral("-EXIF:OffsetTimeOriginal=") + t.offset;
    }
    if (t.where) {
        // EXIF keeps a coordinate as a magnitude and a hemisphere letter, so the sign moves into
        // the letter: -9.1393 becomes 9.139300 and W. Zero counts as N or E.
        args << QStringLiteral("-GPSLatitude=%1").arg(qAbs(t.where->latitude), 0, 'f', 6)
             << QStringLiteral("-GPSLatitudeRef=") + (t.where->latitude < 0 ? u'S' : u'N')
             << QStringLiteral("-GPSLongitude=%1").arg(qAbs(t.where->longitude), 0, 'f', 6)
             << QStringLiteral("-GPSLongitudeRef=") + (t.where->longitude < 0 ? u'W' : u'E');
    }
    if (!t.make.isEmpty()) {
        args << QStringLiteral("-EXIF:Make=") + t.make;
    }
    if (!t.model.isEmpty()) {
        args << QStringLiteral("-EXIF:Model=") + t.model;
    }
    if (t.orientation != 1) {
        args << QStringLiteral("-EXIF:Orientation=%1").arg(t.orientation);
    }
    for (const QString &k : t.keywords) {
        // The += adds to the list tag, so several keywords become separate entries.
        args << QStringLiteral("-XMP-dc:Subject+=") + k;
    }
    for (const QString &p : t.persons) {
        args << QStringLiteral("-XMP-iptcExt:PersonInImage+=") + p;
    }
    if (!t.faces.isEmpty()) {
        // A pet beside the faces: its name is no person's.
        args << QStringLiteral("-XMP-mwg-rs:RegionInfo={AppliedToDimensions={W=64,H=48,Unit=pixel},RegionList=[")
                + list(t.faces, QStringLiteral("{Name=%1,Type=Face,Area={X=0.5,Y=0.5,W=0.1,H=0.1,Unit=normalized}}"))
                + QStringLiteral(",{Name=Rex,Type=Pet,Area={X=0.2,Y=0.2,W=0.1,H=0.1,Unit=normalized}}]}");
    }
    if (!t.mpPeople.isEmpty()) {
        // A comma separates fields in this syntax, so the commas inside the rectangle are escaped
        // as "|,".
        args << QStringLiteral("-XMP-MP:RegionInfoMP={Regions=[")
                + list(t.mpPeople, QStringLiteral("{PersonDisplayName=%1,Rectangle=0.1|, 0.1|, 0.2|, 0.2}"))
                + QStringLiteral("]}");
    }
    args << photo.file;
    return args;
}

} // namespace

PhotoTags lisbonTags()
{
    PhotoTags tags;
    tags.taken = QStringLiteral("2024:05:12 14:03:27");
    tags.offset = QStringLiteral("+01:00");
    tags.where = GeneralModule::GeoPosition { 38.7223, -9.1393 };
    tags.make = QStringLiteral("Canon");
    tags.model = QStringLiteral("Canon EOS R6");
    tags.orientation = 6;
    tags.keywords = { QStringLiteral("Tram"), QStringLiteral("Azulejos") };
    tags.faces = { QStringLiteral("Ana") };
    tags.persons = { QStringLiteral("Bruno") };
    tags.mpPeople = { QStringLiteral("Clara") };
    return tags;
}

bool writeTaggedPhotos(const QVector<TaggedPhoto> &photos)
{
    QTemporaryFile argFile;
    if (!argFile.open()) {
        return false;
    }
    for (int i = 0; i < photos.size(); ++i) {
        if (!writePixels(photos[i].file)) {
            return false;
        }
        for (const QString &arg : arguments(photos[i])) {
            // An argument file holds one argument per line, so spaces need no quoting but an
            // argument must not contain a line break.
            argFile.write(arg.toUtf8() + '\n');
        }
        // Ends one photo's command and begins the next. The last needs none, as exiftool runs it
        // at the end of the file: three photos give two separators.
        if (i + 1 < photos.size()) {
            argFile.write("-execute\n");
        }
    }
    // Closing flushes the arguments for exiftool to read; the file itself stays until argFile is
    // destroyed.
    argFile.close();
    QProcess exiftool;
    exiftool.start(QStringLiteral("exiftool"), { QStringLiteral("-@"), argFile.fileName() });
    if (!exiftool.waitForFinished(120000) || exiftool.exitCode() != 0) {
        qWarning("exiftool: %s", exiftool.readAllStandardError().constData());
        return false;
    }
    return true;
}

} // namespace photos
