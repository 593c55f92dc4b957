#pragma once

// The crash child's journal: before each operation the child writes what it is about to do, after it that the
// operation is committed. Replaying the journal on the album as it stood gives what the album must hold after a
// kill: every committed operation, and the one under way either not at all or whole.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace crash {

enum class OpKind { Load, Index, MoveChapter, MoveParagraph, SaveText, CreateNext, DeleteParagraph, Password };
constexpr int opKindCount = 8;
QString kindName(OpKind kind);
std::optional<OpKind> kindNamed(const QString &name);

// One operation and what it needs to be replayed:
// Load: folder, file count (files named by loadFileName); Index: file, 12 values, legend;
// MoveChapter / MoveParagraph: Id, "up" or "down"; SaveText / CreateNext: Id, text; DeleteParagraph: Id;
// Password: old (as the album has it), new (as typed).
struct Op {
    OpKind kind = OpKind::Load;
    QStringList args;
};

// The name of the i-th file of a loaded folder (from 0); the names sort in the order they are made.
QString loadFileName(int i);
// The first `count` of them: what the file list of a folder of such pictures gives to load. Loading reads no file,
// so the folder need not hold them.
QStringList loadFileNames(int count);

struct Picture {
    std::array<QString, 12> values;
    QString legend;
    bool operator==(const Picture &) const = default;
};

struct AlbumState {
    QString password;
    QVector<qint32> chapters; // reading order
    QHash<qint32, QVector<qint32>> paragraphs; // each chapter's paragraphs in reading order
    QHash<qint32, QString> texts; // by paragraph
    QHash<QString, Picture> pictures; // by file
    QHash<int, QSet<QString>> values; // each value table's names, as CompareKey gives them
};

// `op` done on `state`. CreateNext gives the new paragraph the Id `created`; a load adds its first `loaded` files,
// all when -1.
void apply(AlbumState &state, const Op &op, qint32 created = 0, int loaded = -1);

// The lines of the journal: "@opening" as the child opens the album, "@ready" once it has, then "@begin",
// "@progress" (a load's first n files are committed) and "@done" (with the Id a CreateNext made).
QByteArray beginLine(const Op &op);
QByteArray progressLine(qint32 committedFiles);
QByteArray doneLine(qint32 createdId = 0);
QByteArray readyLine();
QByteArray openingLine();

struct Journal {
    bool ready = false;
    QVector<std::pair<Op, qint32>> committed; // with the Id a CreateNext made
    std::optional<Op> pending; // begun, not known to be committed
    qint32 pendingProgress = 0; // the files of a pending load known to be committed
    QStringList errors; // lines that make no sense
};
// Reads journal lines (others are ignored; a line cut short by the kill is not complete and is left out).
Journal readJournal(const QList<QByteArray> &lines);

// `start` with every committed operation of the journal done on it.
AlbumState committedState(const AlbumState &start, const Journal &journal);

// The album's state, read with plain SQL from the open album; the story's order with fixtures::checkChains, whose
// complaints are returned in `chainFaults` instead of failing the test. Pictures and value tables only when asked.
AlbumState readAlbum(bool withPictures, QStringList *chainFaults);

// Where `actual` (read after a kill, opened with `actual.password`) departs from what the journal allows when the
// child started from `start`: every committed operation is there, and the pending one wholly or not at all
// (a load: a prefix of its files, no shorter than its committed groups). Empty when nothing does.
QString departures(const AlbumState &start, const Journal &journal, const AlbumState &actual);

// Where the story (chains and texts) of `actual` differs from `expected`; empty when it does not.
QString storyDifferences(const AlbumState &expected, const AlbumState &actual);

} // namespace crash
