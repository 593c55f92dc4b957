#include "reader/SlideShowDelay.h"

#include <cmath>

namespace SlideShowDelay {

namespace {

// The leading number: blanks, a sign, digits and a decimal part; 0 when the text starts with none.
double leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        ++i;
    }
    const qsizetype digits = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        ++i;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            ++i;
        }
    }
    if (i == digits || (i == digits + 1 && text[digits] == u'.')) {
        return 0;
    }
    return text.mid(start, i - start).toDouble();
}

} // namespace

QString proposal(qint16 stored)
{
    return stored > 0 ? QString::number(stored / 1000) : QStringLiteral("10");
}

Delay fromAnswer(const std::optional<QString> &answer)
{
    const double seconds = answer ? leadingNumber(*answer) : 0;
    if (!(seconds > 0)) {
        return {};
    }
    const double ms = std::nearbyint(seconds * 1000); // halves to the even neighbour
    if (ms < 1) {
        return {}; // a timer without delay would never let the user act
    }
    if (ms > largest) {
        return { largest, true };
    }
    return { qint16(ms), false };
}

} // namespace SlideShowDelay
