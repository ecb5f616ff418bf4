#pragma once

#include "engine/shortcut.h"

#include <QString>

// What a shortcut's action does: launch an application, open a web address, or run one of the
// system actions (a posted key gesture, a power task, the output volume). Each step writes its
// console line; failures are written, never raised.
namespace ShortcutActionRunner {

void run(const ShortcutAction &action);
void openApplication(const QString &path);
// Only http and https addresses with a host open.
void openWebsite(const QString &text);
void performSystemAction(SystemActionType type);
// A key-down now and its key-up 10 ms later, marked as synthetic so no tap of ours acts on it.
void simulateKeyPress(quint16 keyCode, quint64 flags);
void runAppleScript(const QString &source);
void sleepSystem();
void toggleMute();
void changeVolume(float delta);

} // namespace ShortcutActionRunner
