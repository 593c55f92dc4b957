#pragma once

#include "catalogue/PictureDecoder.h"

#include <QByteArray>
#include <QSize>

#include <optional>

// What the program and its HEIF helper (lumibook-heif) say to each other over a stream socket: frames of a
// kind (one byte), a body length (four bytes, this machine's order) and the body. The helper reads on its
// standard input and writes on its standard output.
//
//   program                         helper
//   ReadSize path                   -> Result
//   Decode path                     -> Natural size
//   Shown size                      -> Memory mb (when it will decode)
//   Go                              -> Result
//
// A Result may come in place of any of the helper's frames, when the picture cannot be read that far.
namespace heifprotocol {

enum class Kind : char {
    ReadSize = 'S',
    Decode = 'D',
    Natural = 'N',
    Shown = 'W',
    Memory = 'M',
    Go = 'G',
    Result = 'R',
};

struct Frame {
    Kind kind;
    QByteArray body;
};

// False when the other side is gone.
bool send(int fd, Kind kind, const QByteArray &body = {}, QByteArrayView tail = {});
// Waits at most `timeoutMs` for the whole frame (-1: for ever); nothing when the other side is gone, sent
// something that is no frame, or took longer.
std::optional<Frame> receive(int fd, int timeoutMs);

QByteArray sizeBody(QSize size);
QSize sizeOf(const QByteArray &body);
QByteArray numberBody(int number);
int numberOf(const QByteArray &body);

// A Result: the status, the natural size and the pixels, in the format the decoder gives them.
bool sendResult(int fd, const DecodedPicture &picture);
// The picture of a Result frame; its pixels stay in the frame's body, shared, not copied.
std::optional<DecodedPicture> resultOf(const QByteArray &body);

} // namespace heifprotocol
