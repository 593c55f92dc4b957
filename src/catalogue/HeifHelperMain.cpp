// lumibook-heif, the program's HEIF helper (HeifHelper.h): reads and decodes the HEIF pictures the program
// asks for, one at a time, in a process whose end on a damaged file costs the program nothing. Requests come
// on standard input, answers go to standard output (HeifProtocol.h); it ends when its input closes.
#include "catalogue/HeifDecoder.h"
#include "catalogue/HeifProtocol.h"

#include <QFile>

#include <csignal>
#include <cstdlib>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

using namespace heifprotocol;

namespace {

// The helper's whole address space is bounded too, beyond what the checks before a decode allow for (a
// decoder that allocates more than its file declares fails there instead of taking the machine's memory).
// The sanitizers of the fuzz build reserve terabytes of address space and need no such bound.
void boundAddressSpace()
{
#if defined(__SANITIZE_ADDRESS__)
    return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return;
#endif
#endif
    const rlim_t bytes = rlim_t(pictureMemoryLimitMB + 2048) * 1024 * 1024;
    const rlimit limit { bytes, bytes };
    setrlimit(RLIMIT_AS, &limit);
}

// The program's answer of `kind`; the helper ends on any other, since the two no longer agree.
QByteArray expect(Kind kind)
{
    const std::optional<Frame> frame = receive(STDIN_FILENO, -1);
    if (!frame || frame->kind != kind) {
        std::exit(EXIT_FAILURE);
    }
    return frame->body;
}

} // namespace

int main()
{
    std::signal(SIGPIPE, SIG_IGN);
    boundAddressSpace();
    while (const std::optional<Frame> request = receive(STDIN_FILENO, -1)) {
        if (request->kind != Kind::ReadSize && request->kind != Kind::Decode) {
            return EXIT_FAILURE;
        }
        QFile file(QFile::decodeName(request->body));
        DecodedPicture picture { PictureLoad::Unreadable, {}, {} };
        if (file.open(QIODevice::ReadOnly) && request->kind == Kind::ReadSize) {
            picture = readHeifSize(file);
        } else if (file.isOpen()) {
            picture = decodeHeif(
                file,
                [](QSize natural) {
                    send(STDOUT_FILENO, Kind::Natural, sizeBody(natural));
                    return sizeOf(expect(Kind::Shown));
                },
                [](int mb) {
                    send(STDOUT_FILENO, Kind::Memory, numberBody(mb));
                    expect(Kind::Go);
                });
        }
        if (!sendResult(STDOUT_FILENO, picture)) {
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
