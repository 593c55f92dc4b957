#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

enum class PictureLoad {
    Loaded,
    Missing,     // no such file, or its drive is not ready
    Unreadable,  // the file is there but is no picture we can decode
};

// The most memory, in MB, that decoding one picture may take; beyond it the picture is unreadable. Qt's image
// readers are held to it (main.cpp), and HEIF decodes too.
constexpr int pictureMemoryLimitMB = 1024;

struct DecodedPicture {
    PictureLoad status = PictureLoad::Unreadable;
    QImage image;
    QSize naturalSize;  // pixel size after the EXIF orientation is applied
    bool exact = true;  // false for a picture shown early: the exact one follows
};

// Gets a picture that can be shown before the exact one is decoded, and says whether to go on to the exact one
// (true) or to stop there (false: the early picture is what the decode returns, and a later decode without
// `early` gives the exact one).
using EarlyPicture = std::function<bool(const DecodedPicture &)>;

// The size a picture decodes to for `shownSize`: never more than its natural size, one pixel high (or wide)
// for a sliver; empty when there is no room to show it.
QSize sizeToDecode(QSize natural, const std::function<QSize(QSize natural)> &shownSize);

// Reads only the header: the status and the natural size, without decoding the picture.
DecodedPicture readPictureSize(const QString &path);

// Decodes a picture straight at the size it is shown at: `shownSize` gets the natural size and returns the
// size to decode to (never more than the natural size). The EXIF orientation is applied. A caller that can
// show a picture twice passes `early`, which may get a first picture before the exact one is returned.
DecodedPicture decodePicture(
    const QString &path, const std::function<QSize(QSize natural)> &shownSize, const EarlyPicture &early = {});
