#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// The mounted volumes, behind an interface so that tests can declare any folder a volume or a CD-ROM.
class Volumes {
public:
    virtual ~Volumes() = default;
    virtual QStringList roots() const = 0;      // root paths, e.g. "/", "/media/cdrom"
    virtual QString opticalRoot() const = 0;    // the first optical or removable volume, or empty
    // Every optical or removable volume: what may serve as the CD-ROM drive.
    virtual QStringList removableRoots() const
    {
        const QString root = opticalRoot();
        return root.isEmpty() ? QStringList() : QStringList { root };
    }
};

class PathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace GeneralModule {
const Volumes &volumes();
const Volumes *setVolumes(const Volumes *v);  // not owned; nullptr restores the system's table
// Root of the mounted volume that holds `path`; throws PathError for a path without '/'.
QString DriveOf(const QString &path);
// The volume that stands for the design's "c:" drive: the home folder's volume.
QString homeVolume();
} // namespace GeneralModule
