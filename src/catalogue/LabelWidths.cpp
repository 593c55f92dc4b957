/*
 * Finds the widest of a numbered run of labels, measured in the window's font, and converts that
 * pixel width to the window's own scale.
 */
#include "catalogue/LabelWidths.h"

#include "platform/WindowScale.h"
#include "store/AlbumAccess.h"

#include <QFontMetricsF>
#include <QWidget>

namespace GeneralModule {

namespace {

template <typename Label>
double maxLabelWidth(const QWidget &window, int count, Label label)
{
    const QFontMetricsF metrics(window.font());
    double widest = 0;
    for (int n = 0; n < count; ++n) {
        // The "M" is a margin of one character.
        widest = qMax(widest, metrics.horizontalAdvance(label(n) + u'M'));
    }
    // Rounded up to whole pixels first, so the conversion starts from no less than the measured
    // width.
    return WindowScale(window.size()).unitsX(qCeil(widest));
}

} // namespace

double MaxCaractLabelWidth(const QWidget &window) { return maxLabelWidth(window, 4, GetCaractLabel); }

double MaxCarLabelWidth(const QWidget &window) { return maxLabelWidth(window, 12, GetCarLabel); }

} // namespace GeneralModule
