// Translated templates come from the string tables: whatever a template holds, it is filled
// without reading past its arguments or its own end, and a template without a percent sign
// comes back as it is. The first input line is the template, the rest its arguments, each as
// text and, when it reads as one, as a whole number too.

#include "language/templateformatter.h"
#include "tests/fuzz/fuzzcheck.h"

#include <QVariantList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzzInput(data, size));
    QStringList lines = text.split(u'\n');
    const QString templateText = lines.takeFirst();
    QVariantList arguments;
    for (const QString &line : std::as_const(lines)) {
        bool whole = false;
        const qlonglong number = line.toLongLong(&whole);
        arguments.append(whole ? QVariant(number) : QVariant(line));
    }
    const QString filled = TemplateFormatter::format(templateText, arguments);
    if (!templateText.contains(u'%'))
        fuzzCheck(filled == templateText, "a template without conversions changed");
    (void)TemplateFormatter::format(templateText, {});
    return 0;
}
