#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// A corpus of damaged picture files, made by code from small pictures it draws: for each format Qt can
// read here (JPEG, PNG, GIF, BMP, and WebP and TIFF when their plugins are installed) the whole file, its
// header alone, a truncated body, a garbled body, enormous and zero dimensions, and the file under the
// extension of another format; plus files that are no picture at all. The fuzzers take it as their seed
// corpus; the windows that show pictures are tested on it (tests/catalogue_indexing/BrokenPicturesTest.cpp):
// write it, add each file to the album, show each in the window and compare what it shows with `expect`.
// Needs Qt Gui only.
namespace brokenpictures {

enum class Expect {
    Loaded, // the picture is whole, whatever its name says
    Unreadable, // no picture can be decoded from it
    Either, // the header is sound: a decoder may show what it could read of the body
};

struct Case {
    QString name; // a file name with the extension the case is about
    QByteArray bytes;
    Expect expect;
};

QVector<Case> corpus();

struct WrittenCase {
    QString path;
    Expect expect;
};

// Writes every case into `folder` (which must exist) and returns the paths; empty when a file cannot be
// written.
QVector<WrittenCase> writeCorpus(const QString &folder);

// The CRC-32 that a PNG chunk ends with.
quint32 crc32(const QByteArray &data);

// The expectation's name, for failure messages.
const char *expectName(Expect expect);

} // namespace brokenpictures
