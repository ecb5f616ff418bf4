// Writes the defaults store at the path given in a tight loop until it is killed; prints one
// line once the first version is on the disk.
#include "defaultsversion.h"
#include "platform/console.h"
#include "platform/linux/plistuserdefaults.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
class StderrConsole : public Console
{
public:
    StderrConsole()
        : Console(false)
    { }
    void putLine(const QString &line) override { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); }
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    StderrConsole console;
    PlistUserDefaults store(QString::fromLocal8Bit(argv[1]), console);
    const QString key = QStringLiteral("version");
    qint64 counter = store.object(key).toMap().value(QStringLiteral("counter")).toLongLong();
    for (bool first = true;; first = false) {
        store.setObject(key, DefaultsVersion::make(++counter));
        store.flush();
        if (first) {
            std::puts("writing");
            std::fflush(stdout);
        }
    }
}
