/*
 * Tells which mounted volume a path lies on and which volumes are removable, from Qt's mount list
 * and the kernel's sysfs. The path functions ask whatever volumes() returns, so an object given to
 * setVolumes changes their answers too. The mount list is read at each call, so a disc mounted in
 * the meantime is seen.
 */
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

class SystemVolumes : public Volumes {
public:
    QStringList roots() const override
    {
        QStringList out;
        for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
            if (v.isValid() && v.isReady()) {
                out.append(v.rootPath());
            }
        }
        // With "/" in the list, an absolute path has at least one root that holds it.
        if (!out.contains(QStringLiteral("/"))) {
            out.prepend(QStringLiteral("/"));
        }
        return out;
    }

    QString opticalRoot() const override
    {
        const QStringList removable = removableRoots();
        return removable.isEmpty() ? QString() : removable.first();
    }

    QStringList removableRoots() const override
    {
        QStringList out;
        for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
            if (v.isValid() && v.isReady() && isRemovable(v)) {
                out.append(v.rootPath());
            }
        }
        return out;
    }

private:
    // A disc's file system, a volume the desktop mounted for the user, or a device the kernel calls removable.
    static bool isRemovable(const QStorageInfo &v)
    {
        const QByteArray type = v.fileSystemType();
        if (type == "iso9660" || type == "udf") {
            return true;
        }
        const QString root = v.rootPath();
        if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"))) {
            return true;
        }
        const QString device = QString::fromLocal8Bit(v.device());
        if (!device.startsWith(QLatin1String("/dev/"))) {
            return false; // tmpfs, overlay, network shares
        }
        // A partition's own folder has no "removable" file; its disk's folder, one level up, has.
        const QString block
            = QFileInfo(QStringLiteral("/sys/class/block/") + QFileInfo(device).fileName()).canonicalFilePath();
        // The folder is already resolved from its sysfs link: for sdb1 it ends in sdb/sdb1, and
        // its parent sdb has the flag. The first flag that opens decides.
        for (const QString &folder : { block, QFileInfo(block).path() }) {
            QFile flag(folder + QStringLiteral("/removable"));
            if (flag.open(QIODevice::ReadOnly)) {
                return flag.readAll().trimmed() == "1";
            }
        }
        return false;
    }
};

const Volumes *current = nullptr;

// The slash added to the root keeps "/media/cd" from claiming "/media/cdrom/a.jpg". The root "/"
// is handled apart, as adding a slash would give "//".
bool under(const QString &path, const QString &root)
{
    if (root == QLatin1String("/")) {
        return path.startsWith(u'/');
    }
    return path == root || path.startsWith(root + u'/');
}

} // namespace

namespace GeneralModule {

const Volumes &volumes()
{
    static SystemVolumes system;
    return current ? *current : system;
}

// The object must outlive its use here. The earlier pointer is returned so that the caller can put
// it back.
const Volumes *setVolumes(const Volumes *v)
{
    const Volumes *previous = current;
    current = v;
    return previous;
}

QString DriveOf(const QString &path)
{
    if (!path.contains(u'/')) {
        throw PathError("path has no folder");
    }
    // The longest matching root wins: "/media/cdrom/a.jpg" lies under both "/" and "/media/cdrom",
    // and the second is taken.
    QString best;
    for (const QString &root : volumes().roots()) {
        if (under(path, root) && root.size() > best.size()) {
            best = root;
        }
    }
    // For example, "album/a.jpg" gives "album".
    if (best.isEmpty()) {
        // A relative path or one outside every volume: its first part stands for the drive.
        return path.left(path.indexOf(u'/'));
    }
    return best;
}

QString homeVolume()
{
    return DriveOf(QDir::homePath());
}

} // namespace GeneralModule
