// The stored usage records: whatever the defaults file holds under them is read without a crash,
// and records that read are written back to the same text they read as again.

#include "engine/shortcutstats.h"
#include "tests/fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const auto records = ShortcutStats::decodeRecords(fuzzInput(data, size), &error);
    fuzzCheck(records.has_value() == error.isEmpty(), "a result and an error at once, or neither");
    if (!records)
        return 0;
    const QByteArray written = ShortcutStats::encodeRecords(*records);
    const auto again = ShortcutStats::decodeRecords(written, &error);
    fuzzCheck(again.has_value(), "records that were read cannot be read once written back");
    fuzzCheck(
        ShortcutStats::encodeRecords(*again) == written, "records change on their way through the store");
    return 0;
}
