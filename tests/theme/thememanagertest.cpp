#include "theme/thememanager.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "theme/color.h"
#include "theme/themecolors.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// Expected colours pass through the same Color functions as the palette's own, so a comparison
// tests which hex and opacity were chosen, not how a hex is parsed.
QColor hex(const char16_t *text, double opacity = 1.0)
{
    return Color::withOpacity(Color::fromHex(QStringView(text)), opacity);
}

// Channels exactly, alpha to within the rounding of QColor's 16-bit storage.
bool sameColor(const QColor &a, const QColor &b)
{
    // rgb() reports an opaque alpha whatever the colour holds, so alpha needs its own test. The
    // tolerance is far below the gaps between the opacities told apart here, such as 0.12 and 0.25
    // or 0.15 and 0.225.
    return a.rgb() == b.rgb() && std::abs(a.alphaF() - b.alphaF()) < 1e-3;
}

QByteArray describe(const QColor &actual, const QColor &expected)
{
    return (actual.name(QColor::HexRgb) % QStringLiteral(" at ") % QString::number(actual.alphaF())
        % QStringLiteral(", expected ") % expected.name(QColor::HexRgb) % QStringLiteral(" at ")
        % QString::number(expected.alphaF()))
        .toUtf8();
}

// A macro because QVERIFY2 returns from the function it stands in; inside a helper function a
// failure would leave only the helper and the test would go on. Both arguments are copied first,
// so each expression is evaluated once although its value is used twice.
#define COMPARE_COLOR(actual, expected)                                                                      \
    do {                                                                                                     \
        const QColor a_ = (actual), e_ = (expected);                                                         \
        QVERIFY2(sameColor(a_, e_), describe(a_, e_).constData());                                           \
    } while (false)

} // namespace

class ThemeManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void rawValues_data();
    void rawValues();
    void storedThemeAtCreation_data();
    void storedThemeAtCreation();
    void everyAssignmentIsStoredAndAnnounced();
    void currentThemeIsAnEnumPropertyForQml();

    void textPrimary_data();
    void textPrimary();
    void paletteFollowsChangesAtTheNextCall();
    void paletteMembers_data();
    void paletteMembers();
    void keyColours_data();
    void keyColours();
    void purpleGradient_data();
    void purpleGradient();
    void cardBorderGradient();
    void shadow_data();
    void shadow();

private:
    // Set by init() before each test and row, so test bodies may use it but _data functions, which
    // run earlier, must not.
    SimPlatform *m_platform = nullptr;
};

// The tests count on this for a fresh start: everyAssignmentIsStoredAndAnnounced() expects write
// counts from zero, and paletteFollowsChangesAtTheNextCall() expects the system theme and a light
// desktop without setting either.
void ThemeManagerTest::init() { m_platform = &SimPlatform::install(); }

void ThemeManagerTest::rawValues_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<bool>("names");
    QTest::addColumn<Theme>("theme");

    QTest::addRow("system") << QStringLiteral("system") << true << Theme::system;
    QTest::addRow("light") << QStringLiteral("light") << true << Theme::light;
    QTest::addRow("dark") << QStringLiteral("dark") << true << Theme::dark;
    QTest::addRow("capital letter") << QStringLiteral("Dark") << false << Theme::system;
    QTest::addRow("all capitals") << QStringLiteral("LIGHT") << false << Theme::system;
    QTest::addRow("padded") << QStringLiteral(" dark") << false << Theme::system;
    QTest::addRow("empty") << QString() << false << Theme::system;
}

void ThemeManagerTest::rawValues()
{
    QFETCH(QString, raw);
    QFETCH(bool, names);
    QFETCH(Theme, theme);

    const std::optional<Theme> parsed = Themes::fromRawValue(raw);
    // A failed QCOMPARE returns at once, so *parsed is reached only when a value is present. The
    // check in the other direction then shows that a name survives the round trip, for example
    // "dark" to Theme::dark and back.
    QCOMPARE(parsed.has_value(), names);
    if (names) {
        QCOMPARE(*parsed, theme);
        QCOMPARE(Themes::rawValue(theme), raw);
    }
}

void ThemeManagerTest::storedThemeAtCreation_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<Theme>("expected");

    // An invalid QVariant stands for a key that was never written; storedThemeAtCreation() skips
    // the write for it.
    QTest::addRow("absent") << QVariant() << Theme::system;
    QTest::addRow("light") << QVariant(QStringLiteral("light")) << Theme::light;
    QTest::addRow("dark") << QVariant(QStringLiteral("dark")) << Theme::dark;
    QTest::addRow("system") << QVariant(QStringLiteral("system")) << Theme::system;
    QTest::addRow("capital letter") << QVariant(QStringLiteral("Dark")) << Theme::system;
    QTest::addRow("unknown name") << QVariant(QStringLiteral("sepia")) << Theme::system;
    // Theme::dark is also the integer 2, so this row would give dark if a stored number were taken
    // as an enum value. Only text is expected to count.
    QTest::addRow("not a string") << QVariant(qint64(2)) << Theme::system;
}

void ThemeManagerTest::storedThemeAtCreation()
{
    QFETCH(QVariant, stored);
    QFETCH(Theme, expected);

    SimUserDefaults &defaults = m_platform->simDefaults();
    if (stored.isValid())
        defaults.setObject(kSelectedThemeDefaultsKey, stored);
    // Both snapshots are taken after the set-up write, so a later difference comes from asking for
    // the manager. An unknown value such as "sepia" must read as system without being corrected in
    // the store.
    const QVariantMap before = defaults.values();
    const int writesBefore = defaults.writeCount(kSelectedThemeDefaultsKey);

    QCOMPARE(ThemeManager::shared().currentTheme(), expected);
    QCOMPARE(defaults.values(), before);
    QCOMPARE(defaults.writeCount(kSelectedThemeDefaultsKey), writesBefore);
}

void ThemeManagerTest::everyAssignmentIsStoredAndAnnounced()
{
    SimUserDefaults &defaults = m_platform->simDefaults();
    ThemeManager &manager = ThemeManager::shared();
    QSignalSpy spy(&manager, &ThemeManager::currentThemeChanged);
    // Collects what the defaults hold at the moment of each signal. Were the signal sent before
    // the write, the entries would lag by one: empty, dark, dark instead of dark, dark, system.
    QStringList storedAtNotice;
    connect(&manager, &ThemeManager::currentThemeChanged, this,
        [&] { storedAtNotice << defaults.string(kSelectedThemeDefaultsKey).value_or(QString()); });

    manager.setCurrentTheme(Theme::dark);
    QCOMPARE(manager.currentTheme(), Theme::dark);
    QCOMPARE(defaults.string(kSelectedThemeDefaultsKey), QStringLiteral("dark"));
    QCOMPARE(spy.count(), 1);

    // Choosing the theme already in use is still a choice: stored and announced again.
    manager.setCurrentTheme(Theme::dark);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(defaults.writeCount(kSelectedThemeDefaultsKey), 2);

    manager.setCurrentTheme(Theme::system);
    QCOMPARE(defaults.string(kSelectedThemeDefaultsKey), QStringLiteral("system"));
    QCOMPARE(storedAtNotice,
        (QStringList{QStringLiteral("dark"), QStringLiteral("dark"), QStringLiteral("system")}));
    QCOMPARE(defaults.synchronizeCount(), 0);
}

void ThemeManagerTest::currentThemeIsAnEnumPropertyForQml()
{
    ThemeManager &manager = ThemeManager::shared();
    const QMetaObject *meta = manager.metaObject();
    // A missing property gives index -1 and an invalid QMetaProperty, whose isEnumType() is false,
    // so the next check also catches a renamed property.
    const QMetaProperty property = meta->property(meta->indexOfProperty("currentTheme"));
    QVERIFY(property.isEnumType());
    QCOMPARE(property.enumerator().valueToKey(int(Theme::dark)), "dark");
    QVERIFY(property.hasNotifySignal());

    // QML hands enum values over as plain integers.
    QVERIFY(manager.setProperty("currentTheme", int(Theme::light)));
    QCOMPARE(manager.currentTheme(), Theme::light);
}

void ThemeManagerTest::textPrimary_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<bool>("systemDark");
    QTest::addColumn<QColor>("expected");

    // Only the system rows change with the desktop: the label is black or white at 0.85. The fixed
    // themes repeat their hex in both appearances, which shows that they ignore it.
    QTest::addRow("system, light appearance") << Theme::system << false << QColor::fromRgbF(0, 0, 0, 0.85f);
    QTest::addRow("system, dark appearance") << Theme::system << true << QColor::fromRgbF(1, 1, 1, 0.85f);
    QTest::addRow("light, light appearance") << Theme::light << false << hex(u"111827");
    QTest::addRow("light, dark appearance") << Theme::light << true << hex(u"111827");
    QTest::addRow("dark, light appearance") << Theme::dark << false << hex(u"F9FAFB");
    QTest::addRow("dark, dark appearance") << Theme::dark << true << hex(u"F9FAFB");
}

void ThemeManagerTest::textPrimary()
{
    QFETCH(Theme, theme);
    QFETCH(bool, systemDark);
    QFETCH(QColor, expected);

    m_platform->simAppearance().setDark(systemDark);
    ThemeManager::shared().setCurrentTheme(theme);
    COMPARE_COLOR(ThemeColors::textPrimary(), expected);
}

// Walks one manager through several changes without recreating anything, so a colour cached from
// an earlier step would show up as a mismatch.
void ThemeManagerTest::paletteFollowsChangesAtTheNextCall()
{
    ThemeManager &manager = ThemeManager::shared();
    COMPARE_COLOR(ThemeColors::textPrimary(), QColor::fromRgbF(0, 0, 0, 0.85f));
    m_platform->simAppearance().setDark(true);
    COMPARE_COLOR(ThemeColors::textPrimary(), QColor::fromRgbF(1, 1, 1, 0.85f));
    manager.setCurrentTheme(Theme::light);
    COMPARE_COLOR(ThemeColors::textPrimary(), hex(u"111827"));
    // The accent changes while the light theme hides it behind its own 8B5CF6. It has to appear
    // once the theme goes back to system.
    m_platform->simAppearance().setAccentColor(QColor(0xFF, 0x2D, 0x55));
    manager.setCurrentTheme(Theme::system);
    COMPARE_COLOR(ThemeColors::accent(), QColor(0xFF, 0x2D, 0x55));
}

void ThemeManagerTest::paletteMembers_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<bool>("systemDark");
    QTest::addColumn<QColor>("expected");

    const QColor pink(0xFF, 0x2D, 0x55);
    QTest::addRow("accent, system") << QStringLiteral("accent") << Theme::system << false << pink;
    QTest::addRow("accent, light") << QStringLiteral("accent") << Theme::light << false << hex(u"8B5CF6");
    QTest::addRow("accent, dark") << QStringLiteral("accent") << Theme::dark << false << hex(u"A78BFA");
    QTest::addRow("indigoAccent, system") << QStringLiteral("indigoAccent") << Theme::system << true << pink;
    QTest::addRow("indigoAccent, dark")
        << QStringLiteral("indigoAccent") << Theme::dark << false << hex(u"818CF8");
    QTest::addRow("success, system dark")
        << QStringLiteral("success") << Theme::system << true << hex(u"32D74B");
    QTest::addRow("success, light") << QStringLiteral("success") << Theme::light << true << hex(u"10B981");
    QTest::addRow("warning, system light")
        << QStringLiteral("warning") << Theme::system << false << hex(u"FFCC00");
    QTest::addRow("warning, dark") << QStringLiteral("warning") << Theme::dark << false << hex(u"FBBF24");
    QTest::addRow("accentText, system light")
        << QStringLiteral("accentText") << Theme::system << false << QColor::fromRgbF(0, 0, 0, 0.62f);
    QTest::addRow("textSecondary, system dark")
        << QStringLiteral("textSecondary") << Theme::system << true << QColor::fromRgbF(1, 1, 1, 0.6f);
    QTest::addRow("textSecondary, light")
        << QStringLiteral("textSecondary") << Theme::light << false << hex(u"4B5563");
    QTest::addRow("windowBackground, system dark")
        << QStringLiteral("windowBackground") << Theme::system << true << hex(u"323232");
    QTest::addRow("windowBackground, dark")
        << QStringLiteral("windowBackground") << Theme::dark << false << hex(u"111827");
    QTest::addRow("cardBackground, system light")
        << QStringLiteral("cardBackground") << Theme::system << false << hex(u"FFFFFF");
    QTest::addRow("cardBackground, dark")
        << QStringLiteral("cardBackground") << Theme::dark << true << hex(u"1E293B");
    QTest::addRow("blue is fixed") << QStringLiteral("blue") << Theme::dark << true << hex(u"3B82F6");
    QTest::addRow("rose is fixed") << QStringLiteral("rose") << Theme::light << false << hex(u"F43F5E");
}

void ThemeManagerTest::paletteMembers()
{
    QFETCH(QString, member);
    QFETCH(Theme, theme);
    QFETCH(bool, systemDark);
    QFETCH(QColor, expected);

    // Maps the row's text to the function to call. Each member named in paletteMembers_data()
    // needs an entry, because value() returns a null pointer for an unknown key and the result is
    // called straight away.
    static const QHash<QString, QColor (*)()> members{
        {QStringLiteral("accent"), ThemeColors::accent},
        {QStringLiteral("indigoAccent"), ThemeColors::indigoAccent},
        {QStringLiteral("success"), ThemeColors::success},
        {QStringLiteral("warning"), ThemeColors::warning},
        {QStringLiteral("accentText"), ThemeColors::accentText},
        {QStringLiteral("textSecondary"), ThemeColors::textSecondary},
        {QStringLiteral("windowBackground"), ThemeColors::windowBackground},
        {QStringLiteral("cardBackground"), ThemeColors::cardBackground},
        {QStringLiteral("blue"), ThemeColors::blue},
        {QStringLiteral("rose"), ThemeColors::rose},
    };
    m_platform->simAppearance().setAccentColor(QColor(0xFF, 0x2D, 0x55));
    m_platform->simAppearance().setDark(systemDark);
    ThemeManager::shared().setCurrentTheme(theme);
    COMPARE_COLOR(members.value(member)(), expected);
}

void ThemeManagerTest::keyColours_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");

    const QString command = QStringLiteral("Command");
    QTest::addRow("Command, light") << command << Theme::light << hex(u"3B82F6") << hex(u"3B82F6", 0.15);
    // Dark opacities multiply. The cap's text is the hex at 0.9, and the background fades that
    // same colour by 0.25, giving 0.9 * 0.25 = 0.225.
    QTest::addRow("Command, dark") << command << Theme::dark << hex(u"60A5FA", 0.9)
                                   << hex(u"60A5FA", 0.9 * 0.25);
    QTest::addRow("CMD, light") << QStringLiteral("CMD") << Theme::light << hex(u"3B82F6")
                                << hex(u"3B82F6", 0.15);
    QTest::addRow("CMD, dark") << QStringLiteral("CMD") << Theme::dark << hex(u"60A5FA", 0.9)
                               << hex(u"60A5FA", 0.9 * 0.25);
    // Under system, key caps take the light colours even when the desktop is dark.
    QTest::addRow("Shift, system") << QStringLiteral("Shift") << Theme::system << hex(u"F59E0B")
                                   << hex(u"F59E0B", 0.15);
    QTest::addRow("opt, dark") << QStringLiteral("opt") << Theme::dark << hex(u"A78BFA", 0.9)
                               << hex(u"A78BFA", 0.9 * 0.25);
    QTest::addRow("Ctrl, light") << QStringLiteral("Ctrl") << Theme::light << hex(u"10B981")
                                 << hex(u"10B981", 0.15);
    // Names are matched whole, so RightShift does not count as shift: its text is the primary text
    // colour and its background a neutral grey. In dark the text stays opaque, as textPrimary()
    // applies no 0.9, while the grey still ends at 0.225.
    QTest::addRow("RightShift, light")
        << QStringLiteral("RightShift") << Theme::light << hex(u"111827") << hex(u"6B7280", 0.15);
    QTest::addRow("RightShift, dark")
        << QStringLiteral("RightShift") << Theme::dark << hex(u"F9FAFB") << hex(u"9CA3AF", 0.9 * 0.25);
    // An ordinary key under system mixes two rules: the text is the desktop's label, white because
    // keyColours() sets a dark desktop, while the background takes the light theme's grey.
    QTest::addRow("A, system") << QStringLiteral("A") << Theme::system << QColor::fromRgbF(1, 1, 1, 0.85f)
                               << hex(u"6B7280", 0.15);
}

void ThemeManagerTest::keyColours()
{
    QFETCH(QString, key);
    QFETCH(Theme, theme);
    QFETCH(QColor, text);
    QFETCH(QColor, background);

    // Dark for each row, so a system row that expects light colours proves that the desktop has no
    // say in them.
    m_platform->simAppearance().setDark(true);
    ThemeManager::shared().setCurrentTheme(theme);
    COMPARE_COLOR(ThemeColors::keyColor(key), text);
    COMPARE_COLOR(ThemeColors::keyBackground(key), background);
}

void ThemeManagerTest::purpleGradient_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");

    // The gradient picks two neighbours out of A78BFA, 8B5CF6, 7C3AED: dark takes the first pair,
    // the other themes the second, so 8B5CF6 is the end of one and the start of the other.
    QTest::addRow("dark") << Theme::dark << hex(u"A78BFA") << hex(u"8B5CF6", 0.8);
    QTest::addRow("light") << Theme::light << hex(u"8B5CF6") << hex(u"7C3AED", 0.7);
    QTest::addRow("system") << Theme::system << hex(u"8B5CF6") << hex(u"7C3AED", 0.7);
}

void ThemeManagerTest::purpleGradient()
{
    QFETCH(Theme, theme);
    QFETCH(QColor, first);
    QFETCH(QColor, second);

    m_platform->simAppearance().setDark(true);
    ThemeManager::shared().setCurrentTheme(theme);
    const QList<QColor> colors = ThemeColors::purpleGradient();
    QCOMPARE(colors.size(), 2);
    COMPARE_COLOR(colors.at(0), first);
    COMPARE_COLOR(colors.at(1), second);
}

void ThemeManagerTest::cardBorderGradient()
{
    ThemeManager::shared().setCurrentTheme(Theme::dark);
    const ThemeColors::LinearGradient gradient = ThemeColors::cardBorderGradient();
    QCOMPARE(gradient.startPoint, QPointF(0, 0));
    QCOMPARE(gradient.endPoint, QPointF(1, 1));
    QCOMPARE(gradient.colors.size(), 2);
    COMPARE_COLOR(gradient.colors.at(0), hex(u"A78BFA", 0.3));
    COMPARE_COLOR(gradient.colors.at(1), hex(u"60A5FA", 0.2));
}

void ThemeManagerTest::shadow_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<double>("opacity");

    QTest::addRow("dark") << Theme::dark << 0.25;
    QTest::addRow("light") << Theme::light << 0.12;
    // The desktop is dark in shadow(), yet system expects the light theme's 0.12: only an explicit
    // dark theme deepens the shadow.
    QTest::addRow("system") << Theme::system << 0.12;
}

void ThemeManagerTest::shadow()
{
    QFETCH(Theme, theme);
    QFETCH(double, opacity);

    m_platform->simAppearance().setDark(true);
    ThemeManager::shared().setCurrentTheme(theme);
    COMPARE_COLOR(ThemeColors::shadow(), QColor::fromRgbF(0, 0, 0, float(opacity)));
}

// QColor is a plain value that works without a QGuiApplication, so a core application is enough to
// run these tests.
QTEST_GUILESS_MAIN(ThemeManagerTest)
#include "thememanagertest.moc"
