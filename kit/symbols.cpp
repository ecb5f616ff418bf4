#include "kit/symbols.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Symbol name → Material Icons ligature. Filled variants map to the font's filled glyphs; where
// the font has no close match, the nearest glyph of the same meaning stands in.
constexpr std::pair<QStringView, QStringView> kTable[] = {
    {u"1.circle.fill", u"looks_one"},
    {u"accessibility", u"accessibility"},
    {u"arrow.right", u"arrow_forward"},
    {u"battery.0", u"battery_alert"},
    {u"battery.25", u"battery_2_bar"},
    {u"battery.50", u"battery_4_bar"},
    {u"battery.75", u"battery_6_bar"},
    {u"battery.100", u"battery_full"},
    {u"bluetooth", u"bluetooth"},
    {u"bolt.horizontal.circle.fill", u"offline_bolt"},
    {u"bolt.shield.fill", u"gpp_good"},
    {u"book.fill", u"menu_book"},
    {u"brain.head.profile", u"psychology"},
    {u"calendar", u"calendar_today"},
    {u"camera.fill", u"photo_camera"},
    {u"camera.viewfinder", u"center_focus_strong"},
    {u"chart.bar", u"bar_chart"},
    {u"chart.bar.fill", u"insert_chart"},
    {u"checkmark", u"check"},
    {u"checkmark.circle.fill", u"check_circle"},
    {u"chevron.left", u"chevron_left"},
    {u"chevron.right", u"chevron_right"},
    {u"circle.lefthalf.filled", u"contrast"},
    {u"clock", u"schedule"},
    {u"clock.fill", u"watch_later"},
    {u"command", u"keyboard_command_key"},
    {u"command.circle.fill", u"keyboard_command_key"},
    {u"cpu.fill", u"memory"},
    {u"desktopcomputer", u"desktop_windows"},
    {u"doc.text.viewfinder", u"document_scanner"},
    {u"doc.viewfinder", u"document_scanner"},
    {u"eject.fill", u"eject"},
    {u"envelope.fill", u"email"},
    {u"exclamationmark.triangle", u"warning_amber"},
    {u"exclamationmark.triangle.fill", u"warning"},
    {u"externaldrive.fill", u"storage"},
    {u"face.smiling.fill", u"sentiment_satisfied"},
    {u"figure.and.child.holdinghands", u"family_restroom"},
    {u"fireworks", u"celebration"},
    {u"flag.fill", u"flag"},
    {u"flame.fill", u"local_fire_department"},
    {u"folder.fill", u"folder"},
    {u"gear", u"settings"},
    {u"gearshape", u"settings"},
    {u"gearshape.fill", u"settings"},
    {u"gift.fill", u"card_giftcard"},
    {u"globe", u"language"},
    {u"globe.americas.fill", u"public"},
    {u"hammer.fill", u"build"},
    {u"hand.tap.fill", u"touch_app"},
    {u"heart.fill", u"favorite"},
    {u"heart.text.square.fill", u"monitor_heart"},
    {u"info.circle", u"info_outline"},
    {u"keyboard", u"keyboard"},
    {u"keyboard.fill", u"keyboard"},
    {u"keyboard.badge.ellipsis", u"keyboard_alt"},
    {u"keyboard.macwindow", u"keyboard"},
    {u"leaf.arrow.circlepath", u"eco"},
    {u"leaf.arrow.triangle.circlepath", u"recycling"},
    {u"leaf.fill", u"eco"},
    {u"lightbulb.fill", u"lightbulb"},
    {u"link", u"link"},
    {u"list.bullet.rectangle", u"list_alt"},
    {u"lock.fill", u"lock"},
    {u"macwindow", u"web_asset"},
    {u"message.fill", u"message"},
    {u"minus.circle.fill", u"remove_circle"},
    {u"moon.fill", u"dark_mode"},
    {u"moon.stars.fill", u"nights_stay"},
    {u"moon.zzz", u"bedtime"},
    {u"moon.zzz.fill", u"bedtime"},
    {u"music.note", u"music_note"},
    {u"note.text", u"sticky_note_2"},
    {u"pencil.circle.fill", u"edit"},
    {u"person.fill", u"person"},
    {u"photo.fill", u"photo"},
    {u"plus.app.fill", u"add_box"},
    {u"plus.circle.fill", u"add_circle"},
    {u"plus.slash.minus", u"calculate"},
    {u"powersleep", u"power_settings_new"},
    {u"questionmark.circle.fill", u"help"},
    {u"record.circle", u"radio_button_checked"},
    {u"record.circle.fill", u"fiber_manual_record"},
    {u"rectangle.3.group.fill", u"view_quilt"},
    {u"rectangle.grid.2x2", u"grid_view"},
    {u"rectangle.grid.3x2", u"apps"},
    {u"safari.fill", u"explore"},
    {u"shield", u"shield"},
    {u"shield.fill", u"shield"},
    {u"snowflake", u"ac_unit"},
    {u"sparkles", u"auto_awesome"},
    {u"speaker.slash.fill", u"volume_off"},
    {u"speaker.wave.1.fill", u"volume_down"},
    {u"speaker.wave.2.fill", u"volume_up"},
    {u"square.grid.3x3.fill", u"apps"},
    {u"square.grid.4x3.fill", u"apps"},
    {u"sun.and.horizon.fill", u"wb_twilight"},
    {u"sun.max.fill", u"light_mode"},
    {u"sun.min.fill", u"brightness_low"},
    {u"sunrise.fill", u"wb_twilight"},
    {u"terminal", u"terminal"},
    {u"xmark", u"close"},
    {u"xmark.circle", u"highlight_off"},
    {u"xmark.circle.fill", u"cancel"},
    {u"wifi", u"wifi"},
    // Usage statistics card and application picker
    {u"app.fill", u"web_asset"},
};

} // namespace

namespace Symbols {

// The whole name must match, including case and suffix: "book.fill" gives "menu_book", while
// "book" has no row and gives an empty string. There is no fallback from a filled name to a plain
// one or back. The result is ordinary text that becomes an icon only when drawn in
// Symbols::fontFamily; in a font without these ligatures the word itself would appear.
QString glyph(QStringView name)
{
    // Searches from the top and stops at the first match, so a second row with the same name would
    // have no effect here. Rows need no sorting, and they are not in strict text order
    // ("battery.100" follows "battery.75"), so a binary search would first need the table sorted.
    const auto it = std::find_if(
        std::begin(kTable), std::end(kTable), [name](const auto &row) { return row.first == name; });
    // The end check has to come before `it` is used, as the end position holds no row.
    // "battery.25" returns "battery_2_bar"; "battery.30" ends in the empty string.
    return it == std::end(kTable) ? QString() : it->second.toString();
}

// Names that share a glyph are listed separately, such as "moon.zzz" and "moon.zzz.fill". A name
// entered twice in the table would also appear twice, although glyph() uses only its first row.
QStringList names()
{
    QStringList list;
    // std::size returns an unsigned count while reserve takes the signed qsizetype, hence the
    // cast. Reserving the full number of rows avoids regrowing the list in the loop.
    list.reserve(qsizetype(std::size(kTable)));
    for (const auto &row : kTable)
        list.append(row.first.toString());
    return list;
}

} // namespace Symbols
