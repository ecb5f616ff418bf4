// Desktop entries are files of other programs, named by stored shortcuts and by the user's
// choice: any bytes are read without a crash, an entry that is an application has no reason
// against it, and its name has no surrounding space.

#include "platform/linux/desktopentries.h"
#include "tests/fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = fuzzInput(data, size);
    const QString problem = DesktopEntries::entryProblem(text).detail;
    (void)DesktopEntries::isShownEntry(text, {QStringLiteral("GNOME")});
    (void)DesktopEntries::isShownEntry(text, {});
    for (const char *locale : {"", "zh_CN", "ja", "en"}) {
        const QString name = DesktopEntries::nameOfEntry(text, QByteArray(locale));
        fuzzCheck(name == name.trimmed(), "a name with surrounding space");
    }
    if (DesktopEntries::isShownEntry(text, {}))
        fuzzCheck(!problem.contains(QStringLiteral("is not a desktop entry")), "a shown entry that is none");
    return 0;
}
