#pragma once

// A keyboard whose event node is a FIFO, read by a tap chain with one passing tap that counts
// what it sees, as the engine's tap sits: what the benchmarks of the key path share.

#include "platform/linux/tapchain.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simplatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

struct KeyboardNode
{
    QTemporaryDir dir;
    SimConsole console;
    SimAccessibilityTrust trust;
    std::unique_ptr<TapChain> chain;
    // The write end of the node.
    int writer = -1;
    // Key events the tap has seen.
    qint64 seen = 0;

    bool make()
    {
        static const QByteArray keyboard
            = "I: Bus=0003 Vendor=04d9 Product=0006 Version=0111\nN: Name=\"USB Keyboard\"\n"
              "H: Handlers=sysrq kbd leds event3\nB: EV=120013\nB: KEY=fffffffffffffffe\n";
        const QString devices = dir.filePath(QStringLiteral("devices"));
        const QString input = dir.filePath(QStringLiteral("input"));
        QDir().mkpath(input);
        QFile file(devices);
        if (!file.open(QIODevice::WriteOnly) || file.write(keyboard) != keyboard.size())
            return false;
        file.close();
        const QByteArray node = QFile::encodeName(input + QStringLiteral("/event3"));
        if (mkfifo(node.constData(), 0600) != 0)
            return false;
        writer = ::open(node.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        chain = std::make_unique<TapChain>(
            console, trust, [] {}, TapChainPaths{devices, input, dir.filePath(QStringLiteral("uinput"))});
        const EventTaps::TapId tap = chain->createTap(0xC00, [this](KeyEvent::Type, const KeyEvent &event) {
            ++seen;
            return std::optional(event);
        });
        chain->enableTap(tap, true);
        return writer >= 0;
    }
    ~KeyboardNode()
    {
        chain.reset();
        if (writer >= 0)
            ::close(writer);
    }
};
