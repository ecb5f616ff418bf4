#pragma once

#include <QString>
#include <QVariantList>

// Fills a translated template with arguments, the way a string table's formats read:
// "%@" (any value as text), "%d", "%ld", "%lld" (an integer), "%%" (a percent sign), and the
// positional forms "%1$@", "%2$lld". The template is never handed to printf: a translation is
// text from a file, and a wrong conversion in it must not read memory it was not given.
//
// Anything else is shown as it stands: an unknown conversion ("%s", "%f", "%x"), a lone "%",
// a conversion whose argument is missing, a position of 0 or past the arguments. Arguments the
// template does not use are left out. An integer conversion given a value that is not a whole
// number shows that value as text, so a translator's "%d" in place of "%@" still reads right.
namespace TemplateFormatter {

[[nodiscard]] QString format(const QString &templateText, const QVariantList &arguments);

} // namespace TemplateFormatter
