#pragma once

#include <QString>

// Replacing a file as one step: the new content is written to a hidden file beside it, which is then
// renamed over it, so that at every moment either the old or the new file is whole on disk.
namespace FileReplacement {

// A hidden name beside `target` that no file has yet.
QString temporaryBeside(const QString &target);
// Creates `temporary` empty, with the mode `target` has, or as the user's umask gives a new file when
// there is no `target` yet. False when it cannot be created.
bool createLike(const QString &temporary, const QString &target);
// Flushes `temporary`, renames it over `target` and flushes the folder, so that the rename survives a
// power cut. False, with `temporary` removed, when the rename fails.
bool replace(const QString &temporary, const QString &target);
// Removes what a replacement stopped half way left beside `target`: its hidden files and their journals.
// Only names of the form temporaryBeside() gives are touched.
void removeLeftovers(const QString &target);

} // namespace FileReplacement
