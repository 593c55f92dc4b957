#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Walks along the chapter and paragraph chains of the open album. Every record is found by its Id, never
// taken from wherever a record set was left, and every walk ends on a loop or a dangling link, so that a
// damaged album is read as far as its links go.
namespace StoryWalk {

struct Chapter {
    qint32 id = 0;
    QString name;
    qint32 previous = 0;
    qint32 next = 0;
    qint32 firstParagraph = 0;
};

struct Paragraph {
    qint32 id = 0;
    qint32 chapter = 0;
    qint32 previous = 0;
    qint32 next = 0;
};

// Leave rsChapter, rsParagraph on the record found.
std::optional<Chapter> findChapter(qint32 id);
std::optional<Paragraph> findParagraph(qint32 id);
// The chapter that starts the story ("[PreviousChapter]=0").
std::optional<Chapter> firstChapter();

// Where a navigation command takes the reader.
struct Target {
    enum class Show { Nothing, Chapter, Paragraph };
    Show show = Show::Nothing;
    qint32 chapter = 0;
    qint32 paragraph = 0; // with Show::Paragraph
};

// The next paragraph; past a chapter's last one, the first paragraph of the next chapter that has one,
// wrapping round to the start of the story.
Target nextParagraph(qint32 chapter, qint32 paragraph);
// The previous paragraph; before a chapter's first one, the last paragraph of the nearest previous chapter
// that has one; at the first of them, the same paragraph again.
Target previousParagraph(qint32 chapter, qint32 paragraph);
// The next chapter, or at the last one the last paragraph of the story.
Target nextChapter(qint32 chapter, qint32 paragraph);
// The chapter's first paragraph, or from there the previous chapter.
Target topOfChapter(qint32 chapter, qint32 paragraph);

} // namespace StoryWalk
