// Decodes small HEIC and AVIF pictures at every shown size under the address sanitizer, in this process as
// the HEIF helper decodes them: the sanitizer stops the run at the first read past a decoded picture. Prints
// any other fault and fails.
#include "FuzzSupport.h"
#include "HeifSizes.h"

#include "catalogue/HeifDecoder.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    fuzzing::startRun(&argc, &argv);
    const QStringList faults = photos::heifShownSizeFaults(fuzzing::scratchFolder(),
        [](const QString &path, QSize shown) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                return DecodedPicture {};
            }
            return decodeHeif(file, [&](QSize) { return shown; }, [](int) {});
        });
    for (const QString &fault : faults) {
        std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
    }
    std::printf("heif_sizes: %lld faults\n", static_cast<long long>(faults.size()));
    return faults.isEmpty() ? 0 : 1;
}
