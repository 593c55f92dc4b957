/*
 * Works out where a navigation command leads by following the id links between chapter and
 * paragraph records; it returns a target and displays nothing. Lookups move the shared record sets
 * and copy the record found into a plain struct, so a walk can keep its values while the record
 * sets move on. Code that needs a record set on a certain record must therefore find that record
 * again after a walk. An id of 0 means no link, and the sets of ids already seen end the walks on
 * looped chains.
 */
#include "reader/StoryWalk.h"

#include "store/AlbumAccess.h"

#include <QSet>

namespace StoryWalk {

using namespace GeneralModule;

namespace {

using Show = Target::Show;

// Reads whatever record rsChapter stands on, so callers check NoMatch first.
Chapter chapterHere()
{
    Recordset &rs = *rsChapter;
    return Chapter { rs.Fields(QStringLiteral("Id")).toInt(), rs.Fields(QStringLiteral("Name")).toString(),
        rs.Fields(QStringLiteral("PreviousChapter")).toInt(), rs.Fields(QStringLiteral("NextChapter")).toInt(),
        rs.Fields(QStringLiteral("FirstParagraph")).toInt() };
}

// Follows NextParagraph (or PreviousParagraph) as far as the links go.
qint32 endOfChain(qint32 from, bool forward)
{
    QSet<qint32> seen { from };
    qint32 at = from;
    for (;;) {
        const auto p = findParagraph(at);
        const qint32 step = p ? (forward ? p->next : p->previous) : 0;
        // A step is taken only when its record exists, so the walk ends on the last paragraph that
        // can be reached. With links 4 to 5, 5 to 6 and 6 back to 4, a walk forward from 4 ends at
        // 6.
        if (step <= 0 || seen.contains(step) || !findParagraph(step)) {
            return at;
        }
        seen.insert(step);
        at = step;
    }
}

// The nearest chapter before `chapter` that has a paragraph.
std::optional<Chapter> previousWithParagraphs(const Chapter &chapter)
{
    // The starting chapter counts as seen, so a loop that leads back to it ends the search.
    QSet<qint32> seen { chapter.id };
    for (qint32 at = chapter.previous; at > 0 && !seen.contains(at);) {
        seen.insert(at);
        const auto c = findChapter(at);
        // Without the record there is no further link to follow, so the search ends here.
        if (!c) {
            return std::nullopt;
        }
        if (c->firstParagraph > 0 && findParagraph(c->firstParagraph)) {
            return c;
        }
        at = c->previous;
    }
    return std::nullopt;
}

} // namespace

std::optional<Chapter> findChapter(qint32 id)
{
    rsChapter->FindFirst(QStringLiteral("[Id]=") + QString::number(id));
    if (rsChapter->NoMatch()) {
        return std::nullopt;
    }
    return chapterHere();
}

std::optional<Chapter> firstChapter()
{
    rsChapter->FindFirst(QStringLiteral("[PreviousChapter]=0"));
    if (rsChapter->NoMatch()) {
        return std::nullopt;
    }
    return chapterHere();
}

std::optional<Paragraph> findParagraph(qint32 id)
{
    rsParagraph->FindFirst(QStringLiteral("[Id]=") + QString::number(id));
    if (rsParagraph->NoMatch()) {
        return std::nullopt;
    }
    Recordset &rs = *rsParagraph;
    return Paragraph { rs.Fields(QStringLiteral("Id")).toInt(), rs.Fields(QStringLiteral("Chapter")).toInt(),
        rs.Fields(QStringLiteral("PreviousParagraph")).toInt(), rs.Fields(QStringLiteral("NextParagraph")).toInt() };
}

Target nextParagraph(qint32 chapter, qint32 paragraph)
{
    const auto p = paragraph != 0 ? findParagraph(paragraph) : std::nullopt;
    if (!p) {
        return {};
    }
    // The chapter is handed back as it was given; the paragraph's own chapter field is not
    // consulted.
    if (p->next != 0 && findParagraph(p->next)) {
        return { Show::Paragraph, chapter, p->next };
    }
    // Past the chapter's end: the next chapter with a paragraph; after the last chapter, the first one.
    QSet<qint32> seen { chapter };
    qint32 at = chapter;
    for (;;) {
        const auto here = findChapter(at);
        const qint32 next = here ? here->next : 0;
        // A link of 0 and a link to a lost chapter are treated alike: both go on from the first
        // chapter.
        auto c = next >= 1 ? findChapter(next) : std::nullopt;
        if (!c) {
            c = firstChapter();
        }
        if (!c) {
            return {};
        }
        // Tested before the check for seen chapters, so that a story with a single chapter starts
        // again: from chapter 1 with no next one, firstChapter gives 1 again, and its first
        // paragraph makes it the target although 1 is already in the set.
        if (c->firstParagraph >= 1 && findParagraph(c->firstParagraph)) {
            return { Show::Chapter, c->id, 0 };
        }
        if (seen.contains(c->id)) {
            return {}; // round the whole story without a paragraph
        }
        seen.insert(c->id);
        at = c->id;
    }
}

Target previousParagraph(qint32 chapter, qint32 paragraph)
{
    const auto p = paragraph != 0 ? findParagraph(paragraph) : std::nullopt;
    if (!p) {
        return {};
    }
    if (p->previous != 0 && findParagraph(p->previous)) {
        return { Show::Paragraph, chapter, p->previous };
    }
    const auto c = findChapter(chapter);
    if (!c) {
        // Without the chapter's record there is no way further back, so the same paragraph is
        // shown again.
        return { Show::Paragraph, chapter, paragraph };
    }
    if (const auto before = previousWithParagraphs(*c)) {
        // The chapter record holds only its first paragraph, so the last one is reached by
        // following the chain forward from there.
        return { Show::Paragraph, before->id, endOfChain(before->firstParagraph, true) };
    }
    // No wrap-around backwards: the first paragraph again, with new pictures.
    const qint32 first = c->firstParagraph > 0 && findParagraph(c->firstParagraph) ? c->firstParagraph : paragraph;
    return { Show::Paragraph, chapter, first };
}

Target nextChapter(qint32 chapter, qint32 paragraph)
{
    const auto c = chapter != 0 ? findChapter(chapter) : std::nullopt;
    if (!c) {
        return {};
    }
    // The next chapter needs only to exist. Unlike nextParagraph, this step also stops at a
    // chapter without paragraphs, which DisplayChapter shows as an empty one.
    if (c->next > 0 && findChapter(c->next)) {
        return { Show::Chapter, c->next, 0 };
    }
    // The last chapter: the story's last paragraph.
    if (paragraph > 0 && findParagraph(paragraph)) {
        return { Show::Paragraph, chapter, endOfChain(paragraph, true) };
    }
    // The last chapter has no paragraph to start from, so the story ends in the nearest earlier
    // chapter that has one.
    if (const auto before = previousWithParagraphs(*c)) {
        return { Show::Paragraph, before->id, endOfChain(before->firstParagraph, true) };
    }
    return {};
}

Target topOfChapter(qint32 chapter, qint32 paragraph)
{
    const auto c = chapter != 0 ? findChapter(chapter) : std::nullopt;
    if (!c) {
        return {};
    }
    const auto p = paragraph > 0 ? findParagraph(paragraph) : std::nullopt;
    // A paragraph before this one means that the top is not reached yet. The top is found by
    // following the chain backwards, not from the chapter's FirstParagraph.
    if (p && p->previous > 0 && findParagraph(p->previous)) {
        return { Show::Paragraph, chapter, endOfChain(paragraph, false) };
    }
    if (p) {
        if (c->previous > 0 && findChapter(c->previous)) {
            return { Show::Chapter, c->previous, 0 };
        }
        // Already at the first paragraph of a chapter with none before it: the reader stays where
        // it is.
        return {};
    }
    // An empty chapter: the nearest previous chapter that has a paragraph.
    if (const auto before = previousWithParagraphs(*c)) {
        return { Show::Chapter, before->id, 0 };
    }
    return {};
}

} // namespace StoryWalk
