/*
 * Checks that comparisons in an album ignore the case of letters in any alphabet but keep accented
 * and plain letters apart. The fixture stores pictures whose names differ by case, accent or
 * script; searches then run through FindFirst and FindNext, and insertions through a record set
 * that may refuse a duplicate. Look-ups and uniqueness must agree, or a value could be stored that
 * a search takes for another one. Other tests open the closed file with outside programs and
 * repeat look-ups after new spellings were written.
 */
#include "TestSupport.h"

#include "store/CommonProcedures.h"
#include "store/EngineError.h"
#include "story/ChapterOperations.h"

#include <QProcess>
#include <QStandardPaths>

using namespace GeneralModule;

namespace {

// The files a criteria finds, in table order.
QStringList find(Recordset &rs, const QString &field, const QString &criteria)
{
    QStringList out;
    for (rs.FindFirst(criteria); !rs.NoMatch(); rs.FindNext(criteria)) {
        out.append(rs.Fields(field).toString());
    }
    return out;
}

// True when the table refuses the value as one it holds already.
bool refused(const QString &table, const QString &field, const QString &value)
{
    const auto rs = dbAlbum->OpenRecordset(table);
    // When the value is accepted the row stays in the table, so the order of calls matters: an
    // accepted "Été" is what makes a later "ÉTÉ" a duplicate.
    rs->AddNew();
    rs->Fields(field) = value;
    try {
        rs->Update();
        return false;
    } catch (const EngineError &e) {
        // Any other engine error fails the test here, even though the function still answers true.
        EXPECT_EQ(e.Number(), EngineErrorNumber::Duplicate);
        rs->CancelUpdate();
        return true;
    }
}

// Unicode lowers this sign to an ASCII k, so a plain conversion to lower case would make it equal
// to "kelvin". The tests demand that the two stay different.
const QString kKelvin = QString(QChar(0x212A)) + QStringLiteral("elvin"); // the Kelvin sign, not a K

} // namespace

class LetterCaseTest : public AlbumFixture {
protected:
    // The order of insertion is the order in which `find` lists its hits, so the expected lists
    // below depend on it. The first two pictures differ in accents as well as case, and the last
    // one is given no characteristics.
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        fixtures::addPicture(QStringLiteral("/p/Été.jpg"), { QStringLiteral("Été"), QStringLiteral("École") });
        fixtures::addPicture(QStringLiteral("/p/ete.jpg"), { QStringLiteral("ete"), QStringLiteral("ecole") });
        fixtures::addPicture(QStringLiteral("/p/SUMMER.jpg"), { QStringLiteral("SUMMER") });
        fixtures::addPicture(QStringLiteral("/p/ÉTÉ 2.jpg"), { QStringLiteral("ÉTÉ 2") });
        fixtures::addPicture(QStringLiteral("/p/ΣΟΦΙΑ.jpg"), { QStringLiteral("ΣΟΦΙΑ") });
        fixtures::addPicture(QStringLiteral("/p/kelvin.jpg"), { QStringLiteral("kelvin") });
        fixtures::addPicture(QStringLiteral("/p/sign.jpg"), { kKelvin });
        fixtures::addPicture(QStringLiteral("/p/Ωμέγα Σίγμας.jpg"));
    }
};

// Every form of comparison ignores letter case for every letter, and all forms agree.
TEST_F(LetterCaseTest, EveryComparisonFormFollowsOneRule)
{
    const QString ete = QStringLiteral("/p/Été.jpg");
    struct Case {
        QString criteria;
        QStringList files;
    };
    // In patterns, ? stands for one character, * for any run, # for a digit and [!e] for anything
    // but e. '[É-Ê]T[!e]' finds "Été": é lies in the range whatever its case, t equals T, and the
    // last é is not an e; "ete" already fails at its first letter. '?t?' leaves out "ÉTÉ 2", which
    // has five characters. The long NOT removes seven pictures, '?elvin' taking both the k and the
    // Kelvin sign, so the picture without characteristics remains.
    const QList<Case> cases = {
        { "[Car0]='été'", { ete } },
        { "[Car0]='ÉTÉ'", { ete } },
        { "[Car0] = 'éTé'", { ete } },
        { "[Car0]='ete'", { "/p/ete.jpg" } },
        { "[Car0] like 'été'", { ete } },
        { "[Car0] LIKE 'ÉT?'", { ete } },
        { "[Car0] LIKE '?t?'", { ete, "/p/ete.jpg" } },
        { "[Car0] LIKE 'é*'", { ete, "/p/ÉTÉ 2.jpg" } },
        { "[Car0] LIKE '[é]t[é]'", { ete } },
        { "[Car0] LIKE '[É-Ê]T[!e]'", { ete } },
        { "[Car0] LIKE 'été #'", { "/p/ÉTÉ 2.jpg" } },
        { "[Car1] LIKE 'école'", { ete } },
        { "[Car1] LIKE 'é[a-z]ole'", { ete } },
        { "[Car1] LIKE 'É[A-Z]OLE'", { ete } },
        { "[Car1]='ÉCOLE'", { ete } },
        { "[Car0]='summer'", { "/p/SUMMER.jpg" } },
        { "[Car0] LIKE 'Summer'", { "/p/SUMMER.jpg" } },
        { "[Car0]='σοφια'", { "/p/ΣΟΦΙΑ.jpg" } },
        { "[Car0] like 'σοφ*'", { "/p/ΣΟΦΙΑ.jpg" } },
        // no letter outside ASCII stands for an ASCII one, as SQLite's NOCASE has it
        { "[Car0]='kelvin'", { "/p/kelvin.jpg" } },
        { "[Car0] LIKE 'kelvin'", { "/p/kelvin.jpg" } },
        { "[Car0] LIKE '[k]elvin'", { "/p/kelvin.jpg" } },
        { "[Car0]='" + kKelvin.toUpper() + "'", { "/p/sign.jpg" } },
        { "[Car0]='été' OR [Car0]='SUMMER' OR [Car0]='ETE'", { ete, "/p/ete.jpg", "/p/SUMMER.jpg" } },
        { "[Car0]='été' AND [Car1]='école'", { ete } },
        { "NOT([Car0]='été' OR [Car0]='ete' OR [Car0]='summer' OR [Car0]='été 2' OR [Car0]='σοφια' OR [Car0] like "
          "'?elvin')",
            { "/p/Ωμέγα Σίγμας.jpg" } },
        { "[Car0]<>'ÉTÉ' AND [Car0] NOT LIKE '*e*'", { "/p/ÉTÉ 2.jpg", "/p/ΣΟΦΙΑ.jpg", "/p/Ωμέγα Σίγμας.jpg" } },
        // look-ups by path, through the index of File
        { "[File]='/P/ÉTÉ.JPG'", { ete } },
        { "[File]='/p/été 2.jpg'", { "/p/ÉTÉ 2.jpg" } },
        { "([File] LIKE '/P/été.*')", { ete } },
        { "([File] LIKE '/p/[é]t*')", { ete, "/p/ÉTÉ 2.jpg" } },
        // more letters than a look-up spells out one by one; a final sigma is a sigma
        { "[File]='/P/ΩΜΈΓΑ ΣΊΓΜΑΣ.JPG'", { "/p/Ωμέγα Σίγμας.jpg" } },
        { "[File] LIKE '/p/ωμέγα σίγμα?.*'", { "/p/Ωμέγα Σίγμας.jpg" } },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(find(*rsImage, QStringLiteral("File"), c.criteria), c.files) << c.criteria.toStdString();
    }
    // The program's own comparison key has to follow the same rule as the searches above,
    // including the exception for the Kelvin sign.
    EXPECT_EQ(CompareKey(QStringLiteral("/P/ÉTÉ.JPG")), CompareKey(QStringLiteral("/p/été.jpg")));
    EXPECT_NE(CompareKey(QStringLiteral("kelvin")), CompareKey(kKelvin));
}

TEST_F(LetterCaseTest, ValueTablesPicturesAndChaptersRefuseWhatALookUpWouldTakeForTheSame)
{
    // The accepted values remain as rows, and the refusals below collide with them; without these
    // two rows nothing further could be tested, hence ASSERT.
    ASSERT_FALSE(refused(QStringLiteral("Car1"), QStringLiteral("Name"), QStringLiteral("Été")));
    ASSERT_FALSE(refused(QStringLiteral("Car1"), QStringLiteral("Name"), QStringLiteral("Summer")));
    EXPECT_TRUE(refused(QStringLiteral("Car1"), QStringLiteral("Name"), QStringLiteral("ÉTÉ")));
    EXPECT_TRUE(refused(QStringLiteral("Car1"), QStringLiteral("Name"), QStringLiteral("été")));
    EXPECT_TRUE(refused(QStringLiteral("Car1"), QStringLiteral("Name"), QStringLiteral("SUMMER")));
    // This row is used again below, where it tries to take the name of another one.
    EXPECT_FALSE(refused(QStringLiteral("Car1"), QStringLiteral("Name"), QStringLiteral("Été 2")));
    EXPECT_FALSE(refused(QStringLiteral("Car1"), QStringLiteral("Name"), kKelvin));
    EXPECT_FALSE(refused(QStringLiteral("Car1"), QStringLiteral("Name"), QStringLiteral("kelvin")));
    // Collides with "/p/Été.jpg" from the fixture, so the rule covers the folder part of a path
    // too.
    EXPECT_TRUE(refused(QStringLiteral("Image"), QStringLiteral("File"), QStringLiteral("/P/éTÉ.jpg")));

    const auto table = dbAlbum->OpenRecordset(QStringLiteral("Car1"));
    // The search answers with the spelling that was stored, not the one asked for.
    EXPECT_EQ(
        find(*table, QStringLiteral("Name"), QStringLiteral("[Name]='ÉTÉ'")), QStringList { QStringLiteral("Été") });
    // A row may change the case of its own value, not take another row's.
    table->FindFirst(QStringLiteral("[Name]='été'"));
    table->Edit();
    table->Fields(QStringLiteral("Name")) = QStringLiteral("ÉTÉ");
    // The only row equal to the new value is the edited row itself, which must not count as a
    // duplicate.
    EXPECT_NO_THROW(table->Update());
    table->FindFirst(QStringLiteral("[Name]='Été 2'"));
    table->Edit();
    table->Fields(QStringLiteral("Name")) = QStringLiteral("été");
    // The first row now reads "ÉTÉ", so "été" would make two rows that a look-up cannot tell
    // apart.
    EXPECT_THROW(table->Update(), EngineError);
    // Drops the refused edit, so that the record set does not stay in the middle of it.
    table->CancelUpdate();

    // Chapters are found by name, whatever the case of its letters, and an apostrophe is no wildcard.
    const QStringList names = { QStringLiteral("L'Été"), QStringLiteral("Été"), QStringLiteral("LxÉté") };
    fixtures::addChapters(names);
    // A successful search leaves rsChapter on the chapter found, and the name is read from there;
    // an empty string means that nothing was found.
    const auto foundName = [](const QString &name) {
        return ChapterOperations::findChapterByName(name) ? rsChapter->Fields(QStringLiteral("Name")).toString()
                                                          : QString();
    };
    EXPECT_EQ(foundName(QStringLiteral("l'été")), QStringLiteral("L'Été"));
    EXPECT_EQ(foundName(QStringLiteral("ÉTÉ")), QStringLiteral("Été"));
    EXPECT_EQ(foundName(QStringLiteral("lxété")), QStringLiteral("LxÉté"));
    // Taken as a pattern, this would match both "L'Été" and "LxÉté". Chapter names are compared
    // literally, so nothing is found.
    EXPECT_EQ(foundName(QStringLiteral("L?Été")), QString());
}

TEST_F(LetterCaseTest, TheAlbumStaysWholeForTheStandardTools)
{
    // The path has to be read while the album is still open.
    const QString file = dbAlbum->Path();
    refused(QStringLiteral("Car0"), QStringLiteral("Name"), QStringLiteral("Été"));
    CloseAlbum();
    // Debian's sqlite3, when installed, and the program's own engine as another program uses it.
    QStringList programs = { QStringLiteral(LUMIBOOK_ALBUM_SQL) };
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (!sqlite3.isEmpty()) {
        programs.append(sqlite3);
    }
    for (const QString &program : programs) {
        QProcess run;
        // Both programs take the file and then the SQL as arguments, so one call serves either.
        run.start(program,
            { file, QStringLiteral("PRAGMA integrity_check; SELECT count(*) FROM Image WHERE File = '/p/Été.jpg';") });
        ASSERT_TRUE(run.waitForFinished(20000));
        // "ok" is the integrity check's answer, which covers the indexes as well as the tables;
        // the 1 is the single picture stored under exactly this path.
        EXPECT_EQ(run.readAllStandardOutput(), QByteArray("ok\n1\n"))
            << program.toStdString() << ": " << run.readAllStandardError().toStdString();
    }
}

// A look-up by an accented path reads only the spellings of its folder that the album holds; a write that adds
// a spelling, through a record set or plain SQL, is seen by the next look-up.
TEST_F(LetterCaseTest, ALookUpByAnAccentedPathFindsEverySpellingWrittenSinceTheLastOne)
{
    const QString file = QStringLiteral("File");
    fixtures::addPicture(QStringLiteral("/Noël à Zürich/a.jpg"));
    EXPECT_EQ(find(*rsImage, file, QStringLiteral("[File]='/NOËL À zürich/A.JPG'")), QStringList { QStringLiteral("/Noël à Zürich/a.jpg") });
    // This look-up finds nothing but already uses the folder's name. The answer must not be kept,
    // since the next statement makes the same search succeed.
    EXPECT_EQ(find(*rsImage, file, QStringLiteral("[File]='/noël à zürich/b.jpg'")), QStringList());

    // Renames an existing picture by plain SQL, past the record set, and brings in a second
    // spelling of the folder.
    dbAlbum->exec(QStringLiteral("UPDATE Image SET File = ? WHERE File = ?"), { QStringLiteral("/NOËL À ZÜRICH/b.jpg"), QStringLiteral("/p/ete.jpg") });
    EXPECT_EQ(find(*rsImage, file, QStringLiteral("[File]='/noël à zürich/b.jpg'")), QStringList { QStringLiteral("/NOËL À ZÜRICH/b.jpg") });

    // A third spelling, this time written through a record set.
    fixtures::addPicture(QStringLiteral("/noël À Zürich/c.jpg"));
    EXPECT_EQ(find(*rsImage, file, QStringLiteral("[File]='/Noël à Zürich/C.jpg'")), QStringList { QStringLiteral("/noël À Zürich/c.jpg") });
    // The first spelling must still be found after the two later ones have been added.
    EXPECT_EQ(find(*rsImage, file, QStringLiteral("[File]='/Noël à Zürich/a.jpg'")), QStringList { QStringLiteral("/Noël à Zürich/a.jpg") });
    // NOT applies to the equality alone, so a.jpg and b.jpg remain. Over the whole condition it
    // would give 9 of the 10 pictures.
    EXPECT_EQ(find(*rsImage, file, QStringLiteral("NOT [File]='/noël à zürich/c.jpg' AND [File] LIKE '/n*'")).size(), 2);
}
