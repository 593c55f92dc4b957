#include "FormerAlbums.h"
#include "TestSupport.h"

#include "selection/PictureSelection.h"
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

    // The pictures that a paragraph with these filters selects, in the selection's order.
    static QStringList selected(const QMap<int, QString> &filters, const QString &fileSelection = {})
    {
        rsParagraph->AddNew();
        const qint32 id = rsParagraph->Fields(QStringLiteral("Id")).toInt();
        for (auto it = filters.begin(); it != filters.end(); ++it) {
            rsParagraph->Fields(QStringLiteral("Car%1").arg(it.key())) = it.value();
        }
        rsParagraph->Fields(QStringLiteral("FileSelection")) = fileSelection;
        rsParagraph->Update();
        rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(id));
        PictureSelection selection;
        SilentProgress label;
        selection.SelectParagraphPictures(*rsParagraph, label, 30000);
        QStringList files;
        for (int i = 0; i < selection.candidateCount(); ++i) {
            files.append(selection.candidate(i));
        }
        return files;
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

TEST_F(FilterIndexesTest, SelectionsAreTheSameWithTheIndexesAsWithout)
{
    ASSERT_TRUE(OpenAlbum(olderAlbum()));
    const QList<std::pair<QMap<int, QString>, QString>> filters = {
        {{{3, "Ann"}}, {}},
        {{{3, "Éva"}}, {}},
        {{{3, "éVA"}}, {}},
        {{{1, "Summer;Autumn"}, {3, "Ann;Bob"}, {7, "Swimming"}}, {}},
        {{{10, "Place 3"}}, {}},
        {{{10, "Place 3;Place 7"}, {0, "2003"}}, {}},
        {{{0, "!;2001;2002"}}, {}},
        {{{0, "-"}, {1, "-"}}, {}},
        {{{4, "Walking"}}, QStringLiteral("/p/2/*.jpg")},
        {{{3, "ann;BOB;Carl"}}, QStringLiteral("/p/3/IMG_3*.JPG")},
    };
    QList<QStringList> withIndexes;
    for (const auto &[filter, files] : filters) {
        withIndexes.append(selected(filter, files));
    }
    // The same album and record set once the indexes are gone.
    dbAlbum->aboutToWrite();
    for (const QString &name : indexNames()) {
        dbAlbum->exec(QStringLiteral("DROP INDEX %1").arg(name));
    }
    rsImage = dbAlbum->OpenRecordset(QStringLiteral("Image"));
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QStringList without = selected(filters[i].first, filters[i].second);
        EXPECT_FALSE(without.isEmpty()) << i;
        EXPECT_EQ(withIndexes[i], without) << i;
    }
    // Three characteristics, one of them exchanged with its triple: counted by hand from valuesOf().
    int expected = 0;
    for (int n = 0; n < 600; ++n) {
        const QStringList v = valuesOf(n);
        const bool season = v[1] == u"Summer" || v[1] == u"Autumn";
        const auto person = [](const QString &p) { return p == u"Ann" || p == u"Bob"; };
        expected += season && ((person(v[3]) && v[7] == u"Swimming") || (person(v[6]) && v[4] == u"Swimming"));
    }
    EXPECT_EQ(withIndexes[3].size(), expected);
}
