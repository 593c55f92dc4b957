/*
 * Text, path, pointer and picture-size helpers that hold no data of their own. Several build
 * criteria for album searches: TextEquals relies on QuoteText, and LiteralPattern disarms
 * wildcards. CompareKey applies foldLetter to whole texts, with a shortcut for pure ASCII that
 * must give the same result. The pointer functions change the application's cursor through
 * setPointer and do nothing without a GUI application.
 */
#include "store/CommonProcedures.h"

#include "store/GeneralModule.h"

#include <QCursor>
#include <QGuiApplication>

namespace GeneralModule {

// A `start` below 1 counts as 1, and one past the end returns the text unchanged. The search
// resumes after each replacement, so it ends even when the replacement contains `search`: "aaa"
// with "a" to "aa" from 2 gives "aaaaa".
QString ReplaceAll(const QString &text, const QString &search, const QString &replacement, qint16 start)
{
    if (search.isEmpty()) {
        return text;
    }
    QString t = text;
    qsizetype from = qMax<qsizetype>(start, 1) - 1;
    for (;;) {
        if (from > t.size()) {
            return t;
        }
        const qsizetype q = t.indexOf(search, from, Qt::CaseSensitive);
        if (q < 0) {
            return t;
        }
        t.replace(q, search.size(), replacement);
        from = q + replacement.size();
    }
}

QString LiteralPattern(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 8);
    for (const QChar c : text) {
        // A closing bracket needs no class of its own, since it has no meaning until a class is
        // open: "a*[1]" becomes "a[*][[]1]".
        if (c == u'[' || c == u'*' || c == u'#' || c == u'?') {
            pattern += u'[';
            pattern += c;
            pattern += u']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

bool FollowsNameRule(const QString &name)
{
    if (name.isEmpty()) {
        return false;
    }
    // The first character, not its first UTF-16 unit: a letter outside the basic plane counts too.
    char32_t c = name[0].unicode();
    // A surrogate without its partner stays as it is and is no letter or number, so such a name is
    // refused.
    if (name[0].isHighSurrogate() && name.size() > 1 && name[1].isLowSurrogate()) {
        c = QChar::surrogateToUcs4(name[0], name[1]);
    }
    return QChar::isLetterOrNumber(c);
}

QString FolderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

// Without a slash lastIndexOf gives -1, so mid starts at 0 and returns the whole text. FolderOf
// and FileNameOf joined always give the path back.
QString FileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

namespace {
bool haveGui() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

void setPointer(Qt::CursorShape shape)
{
    if (!haveGui()) {
        return;
    }
    // Qt stacks override cursors. Emptying the stack first means repeated busy calls do not pile
    // up, and one ShowNormalPointer is enough to undo them; it also drops overrides set elsewhere.
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
    }
    if (shape != Qt::ArrowCursor) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
}
} // namespace

// While autoviewOn is set the arrow stays, and any override is still cleared.
void ShowBusyPointer() { setPointer(autoviewOn ? Qt::ArrowCursor : Qt::WaitCursor); }

void ShowNormalPointer() { setPointer(Qt::ArrowCursor); }

// Fits the height first, then the width, and derives the final height from the width. A 400 x 300
// picture with maxHeight 150 and maxWidth 100 goes to 200 x 150, then 100 x 75. The limits come
// height first, but the result is width first. A size with no area gives 0 x 0, which also avoids
// dividing by zero.
QSizeF FitPictureSize(QSizeF natural, double maxHeight, double maxWidth)
{
    if (natural.height() <= 0 || natural.width() <= 0) {
        return {0, 0};
    }
    const double r = natural.width() / natural.height();
    double height = qMin(natural.height(), maxHeight);
    double width = height * r;
    if (width > maxWidth) {
        width = maxWidth;
    }
    height = width / r;
    return {width, height};
}

char32_t foldLetter(char32_t c)
{
    if (c < 0x80) {
        return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    }
    const char32_t folded = QChar::toCaseFolded(c);
    // A character outside ASCII that would fold into it keeps its own code, as the long s does,
    // which would otherwise become "s".
    return folded < 0x80 ? c : folded;
}

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

QString CompareKey(const QString &text)
{
    QString key = text;
    if (isAscii(text)) {
        for (QChar &c : key) {
            if (c >= u'A' && c <= u'Z') {
                c = QChar(c.unicode() + (u'a' - u'A'));
            }
        }
        return key;
    }
    // Folds whole code points, because letters outside the basic plane take two UTF-16 units and
    // could not be folded one unit at a time.
    QList<uint> points = text.toUcs4();
    for (uint &c : points) {
        c = foldLetter(c);
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

QString QuoteText(const QString &text)
{
    QString t = text;
    return t.replace(u'\'', QStringLiteral("''"));
}

// TextEquals("Name", "l'eau") gives [Name]='l''eau'. Pass the text as it is: quoting it beforehand
// would double its apostrophes twice.
QString TextEquals(const QString &field, const QString &text)
{
    return u'[' + field + QStringLiteral("]='") + QuoteText(text) + u'\'';
}

} // namespace GeneralModule
