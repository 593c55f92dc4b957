#pragma once

#include <QString>

#include <array>
#include <optional>

// The paragraph rows as the paragraph editor reads and writes them. Each command that writes runs in one
// transaction: an interruption leaves the chain as it was before the command or as it is after it.
namespace ParagraphEditing {

constexpr int filterCount = 12;
using Filters = std::array<QString, filterCount>;

// What the editor holds of a paragraph: the text in stored form, the twelve filter values, the chapter.
struct Paragraph {
    QString text;
    Filters filters;
    qint32 chapter = 0;
};

// The paragraph's row, leaving rsParagraph on it; nullopt when no row has this Id.
std::optional<Paragraph> readParagraph(qint32 id);

// A new row in the chapter, linked to nothing, with empty text and all filters "*". Returns its Id.
qint32 CreateParagraph(qint32 chapterId);

// A new paragraph that heads the chapter, before the one that headed it (if any), created and linked in one
// transaction, so that no interruption leaves a row outside the chain. Returns its Id.
qint32 CreateFirstParagraph(qint32 chapterId);

// Writes the text, the filters and the chapter into the row, drops the paragraph's draft, then points its neighbours
// back at it (the chapter's FirstParagraph when it has no previous one). A link to a missing row is left alone, so that
// no other row is written. Throws EngineError 3021 when the row itself is gone.
void SaveParagraph(qint32 id, const Paragraph &edited);

// Saves `current` and inserts a new paragraph after it, with empty text and the filters `current` had in the
// album before this save. Returns the new paragraph's Id.
qint32 CreateNext(qint32 current, const Paragraph &edited);

// Saves `current`, then removes it from the album and from its chapter's chain. Returns the paragraph to
// show instead: the next one, else the previous one, else 0 (the chapter is empty).
qint32 DeleteParagraph(qint32 current, const Paragraph &edited);

// What was typed into a paragraph since it was last saved, kept among the album's settings while the user
// types (so it is encrypted with the album and survives a kill), without touching the paragraph's row. A
// save drops it; one found when the paragraph is shown again is what a stopped program left. A draft holds the
// text and the filters; its chapter is the paragraph's.
void keepDraft(qint32 id, const Paragraph &edited);
std::optional<Paragraph> draftOf(qint32 id);
void dropDraft(qint32 id);

// The name of a chapter, or nullopt when there is no such chapter.
std::optional<QString> chapterName(qint32 chapterId);

// Whether a picture is linked to the paragraph, and linking or unlinking it; a link that is already as asked
// is not written again.
bool isLinked(qint32 paragraphId, const QString &file);
void setLinked(qint32 paragraphId, const QString &file, bool linked);

// The bound of the preview's candidates: a paragraph that filters nothing shows a sample of all pictures.
qint32 previewBound(const Filters &filters);

} // namespace ParagraphEditing
