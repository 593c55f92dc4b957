#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

class QIODevice;

// The bytes of a file, read on demand where its structure points: its first bytes in one read, the farther
// ranges a few kilobytes at a time, so that the data at the head of a large picture costs a read or two. Also
// serves bytes held in memory. A view it gives stays valid as long as the object lives.
class FileBytes {
public:
    explicit FileBytes(QIODevice &device); // a file open for reading, never a sequential device
    explicit FileBytes(QByteArray bytes);
    // The regular file at `path`; a pipe or a device is never opened, and reads as no bytes.
    explicit FileBytes(const QString &path);
    ~FileBytes();
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;

    qint64 size() const { return size_; }
    // The `length` bytes at `at`, fewer where the data ends, none outside it.
    QByteArrayView read(qint64 at, qint64 length);

private:
    struct Chunk {
        qint64 at;
        QByteArray bytes;
    };
    QIODevice *device_ = nullptr;
    int descriptor_ = -1;
    qint64 size_ = 0;
    std::vector<Chunk> chunks_; // never reallocated data: each chunk's bytes stay where they were read
};
