#include "platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

QString SingleInstance::lockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return folder + QStringLiteral("/lumibook.lock");
}

SingleInstance::SingleInstance() : lock_(std::make_unique<QLockFile>(lockPath()))
{
    lock_->setStaleLockTime(0);  // a lock left by a crashed run is recognised by its dead process
    first_ = lock_->tryLock(0);
}
