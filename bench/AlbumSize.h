#pragma once

// The number of pictures of a benchmark's album: 100,000 unless the program is started with --pictures=N.
// scripts/bench-scale runs the benchmarks at 100,000 and at 1,000,000 so that their ratios can be compared.
#include <cstdio>
#include <cstdlib>
#include <cstring>

inline int &albumPictures()
{
    static int pictures = 100000;
    return pictures;
}

// Takes --pictures=N out of the arguments before the benchmark library reads them, and says the size.
inline void takeAlbumSize(int &argc, char **argv)
{
    const char *flag = "--pictures=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
            albumPictures() = std::atoi(argv[i] + std::strlen(flag));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[kept] = nullptr;
    if (albumPictures() < 20000) {
        std::fprintf(stderr, "--pictures: at least 20000\n");
        std::exit(2);
    }
    std::printf("pictures: %d\n", albumPictures());
    std::fflush(stdout);
}
