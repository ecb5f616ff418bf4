#pragma once

// What the fuzz targets share: the input as the bytes a file read gives, and a check whose
// failure stops the run as loudly as a crash, so a broken property fails the corpus replay too.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// A copy, as QFile::readAll would hand it over (QByteArray ends it with a NUL the parsers may
// rely on; the fuzzer's buffer has none).
inline QByteArray fuzzInput(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline void fuzzCheck(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
