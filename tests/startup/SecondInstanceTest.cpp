/*
 * Holds the program's lock file as a running copy would, and checks that Form_Load() then refuses
 * to start and shows a critical message.
 */
#include "TestSupport.h"

#include "platform/ScriptedDialogs.h"
#include "platform/SingleInstance.h"
#include "shell/frmOpenChapter.h"

#include <QLockFile>

// Its own test program: the instance lock is taken once per run.
TEST(SecondInstance, IsRefusedWithAMessage)
{
    QLockFile other(SingleInstance::lockPath());
    // With a timeout of 0 it tries once without waiting. The lock is held until the test ends.
    ASSERT_TRUE(other.tryLock(0));
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("You have already Lumibook running on your system"));
    frmOpenChapter window;
    EXPECT_FALSE(window.Form_Load());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(script.lastIcon(), Dialogs::Icon::Critical);
}
