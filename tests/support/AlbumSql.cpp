// album_sql [--key PASSWORD] FILE SQL: runs SQL on a file through the program's engine and prints each row as
// sqlite3 does (columns joined by "|"), so that tests can look at an album as another program would.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    int next = 1;
    const char *key = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--key") == 0) {
        key = argv[2];
        next = 3;
    }
    if (argc != next + 2) {
        std::fprintf(stderr, "usage: %s [--key PASSWORD] FILE SQL\n", argv[0]);
        return 2;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[next], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    if (key) {
        sqlite3_key(db, key, int(std::strlen(key)));
    }
    char *error = nullptr;
    const int rc = sqlite3_exec(
        db, argv[next + 1],
        [](void *, int columns, char **values, char **) {
            for (int i = 0; i < columns; ++i) {
                std::printf("%s%s", i ? "|" : "", values[i] ? values[i] : "");
            }
            std::printf("\n");
            return 0;
        },
        nullptr, &error);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error ? error : sqlite3_errmsg(db));
    }
    sqlite3_free(error);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}
