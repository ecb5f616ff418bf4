// The stored shortcut list: whatever the defaults file holds under it is read without a crash,
// and a list that reads is written back to the same text it reads as again.

#include "engine/shortcutjson.h"
#include "tests/fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ShortcutJson::Decoded decoded = ShortcutJson::decode(fuzzInput(data, size));
    fuzzCheck(decoded.shortcuts.has_value() == decoded.error.isEmpty(),
        "a result and an error at once, or neither");
    if (!decoded.shortcuts)
        return 0;
    const QByteArray written = ShortcutJson::encode(*decoded.shortcuts);
    const ShortcutJson::Decoded again = ShortcutJson::decode(written);
    fuzzCheck(again.shortcuts.has_value(), "a list that was read cannot be read once written back");
    fuzzCheck(
        ShortcutJson::encode(*again.shortcuts) == written, "a list changes on its way through the store");
    return 0;
}
