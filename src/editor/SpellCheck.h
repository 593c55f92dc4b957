#pragma once

#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>

#include <memory>

class Hunspell;

// The desktop's spelling dictionary for the user's language (Hunspell's, where one is installed), or none.
class Speller {
public:
    // The dictionary for `language` ("fr_FR", "en_US") in `folder`, else for its language alone, else none.
    Speller(const QString &language, const QString &folder);
    ~Speller();
    Speller(const Speller &) = delete;
    Speller &operator=(const Speller &) = delete;

    // The one of the running program, for the system's language in the desktop's dictionary folder.
    static Speller &desktop();

    bool available() const { return bool(hunspell_); }
    bool correct(const QString &word) const;
    QStringList suggestions(const QString &word) const;

private:
    std::unique_ptr<Hunspell> hunspell_;
};

// Underlines the words of a text box that the dictionary does not know; markers ("<<...>>") are not words.
class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    SpellHighlighter(QTextDocument *document, const Speller &speller);

    // The misspelt words of one line with their places, as underlined.
    static QVector<std::pair<int, int>> misspelt(const QString &line, const Speller &speller);

protected:
    void highlightBlock(const QString &text) override;

private:
    const Speller &speller_;
};
