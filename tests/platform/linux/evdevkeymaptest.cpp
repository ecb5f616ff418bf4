/*
 * Checks the translation between Linux evdev key codes and 16-bit virtual key codes in both
 * directions, and how modifier keys are classified. Hand-written rows pin single pairs, then two
 * sweeps, one over each code space, require that a round trip ends where it began, so a duplicated
 * or one-way entry shows up even when no row names it. The remaining tests cover codes that must
 * have no counterpart and the flags of modifier keys. The tests share no state and need no
 * application object.
 */
#include "platform/linux/evdevkeymap.h"
#include "engine/keynames.h"
#include "platform/keyevent.h"

#include <QTest>

#include <linux/input-event-codes.h>

class EvdevKeyMapTest : public QObject
{
    Q_OBJECT

private slots:
    void translatesBothWays_data();
    void translatesBothWays();
    void everyNamedKeyOfTheTapGoesBothWays();
    void eachEvdevCodeComesBackAsItself();
    void keysWithoutACode();
    void modifierFlags_data();
    void modifierFlags();
};

void EvdevKeyMapTest::translatesBothWays_data()
{
    QTest::addColumn<int>("virtualCode");
    QTest::addColumn<int>("evdevCode");

    // The virtual codes follow the keyboard's physical history, not its order: the rows that
    // are easy to get wrong.
    const struct
    {
        const char *name;
        int virtualCode;
        int evdevCode;
    } rows[] = {
        // clang-format off
        {"A", 0, KEY_A},           {"H", 4, KEY_H},           {"G", 5, KEY_G},
        {"B", 11, KEY_B},          {"Q", 12, KEY_Q},          {"Y", 16, KEY_Y},
        {"T", 17, KEY_T},          {"6", 22, KEY_6},          {"5", 23, KEY_5},
        {"=", 24, KEY_EQUAL},      {"9", 25, KEY_9},          {"0", 29, KEY_0},
        {"]", 30, KEY_RIGHTBRACE}, {"'", 39, KEY_APOSTROPHE}, {"backslash", 42, KEY_BACKSLASH},
        {"grave", 50, KEY_GRAVE},  {"Return", 36, KEY_ENTER}, {"Tab", 48, KEY_TAB},
        {"Space", 49, KEY_SPACE},  {"Delete", 51, KEY_BACKSPACE}, {"Escape", 53, KEY_ESC},
        {"RightCommand", 54, KEY_RIGHTMETA}, {"Command", 55, KEY_LEFTMETA},
        {"Shift", 56, KEY_LEFTSHIFT}, {"CapsLock", 57, KEY_CAPSLOCK}, {"Option", 58, KEY_LEFTALT},
        {"Control", 59, KEY_LEFTCTRL}, {"RightShift", 60, KEY_RIGHTSHIFT},
        {"RightOption", 61, KEY_RIGHTALT}, {"RightControl", 62, KEY_RIGHTCTRL},
        {"Function", 63, KEY_FN},  {"VolumeUp", 72, KEY_VOLUMEUP}, {"VolumeDown", 73, KEY_VOLUMEDOWN},
        {"Mute", 74, KEY_MUTE},    {"F1", 122, KEY_F1},       {"F2", 120, KEY_F2},
        {"F3", 99, KEY_F3},        {"F4", 118, KEY_F4},       {"F5", 96, KEY_F5},
        {"F6", 97, KEY_F6},        {"F7", 98, KEY_F7},        {"F8", 100, KEY_F8},
        {"F9", 101, KEY_F9},       {"F10", 109, KEY_F10},     {"F11", 103, KEY_F11},
        {"F12", 111, KEY_F12},     {"F13", 105, KEY_F13},     {"F14", 107, KEY_F14},
        {"F15", 113, KEY_F15},     {"F16", 106, KEY_F16},     {"F17", 64, KEY_F17},
        {"F18", 79, KEY_F18},      {"F19", 80, KEY_F19},      {"F20", 90, KEY_F20},
        {"Help", 114, KEY_INSERT}, {"Home", 115, KEY_HOME},   {"PageUp", 116, KEY_PAGEUP},
        {"ForwardDelete", 117, KEY_DELETE}, {"End", 119, KEY_END}, {"PageDown", 121, KEY_PAGEDOWN},
        {"LeftArrow", 123, KEY_LEFT}, {"RightArrow", 124, KEY_RIGHT}, {"DownArrow", 125, KEY_DOWN},
        {"UpArrow", 126, KEY_UP},  {"keypad 0", 82, KEY_KP0}, {"keypad Enter", 76, KEY_KPENTER},
        // clang-format on
    };
    // The key's name becomes the row's tag, so a wrong pair is reported by name and the other rows
    // still run.
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.virtualCode << row.evdevCode;
}

void EvdevKeyMapTest::translatesBothWays()
{
    QFETCH(int, virtualCode);
    QFETCH(int, evdevCode);
    // Comparing whole optionals makes a missing mapping fail just like a wrong one. It also keeps
    // virtual code 0, which KEY_A must give, apart from no code at all.
    QCOMPARE(EvdevKeyMap::toVirtual(quint16(evdevCode)), std::optional<quint16>(quint16(virtualCode)));
    QCOMPARE(EvdevKeyMap::toEvdev(quint16(virtualCode)), std::optional<quint16>(quint16(evdevCode)));
}

// Takes its keys from KeyNames instead of a list kept here, so a key that gains a name but has no
// evdev code fails this test.
void EvdevKeyMapTest::everyNamedKeyOfTheTapGoesBothWays()
{
    int named = 0;
    for (quint16 code = 0; code <= 200; ++code) {
        if (!KeyNames::keyName(code))
            continue;
        ++named;
        const std::optional<quint16> evdev = EvdevKeyMap::toEvdev(code);
        // QVERIFY2 leaves the function when it fails, so the dereference below is reached only
        // with a value.
        QVERIFY2(evdev, qPrintable(*KeyNames::keyName(code)));
        QCOMPARE(EvdevKeyMap::toVirtual(*evdev), std::optional<quint16>(code));
    }
    // Shows that the sweep met the whole table: a named key above 200 would leave the count short
    // and fail here.
    QCOMPARE(named, KeyNames::tableSize());
}

void EvdevKeyMapTest::eachEvdevCodeComesBackAsItself()
{
    // Help is the one key read under two codes; it goes out as Insert.
    QCOMPARE(EvdevKeyMap::toVirtual(KEY_HELP), std::optional<quint16>(114));
    // KEY_CNT is one past KEY_MAX, so the loop covers the full evdev range. Codes without a
    // virtual code are passed over. If two evdev codes shared a virtual code, at least one would
    // fail, since toEvdev() gives a single answer.
    for (int code = 0; code < KEY_CNT; ++code) {
        if (code == KEY_HELP)
            continue;
        if (const std::optional<quint16> virtualCode = EvdevKeyMap::toVirtual(quint16(code)))
            QCOMPARE(EvdevKeyMap::toEvdev(*virtualCode), std::optional<quint16>(quint16(code)));
    }
}

void EvdevKeyMapTest::keysWithoutACode()
{
    // KEY_CNT and 0xffff lie beyond the last evdev code, so the lookup has to answer with nothing
    // for values past its range as well as for unmapped keys inside it.
    for (int evdev :
        {KEY_RESERVED, KEY_POWER, KEY_BRIGHTNESSUP, KEY_SYSRQ, BTN_LEFT, KEY_MAX, KEY_CNT, 0xffff})
        QVERIFY2(!EvdevKeyMap::toVirtual(quint16(evdev)), qPrintable(QString::number(evdev)));
    for (int virtualCode : {52, 144, 145, 127, 128, 0xffff})
        QVERIFY2(!EvdevKeyMap::toEvdev(quint16(virtualCode)), qPrintable(QString::number(virtualCode)));
}

void EvdevKeyMapTest::modifierFlags_data()
{
    QTest::addColumn<int>("evdevCode");
    QTest::addColumn<quint64>("flag");
    QTest::addColumn<bool>("flagKey");

    QTest::newRow("left meta") << KEY_LEFTMETA << KeyEvent::kFlagCommand << true;
    QTest::newRow("right meta") << KEY_RIGHTMETA << KeyEvent::kFlagCommand << true;
    QTest::newRow("right shift") << KEY_RIGHTSHIFT << KeyEvent::kFlagShift << true;
    QTest::newRow("right alt") << KEY_RIGHTALT << KeyEvent::kFlagOption << true;
    QTest::newRow("left ctrl") << KEY_LEFTCTRL << KeyEvent::kFlagControl << true;
    QTest::newRow("fn") << KEY_FN << EvdevKeyMap::kFlagFunction << true;
    // A lock, not a held modifier: its flag comes from the keyboard's light.
    QTest::newRow("caps lock") << KEY_CAPSLOCK << quint64(0) << true;
    // A letter has flag 0 just like caps lock; only the flagKey column tells the two apart, which
    // is why both are compared.
    QTest::newRow("letter") << KEY_C << quint64(0) << false;
    QTest::newRow("compose") << KEY_COMPOSE << quint64(0) << false;
}

void EvdevKeyMapTest::modifierFlags()
{
    QFETCH(int, evdevCode);
    QFETCH(quint64, flag);
    QFETCH(bool, flagKey);
    QCOMPARE(EvdevKeyMap::modifierFlag(quint16(evdevCode)), flag);
    QCOMPARE(EvdevKeyMap::isFlagKey(quint16(evdevCode)), flagKey);
}

QTEST_APPLESS_MAIN(EvdevKeyMapTest)
#include "evdevkeymaptest.moc"
