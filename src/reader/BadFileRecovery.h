#pragma once

#include <QString>
#include <QStringList>

// The album setting "BadFile" names the pictures being decoded for display, one a line: a picture decoded
// alone, or the suspects of a batch decoded in parallel. Whatever it still holds at the reader's next
// activation was under decode when the program stopped.
namespace BadFileRecovery {

QStringList suspects();

// Names the files under decode; an empty list when none is. Throws EngineError when the setting cannot be
// written.
void recordSuspects(const QStringList &files);

// Finds the picture that stopped the program. A picture decoded alone is the culprit; of several suspects,
// each is decoded again alone under the guard, and only one that fails again is the culprit (one that stops
// the program again is found alone at the next activation). The culprit always leaves the album; the user
// decides whether its file is deleted too. Innocent suspects stay.
void recoverBadFile();

} // namespace BadFileRecovery
