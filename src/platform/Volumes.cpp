#include "platform/Volumes.h"

#include <QDir>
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
        if (!out.contains(QStringLiteral("/"))) {
            out.prepend(QStringLiteral("/"));
        }
        return out;
    }

    QString opticalRoot() const override
    {
        for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
            const QByteArray type = v.fileSystemType();
            if (type == "iso9660" || type == "udf" || v.rootPath().startsWith(QLatin1String("/media/")) ||
                v.rootPath().startsWith(QLatin1String("/run/media/"))) {
                return v.rootPath();
            }
        }
        return {};
    }
};

const Volumes *current = nullptr;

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
    QString best;
    for (const QString &root : volumes().roots()) {
        if (under(path, root) && root.size() > best.size()) {
            best = root;
        }
    }
    if (best.isEmpty()) {
        // A relative path or one outside every volume: its first part stands for the drive.
        return path.left(path.indexOf(u'/'));
    }
    return best;
}

QString homeVolume() { return DriveOf(QDir::homePath()); }

} // namespace GeneralModule
