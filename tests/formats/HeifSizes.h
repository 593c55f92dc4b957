#pragma once

#include "catalogue/PictureDecoder.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// Small HEIC and AVIF pictures, wide and tall, of odd and even sizes, decoded at every shown width and every
// shown height from one pixel to their natural size. Shared by the decoding tests and the fuzz build, which
// runs it under the address sanitizer.
namespace photos {

using HeifDecode = std::function<DecodedPicture(const QString &file, QSize shown)>;

// Writes the pictures into `folder` and returns, for each shown size that `decode` gets wrong, what it got:
// a picture that is not loaded, not at the size asked, or whose corners are not the colours drawn there.
QStringList heifShownSizeFaults(const QString &folder, const HeifDecode &decode);

} // namespace photos
