#include "platform/linux/forwarder.h"

#include "platform/linux/inputdevices.h"

#include <QFile>

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool writeAll(int fd, const input_event *events, std::size_t count)
{
    const char *bytes = reinterpret_cast<const char *>(events);
    std::size_t left = count * InputEventCodec::kEventSize;
    while (left) {
        const ssize_t n = ::write(fd, bytes, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        left -= std::size_t(n);
    }
    return true;
}

class UinputMirror : public ForwarderOutput
{
public:
    UinputMirror(int fd, libevdev_uinput *uinput)
        : m_fd(fd)
        , m_uinput(uinput)
    { }
    ~UinputMirror() override
    {
        // Destroying the device makes the kernel let go of whatever it still holds down.
        libevdev_uinput_destroy(m_uinput);
        ::close(m_fd);
    }
    // uinput takes a whole frame in one write(), so a reader never sees half of it.
    bool write(const input_event *events, std::size_t count) override
    {
        return writeAll(m_fd, events, count);
    }

private:
    int m_fd;
    libevdev_uinput *m_uinput;
};

} // namespace

bool FdForwarderOutput::write(const input_event *events, std::size_t count)
{
    return writeAll(m_fd, events, count);
}

std::unique_ptr<ForwarderOutput> makeUinputMirror(
    int sourceFd, const QString &uinputPath, const std::vector<quint16> &extraKeys)
{
    libevdev *device = nullptr;
    if (libevdev_new_from_fd(sourceFd, &device) != 0)
        return nullptr;
    // The same ids, so per-keyboard desktop settings (layout, repeat rate) still apply; our own
    // name and phys, so the tap chain never opens the mirror as a keyboard.
    const QByteArray name = QByteArray(libevdev_get_name(device)) + " (Tarnello)";
    const QByteArray phys = InputDevices::kOwnMirrorPhys.toUtf8();
    libevdev_set_name(device, name.constData());
    libevdev_set_phys(device, phys.constData());
    libevdev_set_uniq(device, nullptr);
    for (quint16 key : extraKeys)
        libevdev_enable_event_code(device, EV_KEY, key, nullptr);
    // No kernel repeat on the mirror: the keyboard's own repeats are forwarded, and a second
    // source of them would double every held key.
    libevdev_disable_event_type(device, EV_REP);
    const int fd = ::open(QFile::encodeName(uinputPath).constData(), O_RDWR | O_CLOEXEC);
    libevdev_uinput *uinput = nullptr;
    const int rc = fd < 0 ? -errno : libevdev_uinput_create_from_device(device, fd, &uinput);
    libevdev_free(device);
    if (rc != 0) {
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    return std::make_unique<UinputMirror>(fd, uinput);
}
