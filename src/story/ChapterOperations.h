#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The chapter list as the main window shows it: names in reading order, one selected entry.
class ChapterListView {
public:
    virtual ~ChapterListView() = default;
    virtual int count() const = 0;
    virtual QString entry(int index) const = 0;
    virtual int selectedIndex() const = 0;  // -1 when none
    virtual void select(int index) = 0;     // -1 clears the selection
    virtual void insertEntry(int index, const QString &name) = 0;
    virtual void removeEntry(int index) = 0;
    virtual void setEntry(int index, const QString &name) = 0;
    virtual void clear() = 0;
    void append(const QString &name) { insertEntry(count(), name); }
};

// Chapters are a doubly linked list in the Chapter table; these keep its links while the list view
// follows. Each operation works on the selected entry, found by name.
namespace ChapterOperations {

struct ChapterEntry {
    qint32 id = 0;
    QString name;
};
// The chapters in reading order from the one with no previous chapter; a link to a missing row or back to
// a chapter already listed ends the walk.
QVector<ChapterEntry> chaptersInOrder();
QStringList chapterNamesInOrder();
void FillChapterList(ChapterListView &list);

// Finds the row of the chapter named `name` in rsChapter; false when there is none.
bool findChapterByName(const QString &name);
// The Id of the selected chapter, 0 when none is selected or found.
qint32 selectedChapterId(const ChapterListView &list);

// Asks for a name until it follows the name rule and is not another entry's; nullopt on empty or Cancel.
std::optional<QString> AskChapterName(const ChapterListView &list, QString prompt, QString proposal, int ownIndex);

// Returns true when a chapter was created (it is then selected).
bool CreateChapter(ChapterListView &list);
void RenameChapter(ChapterListView &list);
// Returns false when the chapter still has paragraphs (after telling the user).
bool DeleteChapter(ChapterListView &list);
void MoveChapterUp(ChapterListView &list);
void MoveChapterDown(ChapterListView &list);

} // namespace ChapterOperations
