#pragma once

#include <QString>

// Markers in paragraph texts: stored as "<[Picture Legend]>" and "<[" number "]>", displayed as
// "<<Picture Legend>>" and "<<" label " (" group label ")>>". Text that is no known marker, including broken
// or unknown markers, is kept as typed.
namespace GeneralModule {

// The characteristic's label and its group's label: "Town (Where)". Characteristics 6 to 8 carry the labels
// of 3 to 5 and differ by their group label.
QString CharacteristicDisplayName(int characteristic);

// The first `position` characters, the insertion, then the rest; the position is kept within the text.
QString InsertText(const QString &text, const QString &insertion, qint16 position);

// The text with its stored markers replaced by the picture's legend and characteristic values; an empty
// text reads as the legend. Leaves rsImage on the picture's row. A picture missing from the index reads as
// one never indexed: an empty legend and "-" values.
QString ExpandPictureMarkers(const QString &text, const QString &file);

QString MarkersToDisplayForm(const QString &text);
QString MarkersToStoredForm(const QString &text);

struct TextSelection {
    int start = 0;  // characters before the selection
    int length = 0;
    bool operator==(const TextSelection &) const = default;
};

// When the caret or either end of the selection lies inside a display marker, the whole marker; otherwise
// the selection as given.
TextSelection SelectMarkerAtCaret(const QString &text, int selectionStart, int selectionLength);

// Drops "<P>" and "</P>" and decodes the French accented letters typed as HTML entities.
QString DecodeHtmlText(const QString &text);

} // namespace GeneralModule
