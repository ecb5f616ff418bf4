// String tables ship beside the program but a user or a packager may edit them: any bytes are
// read without a crash, and a table with a fault gives no entries at all.

#include "language/stringstable.h"
#include "tests/fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const StringsTable::Result result = StringsTable::parse(fuzzInput(data, size));
    fuzzCheck(result.ok() || result.entries.isEmpty(), "a faulty table gave entries");
    return 0;
}
