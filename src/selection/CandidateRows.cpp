#include "selection/CandidateRows.h"

#include "store/CommonProcedures.h"
#include "store/Recordset.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <memory>

namespace GeneralModule {

namespace {

// An index entry costs a fraction of a row of the table: a list of more than this share of the pictures is no
// shorter read than the table; and the lists of one way of matching, read side by side, together read no more
// than twice that before the table is read instead (a filter of many common values, as the browsing of pictures
// not indexed yet has, costs a small part of a reading of the table).
constexpr qint64 kRareShare = 8;
constexpr qint64 kSideBySide = 2;
constexpr qint64 kFirstRead = 2048;
// A list is judged by how close together its rows lie only once it has read this many: pictures are loaded
// folder by folder, so a rare value (one trip, one person's first year) often fills the first rows it is found in.
constexpr qint64 kJudgedAfter = 8 * kFirstRead;

// The rows of one characteristic's list of values, read value by value from its index, in table order.
class ListRows {
public:
    ListRows(int characteristic, const QStringList &values) : field_(QStringLiteral("Car%1").arg(characteristic)), values_(values)
    {
        rows_.resize(values.size());
        done_.fill(false, values.size());
    }

    qint64 count() const { return count_; }
    bool complete() const { return !done_.contains(false); }
    // True when the rows read so far lie so close together in the table that the list holds more than the
    // share of the pictures that an index is read for: a common value, such as "-" for a picture not indexed yet.
    bool looksCommon() const
    {
        if (complete() || count_ < kJudgedAfter) {
            return false;
        }
        double share = 0;
        for (const QVector<qint64> &ofValue : rows_) {
            if (!ofValue.isEmpty()) {
                share += double(ofValue.size()) / double(std::max<qint64>(ofValue.last(), 1));
            }
        }
        return share * kRareShare > 1;
    }

    // Reads on until `upTo` rows are read or the list is complete.
    void readUpTo(Recordset &images, qint64 upTo)
    {
        for (qsizetype v = 0; v < values_.size() && count_ < upTo; ++v) {
            if (done_[v]) {
                continue;
            }
            const qint64 wanted = upTo - count_;
            const qint64 after = rows_[v].isEmpty() ? -1 : rows_[v].last();
            const QVector<qint64> more = images.rowNumbersWhere(TextEquals(field_, values_[v]), after, wanted);
            rows_[v] += more;
            count_ += more.size();
            done_[v] = more.size() < wanted;
        }
    }

    // Every row of the list once, in table order.
    QVector<qint64> rows() const
    {
        QVector<qint64> all;
        for (const QVector<qint64> &ofValue : rows_) {
            const qsizetype middle = all.size();
            all += ofValue;
            std::inplace_merge(all.begin(), all.begin() + middle, all.end());
        }
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }

private:
    QString field_;
    QStringList values_;
    QVector<QVector<qint64>> rows_;
    QVector<bool> done_;
    qint64 count_ = 0;
};

bool allAscii(const QStringList &values)
{
    return std::all_of(values.cbegin(), values.cend(), [](const QString &v) { return isAscii(v); });
}

QVector<qint64> intersection(QVector<qint64> a, const QVector<qint64> &b)
{
    a.erase(std::set_intersection(a.begin(), a.end(), b.cbegin(), b.cend(), a.begin()), a.end());
    return a;
}

QVector<qint64> unionOf(const QVector<qint64> &a, const QVector<qint64> &b)
{
    QVector<qint64> out;
    out.reserve(a.size() + b.size());
    std::set_union(a.cbegin(), a.cend(), b.cbegin(), b.cend(), std::back_inserter(out));
    return out;
}

} // namespace

std::optional<QVector<qint64>> candidateRows(Recordset &images, const QVector<QMap<int, QStringList>> &alternatives)
{
    if (alternatives.isEmpty()) {
        return std::nullopt;
    }
    // The table's size told by its last row number: counting its rows would read it all.
    const qint64 rare = images.LastRowNumber() / kRareShare;
    // A list met in two ways of matching is read once.
    QHash<QString, std::shared_ptr<ListRows>> read;
    QVector<qint64> found;
    for (const QMap<int, QStringList> &alternative : alternatives) {
        // Only values of ASCII letters are found as the album compares them through the index.
        QVector<std::shared_ptr<ListRows>> lists;
        for (auto it = alternative.cbegin(); it != alternative.cend(); ++it) {
            if (!allAscii(it.value())) {
                continue;
            }
            auto &list = read[QString::number(it.key()) + u'\n' + it.value().join(u'\n')];
            if (!list) {
                list = std::make_shared<ListRows>(it.key(), it.value());
            }
            lists.append(list);
        }
        if (lists.isEmpty()) {
            return std::nullopt;
        }
        // All lists read side by side, in longer and longer steps, until the shortest is read whole: no more is read
        // of a long list than of the short one, and nothing more of a list once it shows itself common.
        const qint64 eachList = std::min(rare, kSideBySide * rare / lists.size());
        qint64 shortest = -1;
        for (qint64 step = kFirstRead; shortest < 0; step *= 2) {
            bool anyRare = false;
            for (const auto &list : std::as_const(lists)) {
                if (list->looksCommon()) {
                    continue;
                }
                list->readUpTo(images, std::min(step, eachList + 1));
                if (list->complete() && (shortest < 0 || list->count() < shortest)) {
                    shortest = list->count();
                }
                anyRare = anyRare || !list->looksCommon();
            }
            if (shortest < 0 && (step > eachList || !anyRare)) {
                return std::nullopt;
            }
        }
        // The rows of this way: in every list not much longer than the shortest.
        std::optional<QVector<qint64>> rows;
        for (const auto &list : std::as_const(lists)) {
            if (list->count() <= 2 * shortest && !list->looksCommon()) {
                list->readUpTo(images, 2 * shortest + 1);
            }
            if (list->complete() && list->count() <= 2 * shortest) {
                rows = rows ? intersection(std::move(*rows), list->rows()) : list->rows();
            }
        }
        found = unionOf(found, *rows);
    }
    return found;
}

} // namespace GeneralModule
