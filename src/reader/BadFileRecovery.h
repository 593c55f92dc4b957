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
// Names a suspect that the recovery decodes again alone.
void recordDecodedAgain(const QString &file);

// Finds the picture that stopped the program. Every suspect, a picture decoded alone as well as the
// suspects of a batch, is decoded again alone, and only one that fails again is the culprit; one that
// stops the program again is recorded as such and is the culprit at the next activation. The culprit
// always leaves the album; the user decides whether its file goes to the trash too. Innocent suspects stay.
void recoverBadFile();

} // namespace BadFileRecovery
