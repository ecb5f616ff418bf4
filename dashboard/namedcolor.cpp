#include "dashboard/namedcolor.h"

#include "platform/appearance.h"
#include "platform/platform.h"
#include "theme/systemcolors.h"

#include <array>

namespace {

struct Row
{
    QStringView name;
    // The shared palette's colour; null where it has none (then light and dark below).
    QColor (*palette)();
    QRgb light;
    QRgb dark;
};

// In the order of the cases. Mint and cyan are standard colours of the desktop the design comes
// from that the shared palette does not carry, as only the tip categories use them; their
// conventional values.
const std::array<Row, 11> kRows{{
    {u"red", SystemColors::red, 0, 0},
    {u"orange", SystemColors::orange, 0, 0},
    {u"yellow", SystemColors::yellow, 0, 0},
    {u"green", SystemColors::green, 0, 0},
    {u"mint", nullptr, 0xFF00C7BE, 0xFF63E6E2},
    {u"teal", SystemColors::teal, 0, 0},
    {u"cyan", nullptr, 0xFF32ADE6, 0xFF64D2FF},
    {u"blue", SystemColors::blue, 0, 0},
    {u"indigo", SystemColors::indigo, 0, 0},
    {u"purple", SystemColors::purple, 0, 0},
    {u"pink", SystemColors::pink, 0, 0},
}};

} // namespace

QColor resolvedColor(NamedColor color)
{
    const Row &row = kRows[std::size_t(color)];
    if (row.palette)
        return row.palette();
    return QColor::fromRgb(Platform::current().appearance().isDark() ? row.dark : row.light);
}

QString colorName(NamedColor color) { return kRows[std::size_t(color)].name.toString(); }

std::optional<NamedColor> namedColorFromName(const QString &name)
{
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (kRows[i].name == name)
            return NamedColor(i);
    }
    return std::nullopt;
}

QColor DashboardColorsQml::color(const QString &name, int revision) const
{
    Q_UNUSED(revision);
    return resolvedColor(namedColorFromName(name).value_or(NamedColor::orange));
}
