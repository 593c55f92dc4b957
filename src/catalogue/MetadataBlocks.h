#pragma once

#include <QByteArray>

class FileBytes;

// Where a picture file keeps its EXIF and XMP data, found by walking its container's structure (JPEG
// segments, PNG and WebP chunks, HEIF boxes) and reading only those blocks.
struct MetadataBlocks {
    enum class Container { Unknown, Jpeg, Png, WebP, Heif, Tiff, Gif, Bmp };
    Container container = Container::Unknown;
    QByteArray exif; // from its TIFF header on; a TIFF file is its own EXIF layout and leaves this empty
    QByteArray xmp; // the XMP packet
    // Data held in a form not read here (a compressed XMP chunk, an XMP packet continued in extended
    // segments, EXIF in a PNG text chunk, a HEIF item stored compressed), or a structure that could not be
    // walked to its end.
    bool unread = false;
};

// The blocks of the file that `bytes` reads.
MetadataBlocks readMetadataBlocks(FileBytes &bytes);
