#pragma once

#include <QString>

// Albums as earlier versions of the program and other tools left them.
namespace former {

// Makes `target` an album encrypted by Debian's SQLCipher 3 tool with `password`, from the plain album
// `plain`. False when that tool is not installed.
bool encryptWithSqlcipher3(const QString &plain, const QString &target, const QString &password);
// Copies `source` and its rollback journal to `target` as they are on disk in the middle of a transaction that
// wrote pages of `chapters` new chapters into the file: what a kill at that moment leaves. The copy has the
// committed rows of `source`, and a hot journal that takes the new ones out again. With a password, `source` is
// an album of SQLCipher 3.
void copyWithHotJournal(const QString &source, const QString &target, const QString &password, int chapters);
// Runs `sql` on `file` through the program's engine as another program does; its output as sqlite3 gives it.
QByteArray albumSql(const QString &file, const QString &sql, const QString &key = {});

} // namespace former
