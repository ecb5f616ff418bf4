#pragma once

// Stored shortcut lists used by the tests. URLs inside raw strings write their slashes as the
// JSON escape "\/": moc's preprocessor takes "//" inside a raw string for a comment and then
// fails to see the test class at all.

#include <QByteArray>

using namespace Qt::StringLiterals;

// Three shortcuts, one of each kind, as another run of the program would have stored them.
const QByteArray kStoredList
    = R"([{"id":"1F0C1D2E-3A4B-4C5D-8E9F-0A1B2C3D4E5F","keys":["Command","Shift","K"],)"
      R"("action":{"type":"openApplication","path":"/usr/share/applications/org.gnome.Terminal.desktop"},)"
      R"("isEnabled":true,"usageCount":4},)"
      R"({"id":"custom-id","keys":["Option","G"],"action":{"type":"openWebsite","url":"https:\/\/example.org/a?b=c"},)"
      R"("isEnabled":false,"usageCount":0},)"
      R"({"id":"6A0F2C11-0000-4000-8000-000000000001","keys":["Control","Command","L"],)"
      R"("action":{"type":"systemAction","systemActionType":"lockScreen"},"isEnabled":true,)"
      R"("usageCount":9007199254740993}])"_ba;
