#pragma once

#include "platform/Dialogs.h"
#include "store/EngineError.h"

// Runs a window command that writes the album; an unexpected engine failure (a full disk, a damaged
// album) is shown as "Error <n> : <description>" instead of escaping the event loop. False when it failed.
template <typename Command>
bool reportEngineErrors(Command &&command)
{
    try {
        command();
        return true;
    } catch (const EngineError &e) {
        GeneralModule::dialogs().message(e.userMessage(), Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        return false;
    }
}
