// Walks of the picture index read only some fields of each row; the record set must still give every field
// its value, whatever the walk reads, writes or fails to find meanwhile.
#include "SelectionFixtures.h"

#include "store/EngineError.h"

#include <random>

using namespace GeneralModule;

namespace {

const int kPictures = 300;

QString fileOf(int n) { return QStringLiteral("/w/%1.jpg").arg(n, 4, 10, QLatin1Char('0')); }

QStringList valuesOf(int n)
{
    QStringList v;
    for (int i = 0; i < 12; ++i) {
        v.append(QStringLiteral("v%1-%2").arg(i).arg(n % (i + 2)));
    }
    return v;
}

} // namespace

class RecordsetWalk : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        Database::Transaction t(*dbAlbum);
        for (int n = 0; n < kPictures; ++n) {
            fixtures::addPicture(fileOf(n), valuesOf(n), QStringLiteral("legend %1").arg(n));
            legends.append(QStringLiteral("legend %1").arg(n));
        }
        t.Commit();
    }

    // Checks the fields `pick` chooses of the row rsImage stands on.
    void checkRow(std::mt19937 &random)
    {
        const int n = rsImage->Fields("File").toString().mid(3, 4).toInt();
        const QStringList values = valuesOf(n);
        const int reads = int(random() % 4);
        for (int k = 0; k < reads; ++k) {
            const int i = int(random() % 13);
            if (i == 12) {
                ASSERT_EQ(rsImage->Fields("Legend").toString(), legends[n]) << n;
            } else {
                ASSERT_EQ(rsImage->Fields(QStringLiteral("Car%1").arg(i)).toString(), values[i]) << n << " Car" << i;
            }
        }
    }

    // Now and then something else happens between two steps of the walk.
    void meanwhile(std::mt19937 &random)
    {
        switch (random() % 12) {
        case 0: {  // the walk edits the row it stands on
            const int n = rsImage->Fields("File").toString().mid(3, 4).toInt();
            legends[n] = QStringLiteral("edited %1").arg(n);
            rsImage->Edit();
            EXPECT_EQ(rsImage->Fields("Car1").toString(), valuesOf(n)[1]);
            rsImage->Fields("Legend") = legends[n];
            rsImage->Update();
            break;
        }
        case 1:  // another record set writes
            SetParam(QStringLiteral("Walk"), QString::number(random()));
            break;
        case 2: {  // a find of another row that fails leaves the row as it was
            const QString before = rsImage->Fields("File").toString();
            rsImage->FindFirst(QStringLiteral("[File]='/nowhere.jpg'"));
            EXPECT_TRUE(rsImage->NoMatch());
            EXPECT_EQ(rsImage->Fields("File").toString(), before);
            break;
        }
        default:
            break;
        }
    }

    QStringList legends;
};

TEST_F(RecordsetWalk, FindWalksGiveEveryFieldWhateverTheyRead)
{
    std::mt19937 random(11);
    const QString criteria = QStringLiteral("[Car0]='v0-1' OR [Car2]='v2-0'");
    for (int walk = 0; walk < 12; ++walk) {
        int rows = 0;
        for (rsImage->FindFirst(criteria); !rsImage->NoMatch(); rsImage->FindNext(criteria)) {
            ++rows;
            checkRow(random);
            if (walk % 2) {
                meanwhile(random);
            }
        }
        // every picture with an odd number or a number divisible by 4
        EXPECT_EQ(rows, kPictures / 2 + kPictures / 4) << walk;
        // after the last failed FindNext the row is the last match, all of it
        EXPECT_EQ(rsImage->Fields("File").toString(), fileOf(299));
        EXPECT_EQ(rsImage->Fields("Car11").toString(), valuesOf(299)[11]);
        EXPECT_EQ(rsImage->Fields("Legend").toString(), legends[299]);
    }
}

TEST_F(RecordsetWalk, MoveWalksGiveEveryFieldWhateverTheyRead)
{
    std::mt19937 random(12);
    for (int walk = 0; walk < 12; ++walk) {
        int rows = 0;
        for (rsImage->MoveFirst(); !rsImage->Eof(); rsImage->MoveNext()) {
            ASSERT_EQ(rsImage->Fields("File").toString(), fileOf(rows));
            ++rows;
            checkRow(random);
            if (walk % 2) {
                meanwhile(random);
            }
        }
        EXPECT_EQ(rows, kPictures);
        EXPECT_THROW(rsImage->Fields("File").toString(), EngineError);
    }
}

TEST_F(RecordsetWalk, AFieldOfARowDeletedElsewhereIsNoLongerThere)
{
    // A walk that reads only File, then stands on a row that another record set deletes.
    for (rsImage->MoveFirst(); !rsImage->Eof(); rsImage->MoveNext()) {
        rsImage->Fields("File").toString();
        if (rsImage->Fields("File").toString() == fileOf(10)) {
            break;
        }
    }
    auto other = dbAlbum->OpenRecordset(QStringLiteral("Image"));
    other->FindFirst(QStringLiteral("[File]='%1'").arg(fileOf(10)));
    other->Delete();
    EXPECT_EQ(rsImage->Fields("File").toString(), fileOf(10));  // read before the delete
    try {
        rsImage->Fields("Legend").toString();
        ADD_FAILURE() << "a deleted row gave a field";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.Number(), EngineErrorNumber::NoCurrentRecord);
    }
    rsImage->MoveNext();
    EXPECT_EQ(rsImage->Fields("File").toString(), fileOf(11));
    EXPECT_EQ(rsImage->Fields("Legend").toString(), legends[11]);
}

TEST_F(RecordsetWalk, FieldNamesInAnyLetterCase)
{
    rsImage->FindFirst(QStringLiteral("[File]='%1'").arg(fileOf(3)));
    EXPECT_EQ(rsImage->Fields("file").toString(), fileOf(3));
    EXPECT_EQ(rsImage->Fields("FILE").toString(), fileOf(3));
    EXPECT_EQ(rsImage->Fields("car10").toString(), valuesOf(3)[10]);
    EXPECT_THROW(rsImage->Fields("Files"), EngineError);
}
