#pragma once

#include <QSize>
#include <QString>

// The book's copies of the pictures: upright JPEG files no larger than the pictures themselves.
namespace BookPictures {

constexpr int DefaultLongEdge = 1600;
constexpr int Quality = 85;

enum class Written { Done, Unreadable, Failed };

// The size of the copy of a picture of `natural` size: at most `longEdge` pixels on its long side (0: its
// own size), never enlarged.
QSize copySize(QSize natural, int longEdge);

// Decodes `source` straight at the copy's size, EXIF orientation applied, and writes it to `target`.
// Unreadable: the picture could not be decoded; Failed: the copy could not be written.
Written writeCopy(const QString &source, const QString &target, int longEdge);

} // namespace BookPictures
