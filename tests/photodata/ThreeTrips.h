/*
 * Provides a fixture whose album is already filled with eight small pictures: seven dated and
 * placed on three trips, and one without tags. Set-up opens the album, writes the files with their
 * tags and then loads them by name, so a test starts with finished records. Tests pick pictures by
 * their position in the shared list, which makes the order of the entries part of the contract.
 */
#pragma once

#include "TaggedPhotos.h"
#include "TestSupport.h"

#include "catalogue/PictureLoading.h"
#include "store/AlbumAccess.h"

#include <QDir>
#include <QFileInfo>

// Fills in only the date and the position; the offset stays empty and the orientation upright.
inline photos::PhotoTags at(const char *taken, double lat, double lon)
{
    photos::PhotoTags t;
    t.taken = QString::fromLatin1(taken);
    t.where = GeneralModule::GeoPosition { lat, lon };
    return t;
}

// Three trips in one folder, in every format, and a picture without data.
class ThreeTrips : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        GeneralModule::SetCarLabel(10, QStringLiteral("Where"));
        folder = path(QStringLiteral("holidays"));
        // The folder must exist first, since saving an image does not create it.
        QDir().mkpath(folder);
        const auto photo = [&](const char *name, photos::PhotoTags tags) {
            list.append({ folder + u'/' + QLatin1String(name), tags });
        };
        // Lisbon over two days, a day trip to Sintra (25 km) among them.
        photo("l1.jpg", at("2024:05:10 10:00:00", 38.7223, -9.1393));
        photo("l2.heic", at("2024:05:10 18:30:00", 38.7979, -9.3878));
        photo("l3.webp", at("2024:05:11 09:15:00", 38.7100, -9.1400));
        // Munich in August, an hour's photographs.
        photo("m1.avif", at("2024:08:02 12:00:00", 48.1374, 11.5755));
        photo("m2.tif", at("2024:08:02 13:00:00", 48.1400, 11.5800));
        // Sydney, the next summer there.
        photo("s1.png", at("2025:01:04 08:00:00", -33.8688, 151.2093));
        photo("s2.jpg", at("2025:01:04 08:20:00", -33.8600, 151.2100));
        list.append({ folder + QStringLiteral("/nodata.jpg"), {} });
        ASSERT_TRUE(photos::writeTaggedPhotos(list));
        QStringList names;
        for (const auto &p : list) {
            names.append(QFileInfo(p.file).fileName());
        }
        // Every file has to load, the one without data included; a failed assertion here keeps the
        // test body from running.
        ASSERT_EQ(GeneralModule::LoadPictureFiles(folder, names), list.size());
    }
    // Indexes follow the order of appending in SetUp, from 0 for l1.jpg to 7 for nodata.jpg, so
    // {0, 2} gives the paths of l1.jpg and l3.webp.
    QStringList files(std::initializer_list<int> indexes)
    {
        QStringList f;
        for (const int i : indexes) {
            f.append(list[i].file);
        }
        return f;
    }
    QString folder;
    QVector<photos::TaggedPhoto> list;
};
