#include "photodata/PhotoData.h"

#include "photodata/EmbeddedPhotoData.h"
#include "photodata/PhotoDataExiv2.h"

#include <QFileInfo>

namespace GeneralModule {

QString PhotoData::camera() const
{
    // Most cameras repeat their make in the model ("Canon" / "Canon EOS R6").
    if (make.isEmpty() || model.startsWith(make.section(u' ', 0, 0), Qt::CaseInsensitive)) {
        return model;
    }
    return model.isEmpty() ? make : make + u' ' + model;
}

bool PhotoData::isEmpty() const
{
    return !taken.isValid() && !position && make.isEmpty() && model.isEmpty() && keywords.isEmpty() && people.isEmpty();
}

PhotoData readPhotoData(const QString &file)
{
    if (std::optional<PhotoData> data = readEmbeddedPhotoData(file)) {
        return *std::move(data);
    }
    // Only regular files: a pipe or a device would block the library, or lose to us the bytes its reader
    // waits for.
    return QFileInfo(file).isFile() ? readPhotoDataWithExiv2(file) : PhotoData();
}

} // namespace GeneralModule
