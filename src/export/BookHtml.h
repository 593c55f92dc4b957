#pragma once

#include "export/BookPlan.h"

#include <QString>
#include <QVector>

// The book's pages: plain HTML with one style sheet and no script, readable on a phone and a large screen,
// a chapter to a printed page.
namespace BookHtml {

constexpr auto PictureFolder = "pictures";

// The text as typed: < > & and quotes escaped, line breaks kept.
QString escape(const QString &text);
// The same on one line, for a page's title and a picture's alternative text, where markup is not read: each
// line break is a blank.
QString escapeLine(const QString &text);

QString styleSheet();
// The cover: the album's name and the story's first picture (the first of those marked in `written`), then
// its chapters in reading order.
QString indexPage(const BookPlan &plan, const QVector<bool> &written, int longEdge);
// One chapter with its paragraphs in order; only the pictures marked in `written` are shown, at the size of
// their copies, each with its legend under it unless the paragraph's text tells it.
QString chapterPage(const BookPlan &plan, int chapter, const QVector<bool> &written, int longEdge);

} // namespace BookHtml
