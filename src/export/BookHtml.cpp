/*
 * Builds the HTML text and style sheet of an exported book as strings; writing them to disk is
 * left to the caller. `indexPage` and `chapterPage` both open with `pageStart` and close with
 * `kPageEnd`, and add pieces made by `link`, `picture`, `figure` and `neighbour` in between. The
 * `written` flags are indexed like the plan's pictures and decide which ones a page shows, so they
 * must be final before a page is built. Titles, names, legends and paragraph text pass through
 * `escape` or `escapeLine` on their way into the markup.
 */
#include "export/BookHtml.h"

#include "export/BookPictures.h"

namespace BookHtml {

namespace {

// The style sheet is linked by a relative name, so it must be written under that name in the same
// folder as the pages.
QString pageStart(const QString &title)
{
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                          "<title>%1</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n")
        .arg(escapeLine(title));
}

const QString kPageEnd = QStringLiteral("</body>\n</html>\n");

// Only `text` is escaped; `page` and `rel` go into the attributes as they are, so they must
// already be fit for that. The three values are filled in by one `arg` call, so a "%1" inside a
// chapter name stays as typed.
QString link(const QString &page, const QString &text, const QString &rel = {})
{
    const QString relation = rel.isEmpty() ? QString() : QStringLiteral(" rel=\"%1\"").arg(rel);
    return QStringLiteral("<a href=\"%1\"%2>%3</a>").arg(page, relation, escape(text));
}

QString picture(const BookPicture &p, const QString &legend, int longEdge)
{
    const QSize size = BookPictures::copySize(p.naturalSize, longEdge);
    // The legend is filled in last, so that a percent sequence in it is not taken for a place
    // still to be filled.
    return QStringLiteral("<img src=\"%1/%2\" width=\"%3\" height=\"%4\" alt=\"%5\">\n")
        .arg(QLatin1String(PictureFolder), p.name)
        .arg(size.width())
        .arg(size.height())
        .arg(escapeLine(legend));
}

// A picture with its legend under it, unless the text beside it already tells it.
QString figure(const BookPicture &p, const BookIllustration &shown, const QString &text, int longEdge)
{
    QString html = QStringLiteral("<figure>\n") + picture(p, shown.legend, longEdge);
    // The match is exact, case included: the legend "Paris" gets no caption beside "We reached
    // Paris", but does beside "PARIS". The alt text carries the legend either way.
    if (!shown.legend.isEmpty() && !text.contains(shown.legend)) {
        html += QStringLiteral("<figcaption>") + escape(shown.legend) + QStringLiteral("</figcaption>\n");
    }
    return html + QStringLiteral("</figure>\n");
}

// The link to a neighbouring chapter, or an empty place that keeps the contents link in the middle.
QString neighbour(const BookPlan &plan, int chapter, bool next)
{
    // `chapterPage` asks for the chapters on both sides without checking: of three chapters, the
    // first asks for -1 and the last for 3, and both get the empty place.
    if (chapter < 0 || chapter >= plan.chapters.size()) {
        return QStringLiteral("<span></span>");
    }
    const BookChapter &c = plan.chapters[chapter];
    return next ? link(c.page, c.name + QStringLiteral(" \u2192"), QStringLiteral("next"))
                : link(c.page, QStringLiteral("\u2190 ") + c.name, QStringLiteral("prev"));
}

} // namespace

// Works in one pass over the source, so the "&" of an entity just added is not escaped again.
// Quotes are replaced too, which lets the result stand inside an attribute.
QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        case u'\r':
            // A CR LF pair counts as one line break: "a\r\nb" gives a single <br>, while "a\n\rb"
            // gives two.
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            out += QStringLiteral("<br>\n");
            break;
        case u'\n':
            out += QStringLiteral("<br>\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// For titles and attributes, where a <br> would show as text instead of breaking the line.
QString escapeLine(const QString &text)
{
    QString line = text;
    // The pair goes first, or it would leave two spaces.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return escape(line);
}

// The class names must match those the page functions emit. Automatic width and height override
// the size attributes of the images, so a picture held back by a maximum keeps its proportions.
QString styleSheet()
{
    return QStringLiteral(R"(body {
    margin: 0 auto;
    max-width: 64rem;
    padding: 1rem 1.25rem 2rem;
    font-family: Georgia, "Times New Roman", serif;
    font-size: 1.125rem;
    line-height: 1.55;
    color: #222;
    background: #fbfaf7;
}
h1 {
    font-size: 2rem;
    line-height: 1.2;
    margin: 1.5rem 0;
}
a {
    color: #3a5f8f;
}
nav {
    display: flex;
    flex-wrap: wrap;
    justify-content: space-between;
    gap: 0.5rem 1rem;
    font-family: sans-serif;
    font-size: 1rem;
}
.chapters li {
    margin: 0.4rem 0;
}
.paragraph {
    margin: 2.5rem 0;
}
.pictures {
    display: flex;
    flex-wrap: wrap;
    justify-content: center;
    align-items: flex-end;
    gap: 0.75rem;
}
.cover {
    text-align: center;
}
.cover img {
    max-width: 100%;
    height: auto;
    max-height: 70vh;
    box-shadow: 0 1px 4px rgba(0, 0, 0, 0.25);
}
.pictures figure {
    margin: 0;
    max-width: 100%;
    text-align: center;
}
.pictures figcaption {
    font-size: 0.95rem;
    font-style: italic;
    margin-top: 0.3rem;
}
.pictures img {
    width: auto;
    height: auto;
    max-width: 100%;
    max-height: 85vh;
    object-fit: contain;
    box-shadow: 0 1px 4px rgba(0, 0, 0, 0.25);
}
.paragraph p {
    margin: 1rem auto 0;
    max-width: 40rem;
    text-align: center;
}
@media print {
    body {
        max-width: none;
        background: none;
    }
    nav {
        display: none;
    }
    .chapter {
        break-before: page;
    }
    .paragraph {
        break-inside: avoid;
    }
    .pictures img {
        max-height: 60vh;
        box-shadow: none;
    }
}
)");
}

QString indexPage(const BookPlan &plan, const QVector<bool> &written, int longEdge)
{
    QString html = pageStart(plan.title);
    html += QStringLiteral("<main>\n<header class=\"cover\">\n<h1>%1</h1>\n").arg(escape(plan.title));
    // The story's first picture on its cover.
    const qsizetype first = written.indexOf(true);
    // With the flags false, true, true the cover shows picture 1; when no picture was written the
    // index is -1 and the cover has only the title.
    if (first >= 0 && first < plan.pictures.size()) {
        html += picture(plan.pictures[first], plan.title, longEdge);
    }
    html += QStringLiteral("</header>\n<ol class=\"chapters\">\n");
    for (const BookChapter &chapter : plan.chapters) {
        html += QStringLiteral("<li>") + link(chapter.page, chapter.name) + QStringLiteral("</li>\n");
    }
    html += QStringLiteral("</ol>\n</main>\n") + kPageEnd;
    return html;
}

// `chapter` must be a valid index into the plan's chapters; it is not checked here.
QString chapterPage(const BookPlan &plan, int chapter, const QVector<bool> &written, int longEdge)
{
    const BookChapter &c = plan.chapters[chapter];
    QString html = pageStart(c.name + QStringLiteral(" - ") + plan.title);
    html += QStringLiteral("<nav>") + link(QStringLiteral("index.html"), plan.title) + QStringLiteral("</nav>\n");
    html += QStringLiteral("<main class=\"chapter\">\n<h1>%1</h1>\n").arg(escape(c.name));
    for (const BookParagraph &paragraph : c.paragraphs) {
        // The text reads as the reader's legend does: for the last picture shown.
        QString text = paragraph.text;
        // The text is settled before any figure is built, because `figure` compares each legend
        // with it. If the last of three pictures was not written, the second one's text is used;
        // if none was, the paragraph's own text stays.
        for (const BookIllustration &shown : paragraph.illustrations) {
            // `value` gives false for an index outside the flags, so such a picture is left out.
            if (written.value(shown.picture)) {
                text = shown.text;
            }
        }
        QString pictures;
        for (const BookIllustration &shown : paragraph.illustrations) {
            if (written.value(shown.picture)) {
                pictures += figure(plan.pictures[shown.picture], shown, text, longEdge);
            }
        }
        // A paragraph with neither text nor a written picture would only leave a blank gap.
        if (pictures.isEmpty() && text.isEmpty()) {
            continue;
        }
        html += QStringLiteral("<section class=\"paragraph\">\n");
        if (!pictures.isEmpty()) {
            html += QStringLiteral("<div class=\"pictures\">\n") + pictures + QStringLiteral("</div>\n");
        }
        if (!text.isEmpty()) {
            html += QStringLiteral("<p>") + escape(text) + QStringLiteral("</p>\n");
        }
        html += QStringLiteral("</section>\n");
    }
    html += QStringLiteral("</main>\n<nav>\n");
    html += neighbour(plan, chapter - 1, false) + u'\n';
    html += link(QStringLiteral("index.html"), QStringLiteral("Contents")) + u'\n';
    html += neighbour(plan, chapter + 1, true);
    html += QStringLiteral("\n</nav>\n") + kPageEnd;
    return html;
}

} // namespace BookHtml
