#include "catalogue/BadFileGuard.h"

#include "store/AlbumAccess.h"
#include "store/EngineError.h"

namespace {
const QString badFile = QStringLiteral("BadFile");
}

BadFileGuard::BadFileGuard(const QString &file) { GeneralModule::SetParam(badFile, file); }

BadFileGuard::~BadFileGuard()
{
    try {
        GeneralModule::SetParam(badFile, QString());
    } catch (const EngineError &) {
        // The album went away meanwhile; nothing is left to clear.
    }
}
