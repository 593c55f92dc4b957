// The markup procedures on any text. Input: a 16-bit position and a 16-bit selection length (little
// endian), then the paragraph's text, a line break and the text to insert. Besides ending on any text:
// the display and stored forms turn into each other, a text without markers comes back as it was, the
// marker selection stays inside the text, and an insertion lands where it is asked to.
#include "FuzzSupport.h"

#include "selection/ParagraphMarkup.h"
#include "store/AlbumAccess.h"

#include <cstring>

using namespace GeneralModule;

namespace {

// The path of the record added at start-up, so that expansion also runs for a picture the album
// knows.
const QString kIndexed = QStringLiteral("/photos/indexed.jpg");

qint16 number(const uint8_t *data)
{
    // The low byte comes first: 0x2C 0x01 gives 44 + 256 = 300. The cast to a signed type turns
    // 0xFF 0xFF into -1, so negative positions and lengths reach the checks too.
    return qint16(quint16(data[0]) | quint16(data[1]) << 8);
}

void checkForms(const QString &text)
{
    const QString display = MarkersToDisplayForm(text);
    // A "<<" already in the text can't be told from one the conversion made, so the way back is
    // compared only without it. The check below leaves out "<[" for the same reason.
    if (!text.contains(QLatin1String("<<")) && MarkersToStoredForm(display) != text) {
        fuzzing::fail("the display form turns back into the stored form", text + u'\n' + display);
    }
    const QString stored = MarkersToStoredForm(text);
    if (!text.contains(QLatin1String("<[")) && MarkersToDisplayForm(stored) != text) {
        fuzzing::fail("the stored form turns back into the display form", text + u'\n' + stored);
    }
}

void checkExpansion(const QString &text)
{
    for (const QString &file : { kIndexed, QStringLiteral("/photos/never indexed.jpg") }) {
        const QString expanded = ExpandPictureMarkers(text, file);
        // Texts that are empty or hold "<[" are still expanded, but only to see that the call
        // ends; their result isn't compared.
        if (!text.isEmpty() && !text.contains(QLatin1String("<[")) && expanded != text) {
            fuzzing::fail("a text without stored markers is shown as it is", text + u'\n' + expanded);
        }
    }
}

void checkSelection(const QString &text, int start, int length)
{
    const TextSelection selection = SelectMarkerAtCaret(text, start, length);
    // An unchanged selection counts as no marker found and is accepted even when it lies outside
    // the text.
    if (selection == TextSelection { start, length }) {
        return;
    }
    // QStringView::mid clamps to the text, so this is harmless before the bounds are tested. It
    // also reads a negative length as "to the end", which is why the length is tested on its own
    // below; 4 is the size of the shortest marker, "<<>>".
    const QStringView chosen = QStringView(text).mid(selection.start, selection.length);
    if (selection.start < 0 || selection.length < 4 || selection.start + selection.length > text.size()
        || !chosen.startsWith(QLatin1String("<<")) || !chosen.endsWith(QLatin1String(">>"))) {
        fuzzing::fail("the marker selection is a whole display marker of the text",
            text
                + QStringLiteral("\n%1 %2 -> %3 %4").arg(start).arg(length).arg(selection.start).arg(selection.length));
    }
}

void checkInsertion(const QString &text, const QString &insertion, qint16 position)
{
    const QString out = InsertText(text, insertion, position);
    // Positions outside the text are expected to clamp to its ends: in a text of 5 characters, -1
    // means 0 and 300 means 5.
    const qsizetype at = qBound<qsizetype>(0, qsizetype(position), text.size());
    if (out.size() != text.size() + insertion.size() || QStringView(out).mid(at, insertion.size()) != insertion) {
        fuzzing::fail("the insertion lands at its position", text + u'\n' + insertion);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Must precede any use of rsImage, as it opens the album.
    fuzzing::startRun(argc, argv);
    rsImage->AddNew();
    rsImage->Fields(QStringLiteral("File")) = kIndexed;
    // The fields hold markers themselves, in both forms, so expanding a marker for this picture
    // can bring in text that looks like a marker again.
    rsImage->Fields(QStringLiteral("Legend")) = QStringLiteral("<<Picture Legend>> of <[3]>");
    rsImage->Fields(QStringLiteral("Car3")) = QStringLiteral("<[Picture Legend]>");
    rsImage->Update();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The two numbers take four bytes; a shorter input has no text to test.
    if (size < 4) {
        return 0;
    }
    const qint16 position = number(data);
    const qint16 length = number(data + 2);
    const QString input = fuzzing::text(data + 4, size - 4);
    const qsizetype lineBreak = input.indexOf(u'\n');
    // Only the first line break splits: "ab\ncd\nef" gives the text "ab" and the insertion
    // "cd\nef". Without a break the insertion is empty.
    const QString text = lineBreak < 0 ? input : input.left(lineBreak);
    const QString insertion = lineBreak < 0 ? QString() : input.mid(lineBreak + 1);

    checkForms(text);
    checkExpansion(text);
    checkSelection(text, position, length);
    checkInsertion(text, insertion, position);
    const QString decoded = DecodeHtmlText(text);
    if (decoded.size() > text.size()) {
        fuzzing::fail("decoding HTML never lengthens a text", text);
    }
    return 0;
}
