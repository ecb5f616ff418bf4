#pragma once

#include "platform/console.h"
#include "platform/platform.h"

#include <QString>

// How the engine writes its console lines.
namespace ConsoleLines {

inline void say(const QString &line) { Platform::current().console().writeLine(line); }

// Lines that carry key codes, key names, flags or held sets: written only with key logging on,
// and built only then, so typing costs nothing for lines nobody reads. The makers return QString,
// never a string-builder expression, whose parts would not outlive the maker.
template <class Make>
void sayKeys(Make make)
{
    Console &console = Platform::current().console();
    if (console.keyLogging())
        console.writeLine(make());
}

} // namespace ConsoleLines
