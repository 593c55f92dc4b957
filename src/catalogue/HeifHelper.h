#pragma once

#include "catalogue/PictureDecoder.h"

#include <QString>

#include <functional>

// HEIF pictures read by the HEIF helper, a process of the program's own (lumibook-heif, in its helper folder),
// so that libheif failing on a damaged file (an assertion, a read out of bounds) ends that process and not
// the program: the picture is then unreadable, as is one whose helper answers nothing for a minute, and the
// next picture gets a new helper. Each helper serves one picture at a time and is kept for the next: up to
// one a core decode, beside two that read headers only, so that a header is never kept waiting behind long
// decodes. Decodes share one budget of memory within the program. Safe from any thread.
//
// Should no helper start at all (a broken installation), the pictures are read in this process instead, so
// that none is taken for damaged.

DecodedPicture readHeifSizeApart(const QString &path);

DecodedPicture decodeHeifApart(const QString &path, const std::function<QSize(QSize natural)> &shownSize);

// The same decode in this process, within the same budget: what a program with no helper falls back on.
DecodedPicture decodeHeifHere(const QString &path, const std::function<QSize(QSize natural)> &shownSize);
