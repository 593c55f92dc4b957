#pragma once

#include <QSizeF>
#include <QString>

namespace GeneralModule {

// Replaces each occurrence of `search` from 1-based position `start` on; a replacement is never searched
// again. An empty `search` returns the text unchanged.
QString ReplaceAll(const QString &text, const QString &search, const QString &replacement, qint16 start);

// A text as a pattern that matches only itself: [ * # ? written as one-character classes.
QString LiteralPattern(const QString &text);

// Chapter names and characteristic values begin with a letter or a figure, of any script.
bool FollowsNameRule(const QString &name);

// Text up to and including the last '/'; empty without one.
QString FolderOf(const QString &path);
// Text after the last '/'; the whole text without one.
QString FileNameOf(const QString &path);

void ShowBusyPointer();
void ShowNormalPointer();

// The size a picture of `natural` size takes in a box of at most maxHeight x maxWidth: proportions kept,
// never enlarged.
QSizeF FitPictureSize(QSizeF natural, double maxHeight, double maxWidth);

// Doubles each apostrophe, for a text between apostrophes in a criteria.
QString QuoteText(const QString &text);
// "[field]='text'", the text quoted: a criteria that a field equals a text.
QString TextEquals(const QString &field, const QString &text);

// The album's one rule for letter case, for every letter: a character stands for its simple Unicode case
// folding, except that no character outside ASCII is taken for an ASCII one (the Kelvin sign is not a "k"),
// so that texts of ASCII alone compare as SQLite's NOCASE compares them.
char32_t foldLetter(char32_t c);
bool isAscii(QStringView text);
// A text as the album compares it: equal keys for texts the album takes as equal, for hashing paths the way
// the album matches them.
QString CompareKey(const QString &text);

} // namespace GeneralModule
