/*
 * Turns posted virtual keys into batches of evdev events and writes them to a uinput device made
 * on demand, or to a descriptor given by the caller. keyPostFor() chooses the keys; post() adds
 * the modifiers that are not down yet and remembers per virtual key what it pressed, so that the
 * key-up can undo it. Batches then pass through send(), which queues them while a new device
 * settles, to writeBatch(). A failed write drops the queue, the remembered keys and the device
 * together, and a later post starts afresh.
 */
#include "platform/linux/uinputkeyboard.h"

#include "platform/console.h"
#include "platform/linux/evdevkeymap.h"
#include "platform/linux/inputdevices.h"

#include <QFile>
#include <QStringBuilder>
#include <QTimer>

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const QString kLogPrefix = QStringLiteral("TapChain - ");

// A new uinput device is announced to the desktop through udev, and the compositor opens it a
// little later; keys written before that are lost. The first posts wait this long.
constexpr int kSettleMilliseconds = 200;

constexpr quint64 kModifierMask
    = KeyEvent::kFlagCommand | KeyEvent::kFlagShift | KeyEvent::kFlagControl | KeyEvent::kFlagOption;

// The order here is the order of pressing: Command with Shift gives KEY_LEFTSHIFT, then
// KEY_LEFTMETA. The flags do not tell left from right, so the left key stands for both.
std::vector<quint16> modifiersOf(quint64 flags)
{
    std::vector<quint16> keys;
    if (flags & KeyEvent::kFlagControl)
        keys.push_back(KEY_LEFTCTRL);
    if (flags & KeyEvent::kFlagShift)
        keys.push_back(KEY_LEFTSHIFT);
    if (flags & KeyEvent::kFlagOption)
        keys.push_back(KEY_LEFTALT);
    if (flags & KeyEvent::kFlagCommand)
        keys.push_back(KEY_LEFTMETA);
    return keys;
}

KeyPost keys(quint16 key, std::vector<quint16> modifiers = {})
{
    return KeyPost{KeyPost::Kind::keys, key, std::move(modifiers)};
}

} // namespace

// A gesture key whose modifiers do not match leaves the switch and is mapped like any other: 19
// with Command and Shift is KEY_SYSRQ, but with Command alone it is its own evdev key plus
// KEY_LEFTMETA. A key without an evdev code comes back as unmapped, for which post() sends
// nothing.
KeyPost keyPostFor(quint16 virtualKey, quint64 flags)
{
    // The gestures are recognised by their key and exactly their modifiers; Caps Lock and Fn
    // do not count.
    const quint64 modifiers = flags & kModifierMask;
    const quint64 commandControl = KeyEvent::kFlagCommand | KeyEvent::kFlagControl;
    const quint64 commandShift = KeyEvent::kFlagCommand | KeyEvent::kFlagShift;
    switch (virtualKey) {
    case 103: // show desktop
        if (modifiers == 0)
            return keys(KEY_D, {KEY_LEFTMETA});
        break;
    case 118: // Launchpad
    case 99: // Mission Control: both are the desktop's overview
        // Super is the key here, not a modifier, so the down and up of the posted key make the
        // tap.
        if (modifiers == 0)
            return keys(KEY_LEFTMETA);
        break;
    case 12:
        // There is no key to send for this kind and post() ignores it, so the caller has to do the
        // locking.
        if (modifiers == commandControl)
            return KeyPost{KeyPost::Kind::lockScreen, 0, {}};
        break;
    case 19: // screenshot
        if (modifiers == commandShift)
            return keys(KEY_SYSRQ);
        break;
    case 21: // screen recording
        if (modifiers == commandShift)
            return keys(KEY_R, {KEY_LEFTCTRL, KEY_LEFTSHIFT, KEY_LEFTALT});
        break;
    // The brightness keys keep whatever modifiers were posted instead of requiring an exact set.
    case 144: return keys(KEY_BRIGHTNESSUP, modifiersOf(modifiers));
    case 145: return keys(KEY_BRIGHTNESSDOWN, modifiersOf(modifiers));
    default: break;
    }
    if (const std::optional<quint16> key = EvdevKeyMap::toEvdev(virtualKey))
        return keys(*key, modifiersOf(modifiers));
    return KeyPost{};
}

UinputKeyboard::UinputKeyboard(Console &console, QString uinputPath)
    : m_console(console)
    , m_uinputPath(std::move(uinputPath))
{ }

UinputKeyboard::UinputKeyboard(Console &console, int sinkFd)
    : m_console(console)
    , m_sinkFd(sinkFd)
{ }

UinputKeyboard::~UinputKeyboard()
{
    // Destroying the device makes the kernel release whatever it still holds down.
    destroyDevice();
}

QString UinputKeyboard::devnode() const
{
    const char *node = m_uinput ? libevdev_uinput_get_devnode(m_uinput) : nullptr;
    return node ? QFile::decodeName(node) : QString();
}

// Worked out afresh from m_pressed, so it cannot drift from what key-ups will release. The main
// key counts too, since a modifier may itself be the posted key.
quint64 UinputKeyboard::ownModifierFlags() const
{
    quint64 flags = 0;
    for (const Pressed &pressed : m_pressed) {
        flags |= EvdevKeyMap::modifierFlag(pressed.key);
        for (quint16 key : pressed.modifiers)
            flags |= EvdevKeyMap::modifierFlag(key);
    }
    return flags;
}

void UinputKeyboard::post(KeyEvent::Type type, quint16 virtualKey, const KeyPost &post, quint64 heldFlags)
{
    if (post.kind != KeyPost::Kind::keys || !ensureDevice())
        return;
    std::vector<input_event> batch;
    if (type == KeyEvent::Type::keyDown) {
        // Our own modifiers count as down, so a repeat does not press them twice. Command with C
        // presses KEY_LEFTMETA and C; the repeat sends C alone and leaves the remembered list as
        // it was; the key-up releases C, then KEY_LEFTMETA.
        const quint64 down = heldFlags | ownModifierFlags();
        // A repeated key-down keeps what the first one pressed, so its key-up releases it all.
        Pressed &pressed = m_pressed[virtualKey];
        pressed.key = post.key;
        for (quint16 modifier : post.modifiers) {
            if (EvdevKeyMap::modifierFlag(modifier) & down)
                continue;
            batch.push_back(InputEventCodec::key(modifier, 1));
            pressed.modifiers.push_back(modifier);
        }
        batch.push_back(InputEventCodec::key(post.key, 1));
    } else if (type == KeyEvent::Type::keyUp) {
        // A key-up without its key-down still lets the key go, in case it is held.
        const Pressed pressed
            = m_pressed.contains(virtualKey) ? m_pressed.take(virtualKey) : Pressed{post.key, {}};
        // The remembered key is released, not the one in `post`, because the flags may have
        // changed since the key-down: 19 pressed with Command and Shift went out as KEY_SYSRQ, and
        // that must go up even if both modifiers are gone by now.
        batch.push_back(InputEventCodec::key(pressed.key, 0));
        for (auto it = pressed.modifiers.crbegin(); it != pressed.modifiers.crend(); ++it)
            batch.push_back(InputEventCodec::key(*it, 0));
    } else {
        return;
    }
    batch.push_back(InputEventCodec::report());
    send(std::move(batch));
}

void UinputKeyboard::send(std::vector<input_event> batch)
{
    // A batch also waits while older ones are queued, or a key-up could overtake its key-down.
    if ((m_settle && m_settle->isActive()) || !m_pending.empty()) {
        m_pending.push_back(std::move(batch));
        return;
    }
    writeBatch(batch);
}

void UinputKeyboard::flushPending()
{
    while (!m_pending.empty()) {
        // Moved out before writing, because a failed writeBatch() clears m_pending and would
        // destroy the batch in use.
        const std::vector<input_event> batch = std::move(m_pending.front());
        m_pending.pop_front();
        if (!writeBatch(batch))
            return;
    }
}

bool UinputKeyboard::writeBatch(const std::vector<input_event> &batch)
{
    const int fd = m_sinkFd >= 0 ? m_sinkFd : (m_uinput ? libevdev_uinput_get_fd(m_uinput) : -1);
    if (fd < 0)
        return false;
    // libevdev_uinput_write_event makes one write() per event; the whole batch goes in one, so
    // a reader never sees the modifiers without their key.
    const QByteArray bytes = InputEventCodec::encode(batch);
    qsizetype done = 0;
    while (done < bytes.size()) {
        ++m_writes;
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A short write continues from `done`; an interrupted one is retried above. Anything else
        // that writes nothing ends the batch.
        if (n <= 0) {
            if (!m_reported) {
                m_console.writeLine(kLogPrefix % QStringLiteral("模拟按键写入失败 (")
                    % QString::fromLocal8Bit(std::strerror(errno)) % u')');
                m_reported = true;
            }
            // The remembered keys must go with the device: the kernel releases them when it is
            // destroyed, and stale entries would make post() skip modifiers that the next device
            // has not pressed.
            m_pending.clear();
            m_pressed.clear();
            destroyDevice(); // made again at the next post
            return false;
        }
        done += n;
    }
    return true;
}

bool UinputKeyboard::ensureDevice()
{
    // With a sink no settle timer is ever created, so its batches are written at once.
    if (m_sinkFd >= 0 || m_uinput)
        return true;
    const int fd = ::open(QFile::encodeName(m_uinputPath).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (!m_reported) {
            m_console.writeLine(kLogPrefix % QStringLiteral("无法打开 ") % m_uinputPath
                % QStringLiteral("，模拟按键未发送 (") % QString::fromLocal8Bit(std::strerror(errno)) % u')');
            m_reported = true;
        }
        return false;
    }
    m_evdev = libevdev_new();
    const QByteArray name = InputDevices::kOwnKeyboardName.toUtf8();
    const QByteArray phys = InputDevices::kOwnKeyboardPhys.toUtf8();
    libevdev_set_name(m_evdev, name.constData());
    libevdev_set_phys(m_evdev, phys.constData());
    libevdev_set_id_bustype(m_evdev, InputDevices::kOwnKeyboardBus);
    libevdev_set_id_vendor(m_evdev, InputDevices::kOwnKeyboardVendor);
    libevdev_set_id_product(m_evdev, InputDevices::kOwnKeyboardProduct);
    libevdev_enable_event_type(m_evdev, EV_KEY);
    // The kernel drops events for codes a device did not enable. This loop covers virtual keys 0
    // to 127; the codes below it come from gestures or from 144 and 145, which it does not reach.
    for (quint16 code = 0; code < 128; ++code) {
        if (const std::optional<quint16> key = EvdevKeyMap::toEvdev(code))
            libevdev_enable_event_code(m_evdev, EV_KEY, *key, nullptr);
    }
    for (quint16 key : {KEY_SYSRQ, KEY_BRIGHTNESSUP, KEY_BRIGHTNESSDOWN})
        libevdev_enable_event_code(m_evdev, EV_KEY, key, nullptr);
    // No EV_REP: the kernel must not repeat a key whose key-up is still on its way.
    const int rc = libevdev_uinput_create_from_device(m_evdev, fd, &m_uinput);
    // libevdev returns a negative errno, hence -rc below. The descriptor is ours to close on this
    // path too.
    if (rc != 0) {
        ::close(fd);
        libevdev_free(m_evdev);
        m_evdev = nullptr;
        m_uinput = nullptr;
        if (!m_reported) {
            m_console.writeLine(kLogPrefix % QStringLiteral("无法创建虚拟键盘，模拟按键未发送 (")
                % QString::fromLocal8Bit(std::strerror(-rc)) % u')');
            m_reported = true;
        }
        return false;
    }
    // A working device ends the silence: the next failure is written to the console again.
    m_reported = false;
    if (!m_settle) {
        m_settle = std::make_unique<QTimer>();
        m_settle->setSingleShot(true);
        QObject::connect(m_settle.get(), &QTimer::timeout, m_settle.get(), [this] { flushPending(); });
    }
    // Each new device gets the full wait, including one made after a failed write.
    m_settle->start(kSettleMilliseconds);
    return true;
}

void UinputKeyboard::destroyDevice()
{
    if (!m_uinput)
        return;
    // We opened /dev/uinput ourselves, so libevdev leaves the descriptor to us.
    const int fd = libevdev_uinput_get_fd(m_uinput);
    // This frees the struct that holds the descriptor, so the descriptor had to be fetched first.
    libevdev_uinput_destroy(m_uinput);
    ::close(fd);
    libevdev_free(m_evdev);
    m_uinput = nullptr;
    m_evdev = nullptr;
}
