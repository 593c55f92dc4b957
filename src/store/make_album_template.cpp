// Build-time tool: turns the album schema into the empty album that new albums are copied from.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_album_template schema.sql Album.tpl\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream sql;
    sql << in.rdbuf();
    std::remove(argv[2]);
    sqlite3 *db = nullptr;
    if (sqlite3_open(argv[2], &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    char *error = nullptr;
    const int rc = sqlite3_exec(db, ("BEGIN;" + sql.str() + ";COMMIT;").c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error ? error : "error");
        sqlite3_close(db);
        std::remove(argv[2]);
        return 1;
    }
    // New albums start in the journal mode the program keeps them in: switching a new album at its first
    // opening would write a rollback journal beside it, which a kill leaves behind and which the opening cannot
    // roll back.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error ? error : "error");
        sqlite3_close(db);
        std::remove(argv[2]);
        return 1;
    }
    sqlite3_close(db);
    return 0;
}
