// The defaults file: any bytes are read without a crash, and values that read and that the
// file can hold are written back to a file that reads as the same values.

#include "platform/linux/plistcodec.h"
#include "tests/fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const std::optional<QVariantMap> values = PlistCodec::fromXml(fuzzInput(data, size), &error);
    fuzzCheck(values.has_value() || !error.isEmpty(), "an unreadable file without a reason");
    if (!values || !PlistCodec::canHold(QVariant(*values)))
        return 0;
    // Compared as written text: a NaN is not equal to itself as a value.
    const std::optional<QByteArray> written = PlistCodec::toXml(*values, &error);
    fuzzCheck(written.has_value(), "values the file can hold cannot be written");
    const std::optional<QVariantMap> again = PlistCodec::fromXml(*written, &error);
    fuzzCheck(again.has_value(), "a written file cannot be read");
    fuzzCheck(PlistCodec::toXml(*again) == written, "values change on their way through the file");
    return 0;
}
