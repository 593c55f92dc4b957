#include "FormerAlbums.h"
#include "TestSupport.h"

#include "store/CommonProcedures.h"
#include "store/Database.h"
#include "store/GeneralModule.h"
#include "store/Recordset.h"

#include <sqlite3.h>

#include <QFile>
#include <QMap>

using namespace GeneralModule;

namespace {

// The names of the indexes of the pictures' characteristics and cache copies.
QStringList indexNames()
{
    QStringList names;
    for (const QString &column : Database::indexedImageColumns()) {
        names.append(QStringLiteral("Image") + column);
    }
    return names;
}

// Runs `sql` on the album file through a connection of its own, as another tool does.
void rawExec(const QString &album, const QString &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(album).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The plan of the scan that a find of `criteria` on the pictures runs: the statement is caught as it starts.
QString planOfFind(const QString &criteria)
{
    QString sql;
    sqlite3_trace_v2(
        dbAlbum->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *statement, void *) {
            *static_cast<QString *>(context) = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
            return 0;
        },
        &sql);
    rsImage->FindFirst(criteria);
    sqlite3_trace_v2(dbAlbum->handle(), 0, nullptr, nullptr);
    sqlite3_stmt *plan = dbAlbum->prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    QStringList steps;
    while (sqlite3_step(plan) == SQLITE_ROW) {
        steps.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3))));
    }
    sqlite3_finalize(plan);
    return steps.join(QStringLiteral("; ")) + QStringLiteral(" <- ") + sql;
}

const QStringList kSeasons = {"Spring", "Summer", "Autumn", "Winter"};
const QStringList kPersons = {"Ann", "Bob", "Carl", "Dora", "Éva"};

QStringList valuesOf(int n)
{
    QStringList values(12, QStringLiteral("-"));
    if (n % 7 != 0) {
        values[0] = QString::number(2000 + n % 5);
        values[1] = kSeasons[n % 4];
        values[3] = kPersons[n % 5];
        values[4] = n % 3 ? QStringLiteral("Swimming") : QStringLiteral("Walking");
        values[6] = kPersons[(n / 5) % 5];
        values[7] = n % 2 ? QStringLiteral("Swimming") : QStringLiteral("Reading");
        values[10] = QStringLiteral("Place %1").arg(n % 40);
    }
    return values;
}

} // namespace

class FilterIndexesTest : public AlbumFixture {
protected:
    // An album of 600 pictures whose characteristics have no index, as albums of earlier versions are.
    QString olderAlbum()
    {
        const QString album = openNewAlbum();
        {
            Database::Transaction group(*dbAlbum);
            for (int n = 0; n < 600; ++n) {
                fixtures::addPicture(QStringLiteral("/p/%1/IMG_%2.JPG").arg(n / 100).arg(n), valuesOf(n));
            }
            group.Commit();
        }
        CloseAlbum();
        QString drop;
        for (const QString &name : indexNames()) {
            drop += QStringLiteral("DROP INDEX %1;").arg(name);
        }
        rawExec(album, drop);
        return album;
    }

    static QStringList indexesOfAlbum(const QString &album)
    {
        return QString::fromUtf8(former::albumSql(album, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                                         "name LIKE 'Image%' AND name <> 'ImageFile' ORDER BY name")))
            .split(u'\n', Qt::SkipEmptyParts);
    }

};

TEST_F(FilterIndexesTest, OpeningAnAlbumWithoutTheIndexesBuildsThemOnceAsPlainIndexes)
{
    const QString album = olderAlbum();
    ASSERT_TRUE(indexesOfAlbum(album).isEmpty());
    ASSERT_TRUE(OpenAlbum(album));
    CloseAlbum();
    QStringList expected = indexNames();
    expected.sort();
    EXPECT_EQ(indexesOfAlbum(album), expected);
    // Plain indexes of one column each, which any SQLite tool reads, and the album is whole.
    const QString definitions = QString::fromUtf8(former::albumSql(
        album, QStringLiteral("SELECT sql FROM sqlite_master WHERE name LIKE 'ImageCar%' ORDER BY name")));
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(definitions.contains(QStringLiteral("CREATE INDEX ImageCar%1 ON Image (Car%1)").arg(i))) << i;
    }
    EXPECT_EQ(former::albumSql(album, QStringLiteral("PRAGMA integrity_check")).trimmed(), "ok");
    // The template has them already: a new album opens without writing any.
    const QString fresh = newAlbumFile(QStringLiteral("fresh.alb"));
    EXPECT_EQ(indexesOfAlbum(fresh), expected);
}

TEST_F(FilterIndexesTest, AFilterOfOneValueIsFoundThroughItsIndexAndListsReadTheTableInOrder)
{
    ASSERT_TRUE(OpenAlbum(olderAlbum()));
    const struct {
        const char *criteria;
        const char *plan;
    } cases[] = {
        {"[Car3]='Ann'", "SEARCH Image USING INDEX ImageCar3 (Car3=?)"},
        {"[Car3]='Éva'", "SEARCH Image USING INDEX ImageCar3 (Car3=?)"},
        {"([Car1]='Summer' OR [Car1]='Autumn') AND ([Car10]='Place 3')", "SEARCH Image USING INDEX ImageCar10 (Car10=?)"},
        // Several values, or an OR of columns, would come from the index in no order: the table is read.
        {"[Car1]='Summer' OR [Car1]='Autumn'", "SCAN Image"},
        {"[Car3]='Ann' OR [Car6]='Ann'", "SCAN Image"},
        {"([Car3]='Ann' AND [Car7]='Swimming') OR ([Car6]='Ann' AND [Car4]='Swimming')", "SCAN Image"},
        // Numbers compare with the column's affinity, so their tests stay as they are.
        {"[Car0]=2001", "SEARCH Image USING INDEX ImageCar0 (Car0=?)"},
        {"[Car0]=2001 OR [Car0]=2002", "SEARCH Image USING INDEX ImageCar0 (Car0=?)"},
        // A look-up by path keeps its unique index, with several spellings too.
        {"[File]='/p/1/IMG_100.JPG'", "SEARCH Image USING INDEX ImageFile (File=?)"},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(planOfFind(QString::fromUtf8(c.criteria)).startsWith(QString::fromUtf8(c.plan)))
            << c.criteria << ": " << planOfFind(QString::fromUtf8(c.criteria)).toStdString();
    }
}

namespace {

// Whether a picture with these values meets these filters, as a paragraph reads them: each list of values, or of
// values excluded after a "!", up to an empty one; a filter of 3, 4 or 5 also selects through 6, 7 or 8 and back.
bool meets(const QStringList &values, const QMap<int, QString> &filters)
{
    const auto meetsWay = [&](bool exchanged) {
        for (auto it = filters.cbegin(); it != filters.cend(); ++it) {
            QStringList tokens;
            for (const QString &token : it.value().split(u';')) {
                if (token.isEmpty()) {
                    break;
                }
                tokens.append(CompareKey(token));
            }
            const bool negated = tokens.removeAll(QStringLiteral("!")) > 0;
            if (tokens.isEmpty()) {
                continue;
            }
            int i = it.key();
            if (exchanged && i >= 3 && i <= 8) {
                i = i <= 5 ? i + 3 : i - 3;
            }
            if (tokens.contains(CompareKey(values[i])) == negated) {
                return false;
            }
        }
        return true;
    };
    return meetsWay(false) || meetsWay(true);
}

} // namespace

TEST_F(FilterIndexesTest, SelectionsThroughTheIndexesAreTheSameAsThroughTheTable)
{
    ASSERT_TRUE(OpenAlbum(olderAlbum()));
    // Of 600 pictures, a list of up to 75 of them is read through its index: "Place 3" alone, with others or
    // with lists too long for an index, in one or both ways of matching, or with a way that matches nothing.
    const QList<QMap<int, QString>> filters = {
        {{10, "Place 3"}},
        {{10, "place 3;PLACE 7"}, {0, "2003"}},
        {{10, "Place 3;Place 9;Place 12"}, {7, "Reading"}},
        {{10, "Place 5"}, {3, "Ann;Bob"}, {7, "Swimming"}},
        {{10, "Place 5"}, {3, "Éva;Ann"}},
        {{10, "Place 5"}, {0, "!;2001;2002"}},
        {{1, "Summer;Autumn"}, {3, "Ann;Bob"}, {7, "Swimming"}},
        {{3, "Ann"}},
        {{3, "Éva"}},
        {{3, "éVA;Carl"}, {10, "Place 11;Place 12;Place 13;Place 14"}},
        {{0, "!;2001;2002"}},
        {{0, "-"}, {1, "-"}},
        {{10, "Nowhere"}},
    };
    for (const QMap<int, QString> &filter : filters) {
        QStringList expected;
        for (int n = 0; n < 600; ++n) {
            if (meets(valuesOf(n), filter)) {
                expected.append(QStringLiteral("/p/%1/IMG_%2.JPG").arg(n / 100).arg(n));
            }
        }
        EXPECT_EQ(fixtures::selectedBy(filter), expected) << filter.first().toStdString();
    }
    // A folder as well, with the indexes and without them.
    const QList<std::pair<QMap<int, QString>, QString>> inFolders = {
        {{{4, "Walking"}}, QStringLiteral("/p/2/*.jpg")},
        {{{10, "Place 3;Place 7"}}, QStringLiteral("/p/3/IMG_3*.JPG")},
        {{{3, "ann;BOB;Carl"}}, QStringLiteral("/p/3/IMG_3*.JPG")},
    };
    QList<QStringList> withIndexes;
    for (const auto &[filter, files] : inFolders) {
        withIndexes.append(fixtures::selectedBy(filter, files));
    }
    dbAlbum->aboutToWrite();
    for (const QString &name : indexNames()) {
        dbAlbum->exec(QStringLiteral("DROP INDEX %1").arg(name));
    }
    rsImage = dbAlbum->OpenRecordset(QStringLiteral("Image"));
    for (qsizetype i = 0; i < inFolders.size(); ++i) {
        const QStringList without = fixtures::selectedBy(inFolders[i].first, inFolders[i].second);
        EXPECT_FALSE(without.isEmpty()) << i;
        EXPECT_EQ(withIndexes[i], without) << i;
    }
}
