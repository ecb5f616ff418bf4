// The stored remapping tables reach the keyboard service from the defaults file: any file is
// read without a crash, and every code of a table that loads reads back as itself.

#include "devices/keyboardservice.h"
#include "platform/linux/plistcodec.h"
#include "tests/fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QVariantMap> values = PlistCodec::fromXml(fuzzInput(data, size));
    if (!values)
        return 0;
    const QVariant stored = values->value(kKeyboardMappingsDefaultsKey);
    // The console's form of what is stored, written when key logging is on.
    (void)KeyboardService::describe(stored);
    const auto mappings = KeyboardService::parseMappings(stored);
    if (!mappings)
        return 0;
    (void)KeyboardService::describe(*mappings);
    for (const KeyboardService::KeyMap &table : *mappings) {
        for (auto pair = table.cbegin(); pair != table.cend(); ++pair) {
            fuzzCheck(
                KeyboardService::parseKeyCode(QString::number(pair.key())) == pair.key(), "a source code");
            fuzzCheck(KeyboardService::parseKeyCode(QString::number(pair.value())) == pair.value(),
                "a replacement");
        }
    }
    return 0;
}
