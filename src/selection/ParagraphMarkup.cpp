#include "selection/ParagraphMarkup.h"

#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"

#include <QVector>

#include <functional>

namespace GeneralModule {

namespace {

const int kCharacteristics = 12;
const QString kLegendName = QStringLiteral("Picture Legend");
const QString kStoredOpening = QStringLiteral("<[");
const QString kStoredClosing = QStringLiteral("]>");
const QString kDisplayOpening = QStringLiteral("<<");
const QString kDisplayClosing = QStringLiteral(">>");

struct Marker {
    QString text;
    QString replacement;
};

QString stored(const QString &name) { return kStoredOpening + name + kStoredClosing; }
QString displayed(const QString &name) { return kDisplayOpening + name + kDisplayClosing; }

// Replaces, left to right, each known marker that starts at an opening delimiter; where several start there,
// the shortest, which is the one that ends at the first closing delimiter. Anything else stays as typed, and a
// replacement is never scanned again, so the scan ends on any text. The markers are asked for only when the
// text has an opening delimiter.
QString replaceMarkers(const QString &text, const QString &opening, const std::function<QVector<Marker>()> &knownMarkers)
{
    qsizetype at = text.indexOf(opening);
    if (at < 0) {
        return text;
    }
    const QVector<Marker> known = knownMarkers();
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    while (at >= 0) {
        const QStringView rest = QStringView(text).sliced(at);
        const Marker *found = nullptr;
        for (const Marker &m : known) {
            if ((!found || m.text.size() < found->text.size()) && rest.startsWith(m.text)) {
                found = &m;
            }
        }
        if (found) {
            out += QStringView(text).sliced(copied, at - copied);
            out += found->replacement;
            copied = at + found->text.size();
            at = text.indexOf(opening, copied);
        } else {
            at = text.indexOf(opening, at + 1);
        }
    }
    out += QStringView(text).sliced(copied);
    return out;
}

QStringList displayNames()
{
    QStringList groups;
    for (int g = 0; g < kCharacteristics / 3; ++g) {
        groups.append(GetCaractLabel(g));
    }
    QStringList labels;
    for (int i = 0; i < kCharacteristics; ++i) {
        labels.append(i >= 6 && i <= 8 ? labels[i - 3] : GetCarLabel(i));
    }
    QStringList names;
    for (int i = 0; i < kCharacteristics; ++i) {
        names.append(labels[i] + QStringLiteral(" (") + groups[i / 3] + u')');
    }
    return names;
}

// Each known marker in one form with its other form: the legend, then characteristics 0 to 11.
QVector<Marker> conversions(bool toDisplay)
{
    QVector<Marker> markers{{stored(kLegendName), displayed(kLegendName)}};
    const QStringList names = displayNames();
    for (int i = 0; i < kCharacteristics; ++i) {
        markers.append({stored(QString::number(i)), displayed(names[i])});
    }
    if (!toDisplay) {
        for (Marker &m : markers) {
            m.text.swap(m.replacement);
        }
    }
    return markers;
}

} // namespace

QString CharacteristicDisplayName(int characteristic) { return displayNames().value(characteristic); }

QString InsertText(const QString &text, const QString &insertion, qint16 position)
{
    const qsizetype at = qBound<qsizetype>(0, qsizetype(position), text.size());
    return text.left(at) + insertion + text.mid(at);
}

QString ExpandPictureMarkers(const QString &text, const QString &file)
{
    rsImage->FindFirst(TextEquals(QStringLiteral("File"), file));
    const bool indexed = !rsImage->NoMatch();
    const auto value = [&](const QString &field, const QString &unindexed) {
        return indexed ? rsImage->Fields(field).toString() : unindexed;
    };
    const QString legend = value(QStringLiteral("Legend"), QString());
    if (text.isEmpty()) {
        return legend;
    }
    return replaceMarkers(text, kStoredOpening, [&] {
        QVector<Marker> markers{{stored(kLegendName), legend}};
        for (int i = 0; i < kCharacteristics; ++i) {
            markers.append({stored(QString::number(i)), value(QStringLiteral("Car%1").arg(i), QStringLiteral("-"))});
        }
        return markers;
    });
}

QString MarkersToDisplayForm(const QString &text)
{
    return replaceMarkers(text, kStoredOpening, [] { return conversions(true); });
}

QString MarkersToStoredForm(const QString &text)
{
    // Equal display names all turn into the lowest-numbered characteristic: the first of equal markers wins.
    return replaceMarkers(text, kDisplayOpening, [] { return conversions(false); });
}

TextSelection SelectMarkerAtCaret(const QString &text, int selectionStart, int selectionLength)
{
    const qsizetype s = selectionStart;
    const qsizetype e = qsizetype(selectionStart) + selectionLength;
    // A caret counts as inside from after the first "<" to between the two ">"; markers are visited left to
    // right, and the search always moves on, so it ends on any text.
    for (qsizetype from = 0;;) {
        const qsizetype open = text.indexOf(kDisplayOpening, from);
        const qsizetype close = text.indexOf(kDisplayClosing, from);
        if (open < 0 || close < 0) {
            return {selectionStart, selectionLength};
        }
        if ((open < s && s <= close + 1) || (open < e && e <= close + 1)) {
            return {int(open), int(close - open + 2)};
        }
        from = close + 1;
    }
}

QString DecodeHtmlText(const QString &text)
{
    static const std::pair<QString, QString> replacements[] = {
        {QStringLiteral("<P>"), QString()},
        {QStringLiteral("</P>"), QString()},
        {QStringLiteral("&egrave;"), QStringLiteral(u"\u00e8")},
        {QStringLiteral("&eacute;"), QStringLiteral(u"\u00e9")},
        {QStringLiteral("&ecirc;"), QStringLiteral(u"\u00ea")},
        {QStringLiteral("&agrave;"), QStringLiteral(u"\u00e0")},
        {QStringLiteral("&acirc;"), QStringLiteral(u"\u00e2")},
        {QStringLiteral("&ucirc;"), QStringLiteral(u"\u00fb")},
        {QStringLiteral("&icirc;"), QStringLiteral(u"\u00ee")},
        {QStringLiteral("&ocirc;"), QStringLiteral(u"\u00f4")},
        {QStringLiteral("&ugrave;"), QStringLiteral(u"\u00f9")},
        {QStringLiteral("&ccedil;"), QStringLiteral(u"\u00e7")},
    };
    QString out = text;
    for (const auto &[found, replacement] : replacements) {
        out = ReplaceAll(out, found, replacement, 1);
    }
    return out;
}

} // namespace GeneralModule
