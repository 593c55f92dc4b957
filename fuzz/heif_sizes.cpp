// Decodes small HEIC and AVIF pictures at every shown size under the address sanitizer, which stops the run
// at the first read past a decoded picture; prints any other fault and fails.
#include "FuzzSupport.h"
#include "HeifSizes.h"

#include <cstdio>

int main(int argc, char **argv)
{
    fuzzing::startRun(&argc, &argv);
    const QStringList faults = photos::heifShownSizeFaults(fuzzing::scratchFolder(),
        [](const QString &file, QSize shown) { return fuzzing::decodePictureHere(file, [&](QSize) { return shown; }); });
    for (const QString &fault : faults) {
        std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
    }
    std::printf("heif_sizes: %lld faults\n", static_cast<long long>(faults.size()));
    return faults.isEmpty() ? 0 : 1;
}
