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
    // The "M" is a margin of one character; with no album open there are no labels to make room for.
    double widest = metrics.horizontalAdvance(QStringLiteral("M"));
    const int labels = albumIsOpen() ? count : 0;
    for (int n = 0; n < labels; ++n) {
        widest = qMax(widest, metrics.horizontalAdvance(label(n) + u'M'));
    }
    return WindowScale(window.size()).unitsX(qCeil(widest));
}

} // namespace

double MaxCaractLabelWidth(const QWidget &window) { return maxLabelWidth(window, 4, GetCaractLabel); }

double MaxCarLabelWidth(const QWidget &window) { return maxLabelWidth(window, 12, GetCarLabel); }

} // namespace GeneralModule
