/*
 * Keeps the pictures of the current paragraph and hands them out one by one. A search fills the
 * candidates through Gathering and TakeFound; NextPictureFile then proposes a picture and
 * AcceptPicture moves it from the candidates to the shown list and the history. The two must
 * alternate, since a proposal changes nothing in the lists until it is accepted. The shown list
 * with the screen's start and count lets a screen be replayed, while the history outlives searches
 * and holds back pictures seen lately.
 */
#include "selection/PictureSelection.h"

#include "platform/Random.h"
#include "selection/CandidateRows.h"
#include "selection/FilterExpressions.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/GeneralModule.h"

#include <QCoreApplication>
#include <QSet>

namespace {

// The lowest set bit, so 12 (binary 1100) gives 4. Counting slots from 1, tree node i holds the
// number of files remaining in the lowBit(i) slots that end at i: node 12 covers slots 9 to 12.
int lowBit(int i) { return i & -i; }

// The busy pointer for the time of a search, restored however it ends.
struct BusyPointer {
    BusyPointer() { GeneralModule::ShowBusyPointer(); }
    ~BusyPointer() { GeneralModule::ShowNormalPointer(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

} // namespace

void PictureSelection::CandidateList::assign(QStringList files)
{
    files_ = std::move(files);
    tree_.clear();  // all remain
    remaining_ = int(files_.size());
}

// Turns a position among the remaining files into a slot of files_. It descends the tree in
// halving steps, skipping a block whenever it holds fewer files than are still wanted. With 5
// files and slot 1 removed, index 2 wants the 3rd file: the block of 4 holds 3 and is not skipped,
// the block of 2 holds 1 and is, slot 2 holds 1 and is, which leaves slot 3.
int PictureSelection::CandidateList::slotOf(int index) const
{
    if (tree_.empty()) {
        return index;
    }
    const int n = int(files_.size());
    int step = 1;
    while (step * 2 <= n) {
        step *= 2;
    }
    int slot = 0;
    int wanted = index + 1;
    for (; step > 0; step /= 2) {
        if (slot + step <= n && tree_[slot + step] < wanted) {
            slot += step;
            wanted -= tree_[slot];
        }
    }
    return slot;
}

// The index must be below size(). The slot is emptied but stays in files_, so the other slots keep
// their numbers and the tree its length; only the nodes that cover the slot are lowered.
void PictureSelection::CandidateList::removeAt(int index)
{
    const int n = int(files_.size());
    if (tree_.empty()) {
        // All remain: each node counts the slots it covers.
        tree_.resize(n + 1);
        for (int i = 0; i <= n; ++i) {
            tree_[i] = lowBit(i);
        }
    }
    const int slot = slotOf(index);
    files_[slot].clear();
    for (int i = slot + 1; i <= n; i += lowBit(i)) {
        --tree_[i];
    }
    --remaining_;
}

void PictureSelection::Gathering::addLinked(const QString &file)
{
    const QString key = GeneralModule::CompareKey(file);
    if (!linked_.contains(key)) {
        linked_.insert(key);
        found_.files.append(file);
        ++found_.linkedCount;
    }
}

// Compares with the linked files only, not with earlier matches. Without links no comparison key
// needs to be made.
void PictureSelection::Gathering::addMatch(QString file)
{
    if (linked_.isEmpty() || !linked_.contains(GeneralModule::CompareKey(file))) {
        found_.files.append(std::move(file));
    }
}

void PictureSelection::SelectParagraphPictures(const Recordset &paragraph, ProgressLabel &label, qint32 MaxImages)
{
    using namespace GeneralModule;
    const BusyPointer busy;
    Gathering gathering(MaxImages);

    // Linked pictures first, in link order.
    const QString fileField = QStringLiteral("File");
    const QString links = QStringLiteral("[ParagraphId]=%1").arg(paragraph.Fields(QStringLiteral("Id")).toInt());
    for (rsLinkedImages->FindFirst(links); !rsLinkedImages->NoMatch(); rsLinkedImages->FindNext(links)) {
        gathering.addLinked(rsLinkedImages->Fields(fileField).toString());
    }

    const QString criteria = BuildParagraphCriteria(paragraph);
    Recordset &images = *rsImage;
    // The bound is tested before each picture is taken, so linked pictures alone may fill it.
    const auto takeUpToBound = [&](QString file) {
        // Adds first and tests afterwards, so there must be room before the first call; the check
        // of the bound ahead of the walk sees to that.
        gathering.addMatch(std::move(file));
        if (gathering.count() % ProgressStep == 0) {
            label.setText(QCoreApplication::translate("PictureSelection", "%n images found", nullptr, gathering.count()));
            label.repaint();
        }
        return !gathering.full();
    };
    // A filter with a rare value reads the index entries of its values and then only the rows they name; any other
    // reads the table in its order.
    if (!gathering.full()) {
        if (const auto rows = criteria.isEmpty() ? std::nullopt : candidateRows(images, FilterAlternatives(paragraph))) {
            images.textsOfRowsWhere(fileField, criteria, *rows, takeUpToBound);
        } else {
            images.textsWhere(fileField, criteria, takeUpToBound);
        }
    }
    TakeFound(gathering.take(), label);
}

// The history is kept, so pictures of the previous paragraph still count as recent. Clearing
// picked_ matters because the old picked index means nothing in the new list.
void PictureSelection::TakeFound(Found found, ProgressLabel &label)
{
    linkedCount_ = found.linkedCount;
    candidates_.assign(std::move(found.files));
    shown_.clear();
    screenStart_ = 0;
    pickedOnScreen_ = 0;
    picked_ = false;
    label.setText(QCoreApplication::translate("PictureSelection", "%n images found", nullptr, candidates_.size()));
}

// Reads from the shown list as long as the screen has pictures there, then picks a new one. After
// a screen of 4 accepted pictures, a new screen starts at 4, past the end of the list, and picks
// afresh; with DisplayAgain the start stays 0 and the same 4 come back, provided each is accepted
// in turn.
QString PictureSelection::NextPictureFile(bool DisplayAgain, bool firstOfScreen)
{
    if (firstOfScreen) {
        if (!DisplayAgain) {
            screenStart_ += pickedOnScreen_;
        }
        pickedOnScreen_ = 0;
    }
    picked_ = false;
    const int replay = screenStart_ + pickedOnScreen_;
    if (replay < shown_.size()) {
        return shown_[replay];
    }
    if (candidates_.size() == 0) {
        return {};
    }
    // While linked pictures remain, only they are chosen; they sit at the head of the list.
    const auto randomIndex = [](int count) { return qMin(int(count * GeneralModule::Rnd()), count - 1); };
    // Ends even when every candidate is recent, because WasShownRecently gives in after a run of
    // refusals. In index order the same first candidate is asked about until then.
    do {
        if (linkedCount_ > 0) {
            pickedIndex_ = randomIndex(linkedCount_);
        } else if (GeneralModule::pickAtRandom) {
            pickedIndex_ = randomIndex(candidates_.size());
        } else {
            pickedIndex_ = 0;
        }
    } while (WasShownRecently(candidates_.at(pickedIndex_)));
    picked_ = true;
    return candidates_.at(pickedIndex_);
}

void PictureSelection::AcceptPicture()
{
    // A replayed picture only moves the screen's count on; it already left the candidates and is
    // in the history. This comes before the test of picked_, which is false during a replay.
    if (screenStart_ + pickedOnScreen_ < shown_.size()) {
        ++pickedOnScreen_;
        return;
    }
    if (!picked_) {
        return;  // nothing was handed out since the last confirmation
    }
    picked_ = false;
    // A copy, because removeAt empties the text in the list.
    const QString file = candidates_.at(pickedIndex_);
    RememberShownPicture(file);
    shown_.append(file);
    ++pickedOnScreen_;
    candidates_.removeAt(pickedIndex_);
    // While linked pictures remain the pick was one of them, so the head of the list has become
    // one shorter.
    if (linkedCount_ > 0) {
        --linkedCount_;
    }
}

// The same picture can be in the history more than once, so it is counted and stays recent until
// its last entry drops out. Each entry was counted when it was added, so the oldest one is found
// in the hash.
void PictureSelection::RememberShownPicture(const QString &file)
{
    history_.append(file);
    ++historyCount_[GeneralModule::CompareKey(file)];
    if (history_.size() > HistorySize) {
        const auto oldest = historyCount_.find(GeneralModule::CompareKey(history_.takeFirst()));
        if (--*oldest == 0) {
            historyCount_.erase(oldest);
        }
    }
}

// Not a plain question: each call changes the run of refusals. After 20 in a row the next file
// passes without a look at the history and the run starts again from 0.
bool PictureSelection::WasShownRecently(const QString &file)
{
    if (refusalRun_ >= MaxRefusals) {
        refusalRun_ = 0;
        return false;
    }
    if (historyCount_.contains(GeneralModule::CompareKey(file))) {
        ++refusalRun_;
        return true;
    }
    refusalRun_ = 0;
    return false;
}

// With a screen that starts at 4 and has 2 pictures, removing entry 1 moves the start to 3, while
// removing entry 5 leaves the start and lowers the count to 1. A file not in the list changes
// nothing.
void PictureSelection::RemoveShownPicture(const QString &file)
{
    const qsizetype index = shown_.indexOf(file);
    if (index < 0) {
        return;
    }
    shown_.removeAt(index);
    // Keep the screen start and the count of the screen on the same pictures.
    if (index < screenStart_) {
        --screenStart_;
    } else if (index < screenStart_ + pickedOnScreen_) {
        --pickedOnScreen_;
    }
}

namespace GeneralModule {

PictureSelection &pictureSelection()
{
    static PictureSelection selection;
    return selection;
}

} // namespace GeneralModule
