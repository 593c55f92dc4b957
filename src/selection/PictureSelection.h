#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class Recordset;

// Where the search shows how many pictures it has found; windows pass an adapter over their label.
class ProgressLabel {
public:
    virtual ~ProgressLabel() = default;
    virtual void setText(const QString &text) = 0;
    virtual void repaint() = 0;  // at once, during the search
};

// For a search that nobody watches: a look-ahead, an export, a benchmark.
class SilentProgress : public ProgressLabel {
public:
    void setText(const QString &) override { }
    void repaint() override { }
};

// The pictures that illustrate a paragraph, handed out one at a time: linked pictures first, then the
// others at random or in index order, avoiding the last hundred shown; a screen can be shown again.
class PictureSelection {
public:
    static constexpr int HistorySize = 100;
    static constexpr int MaxRefusals = 20;
    static constexpr int ProgressStep = 500;

    // Replaces the selection with the paragraph's linked pictures and the pictures its filter selects, at most
    // MaxImages in all (linked pictures are always taken). `paragraph` stands on a paragraph row or holds an
    // unsaved one (AddNew). Engine errors propagate; the normal pointer is restored.
    void SelectParagraphPictures(const Recordset &paragraph, ProgressLabel &label, qint32 MaxImages);

    // What a search finds: the candidates in list order, the linked ones at the head.
    struct Found {
        QStringList files;
        int linkedCount = 0;
    };
    // Gathers a search's candidates as SelectParagraphPictures takes them, wherever the search reads the album:
    // the linked files first, each once, then the files the criteria select that are not among them, in the
    // order given, at most MaxImages in all.
    class Gathering {
    public:
        explicit Gathering(qint32 MaxImages) : max_(MaxImages) {}
        void addLinked(const QString &file);
        // The bound is tested before each picture is taken, so linked pictures alone may fill it.
        bool full() const { return found_.files.size() >= max_; }
        void addMatch(QString file);
        int count() const { return int(found_.files.size()); }
        Found take() { return std::move(found_); }

    private:
        qint32 max_;
        QSet<QString> linked_;  // comparison keys
        Found found_;
    };
    // Replaces the selection with what a search found elsewhere (a look-ahead), as SelectParagraphPictures
    // would have found it now.
    void TakeFound(Found found, ProgressLabel &label);

    // The next picture to show, or the empty text when there is none. A first-of-screen call starts a new
    // screen, or with DisplayAgain replays the current one.
    QString NextPictureFile(bool DisplayAgain, bool firstOfScreen);
    // Confirms that the picture of the last NextPictureFile was handed out (shown or passed over).
    void AcceptPicture();

    void RememberShownPicture(const QString &file);
    // True when the file is among the last pictures shown, unless MaxRefusals refusals came in a row.
    bool WasShownRecently(const QString &file);

    // Takes a picture that no longer exists out of the shown list; the current screen keeps its other pictures.
    void RemoveShownPicture(const QString &file);

    int candidateCount() const { return candidates_.size(); }
    const QString &candidate(int index) const { return candidates_.at(index); }
    int linkedCount() const { return linkedCount_; }
    const QStringList &shownList() const { return shown_; }
    int screenStart() const { return screenStart_; }
    const QStringList &history() const { return history_; }
    int pickedIndex() const { return pickedIndex_; }
    int pickedOnScreen() const { return pickedOnScreen_; }
    int refusalRun() const { return refusalRun_; }

private:
    // The candidates in list order, filled by a search and then taken from. Taking one out anywhere costs
    // log n, so that picking a screen at random among tens of thousands stays instant.
    class CandidateList {
    public:
        void assign(QStringList files);
        int size() const { return remaining_; }
        const QString &at(int index) const { return files_[slotOf(index)]; }
        void removeAt(int index);

    private:
        int slotOf(int index) const;

        QStringList files_;
        std::vector<int> tree_;  // counts of remaining files (Fenwick tree, 1-based); empty until a removal
        int remaining_ = 0;
    };

    CandidateList candidates_;  // files not yet handed out, the linked ones at the head
    int linkedCount_ = 0;
    QStringList shown_;  // handed out by this search, in order
    int screenStart_ = 0;
    QStringList history_;  // the last HistorySize handed out, oldest first; outlives searches
    QHash<QString, int> historyCount_;  // how often each picture is in the history
    int pickedIndex_ = 0;
    bool picked_ = false;  // a candidate awaits AcceptPicture
    int pickedOnScreen_ = 0;
    int refusalRun_ = 0;
};

namespace GeneralModule {
// The one selection of the run, shared by every window that shows pictures.
PictureSelection &pictureSelection();
} // namespace GeneralModule
