// The defaults store's durable write against a bare write-fsync-rename of the same bytes in the
// same folder. The store adds a flush of the folder after the rename (without it a crash can
// bring back the old file) and a check that the folder exists.
#include "platform/linux/durablefile.h"
#include "platform/linux/plistcodec.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A store as the app keeps it: about a thousand shortcuts as one JSON data value, a few flags
// and a small remapping table.
QVariantMap realisticStore()
{
    QJsonArray shortcuts;
    for (int i = 0; i < 1000; ++i) {
        shortcuts.append(QJsonObject{
            { QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() },
            { QStringLiteral("name"), QStringLiteral("快捷键 %1 Terminal").arg(i) },
            { QStringLiteral("keyCode"), i % 50 },
            { QStringLiteral("modifiers"), QJsonArray{ QStringLiteral("command"), QStringLiteral("shift") } },
            { QStringLiteral("action"),
                QJsonObject{ { QStringLiteral("type"), QStringLiteral("openApplication") },
                    { QStringLiteral("path"),
                        QStringLiteral("/usr/share/applications/app%1.desktop").arg(i) } } },
            { QStringLiteral("isEnabled"), true },
            { QStringLiteral("createdAt"), 700000000.25 + i },
            { QStringLiteral("usageCount"), i * 3 },
        });
    }
    QVariantMap remap;
    for (int key = 0; key < 8; ++key)
        remap.insert(
            QString::number(key), QVariantMap{ { QStringLiteral("55"), QString::number(58 + key) } });
    return {
        { QStringLiteral("Shortcuts"), QJsonDocument(shortcuts).toJson(QJsonDocument::Compact) },
        { QStringLiteral("selectedLanguage"), QStringLiteral("zh-Hans") },
        { QStringLiteral("hasSelectedLanguage"), true },
        { QStringLiteral("selectedTheme"), QStringLiteral("dark") },
        { QStringLiteral("statsTimeRange"), qint64(7) },
        { QStringLiteral("keyRemapping"), remap },
    };
}

const QByteArray &storeXml()
{
    static const QByteArray xml = PlistCodec::toXml(realisticStore()).value();
    return xml;
}

// One folder for both, so they write to the same filesystem in the same state.
const QTemporaryDir &folder()
{
    static const QTemporaryDir dir;
    return dir;
}

void BM_PlistEncodeStore(benchmark::State &state)
{
    const QVariantMap store = realisticStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlistCodec::toXml(store));
    state.SetBytesProcessed(state.iterations() * storeXml().size());
}

void BM_DurableWrite(benchmark::State &state)
{
    const QByteArray &xml = storeXml();
    const QString path = folder().filePath(QStringLiteral("defaults.plist"));
    for (auto _ : state) {
        const QString error = DurableFile::write(path, xml);
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

void BM_BareWriteFsyncRename(benchmark::State &state)
{
    const QByteArray &xml = storeXml();
    const QByteArray path = QFile::encodeName(folder().filePath(QStringLiteral("defaults.plist")));
    const QByteArray temporary = path + ".bare";
    for (auto _ : state) {
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        bool ok = fd >= 0 && ::write(fd, xml.constData(), size_t(xml.size())) == xml.size();
        ok = fd >= 0 && ::fsync(fd) == 0 && ok;
        ok = fd >= 0 && ::close(fd) == 0 && ok;
        if (!ok || ::rename(temporary.constData(), path.constData()) != 0) {
            state.SkipWithError("bare write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

} // namespace

BENCHMARK(BM_PlistEncodeStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurableWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWriteFsyncRename)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
