/*
 * Wraps a Hunspell dictionary and finds the misspelt words of a line. Speller keeps at most one
 * dictionary, loaded in its constructor; without one, words count as correct and there are no
 * suggestions. misspelt splits a line into words, passes over those inside markers and returns the
 * place and length of the ones the dictionary does not know, which highlightBlock then underlines.
 */
#include "editor/SpellCheck.h"

#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTextCharFormat>

namespace {

// Letters with inner apostrophes or hyphens: "don't", "well-known".
const QRegularExpression &wordPattern()
{
    // An apostrophe or hyphen counts only between letters, and digits do not belong to a word:
    // "2nd" yields "nd".
    static const QRegularExpression word(QStringLiteral("\\p{L}+(?:['\\x{2019}-]\\p{L}+)*"));
    return word;
}

} // namespace

Speller::Speller(const QString &language, const QString &folder)
{
    const QDir dir(folder);
    // For "fr_FR" the pair fr_FR.aff and fr_FR.dic is tried first, then fr.aff and fr.dic; both
    // files of a pair must exist.
    for (const QString &name : { language, language.section(u'_', 0, 0) }) {
        const QString aff = dir.filePath(name + QStringLiteral(".aff"));
        const QString dic = dir.filePath(name + QStringLiteral(".dic"));
        if (!name.isEmpty() && QFile::exists(aff) && QFile::exists(dic)) {
            hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
            if (hunspell_->get_dict_encoding() != "UTF-8") {
                hunspell_.reset(); // words are handed over in UTF-8 only
                continue;
            }
            return;
        }
    }
}

// Defined here, where Hunspell is a complete type, as the unique_ptr needs for deleting it.
Speller::~Speller() = default;

Speller &Speller::desktop()
{
    // Built at the first call and kept until the program ends, so text boxes may hold on to its
    // address.
    static Speller speller(QLocale::system().name(), QStringLiteral("/usr/share/hunspell"));
    return speller;
}

bool Speller::correct(const QString &word) const
{
    return !hunspell_ || hunspell_->spell(word.toStdString());
}

QStringList Speller::suggestions(const QString &word) const
{
    QStringList out;
    if (hunspell_) {
        for (const std::string &s : hunspell_->suggest(word.toStdString())) {
            out.append(QString::fromStdString(s));
        }
    }
    return out;
}

SpellHighlighter::SpellHighlighter(QTextDocument *document, const Speller &speller)
    : QSyntaxHighlighter(document)
    , speller_(speller)
{
}

QVector<std::pair<int, int>> SpellHighlighter::misspelt(const QString &line, const Speller &speller)
{
    QVector<std::pair<int, int>> out;
    if (!speller.available()) {
        return out;
    }
    for (auto it = wordPattern().globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        // In "see <<Place>> here", "Place" ends at 11, where the ">>" of the nearest "<<" stands,
        // and is skipped; "here" ends at 18, beyond it, and is checked. A "<<" that is never
        // closed hides nothing.
        const qsizetype open = line.lastIndexOf(QStringLiteral("<<"), m.capturedStart());
        if (open >= 0 && line.indexOf(QStringLiteral(">>"), open) >= m.capturedEnd()) {
            continue; // inside a marker: a label, not the user's prose
        }
        if (!speller.correct(m.captured())) {
            out.append({ int(m.capturedStart()), int(m.capturedLength()) });
        }
    }
    return out;
}

void SpellHighlighter::highlightBlock(const QString &text)
{
    QTextCharFormat wrong;
    wrong.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    wrong.setUnderlineColor(Qt::red);
    for (const auto &[start, length] : misspelt(text, speller_)) {
        setFormat(start, length, wrong);
    }
}
