// The defaults store's durable write against the least that a durable replacement of a file
// costs: the same bytes written to a temporary file in the same folder, flushed, renamed over
// the file, and the folder flushed (without that last flush a crash can bring back the old
// file). What the store adds on top is the check that the folder exists and a temporary name
// of its own.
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
            {QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
            {QStringLiteral("name"), QStringLiteral("快捷键 %1 Terminal").arg(i)},
            {QStringLiteral("keyCode"), i % 50},
            {QStringLiteral("modifiers"), QJsonArray{QStringLiteral("command"), QStringLiteral("shift")}},
            {QStringLiteral("action"),
                QJsonObject{{QStringLiteral("type"), QStringLiteral("openApplication")},
                    {QStringLiteral("path"),
                        QStringLiteral("/usr/share/applications/app%1.desktop").arg(i)}}},
            {QStringLiteral("isEnabled"), true},
            {QStringLiteral("createdAt"), 700000000.25 + i},
            {QStringLiteral("usageCount"), i * 3},
        });
    }
    QVariantMap remap;
    for (int key = 0; key < 8; ++key)
        remap.insert(QString::number(key), QVariantMap{{QStringLiteral("55"), QString::number(58 + key)}});
    return {
        {QStringLiteral("Shortcuts"), QJsonDocument(shortcuts).toJson(QJsonDocument::Compact)},
        {QStringLiteral("selectedLanguage"), QStringLiteral("zh-Hans")},
        {QStringLiteral("hasSelectedLanguage"), true},
        {QStringLiteral("selectedTheme"), QStringLiteral("dark")},
        {QStringLiteral("statsTimeRange"), qint64(7)},
        {QStringLiteral("keyRemapping"), remap},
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

// write, fsync, close, rename, then open, fsync and close the folder: nothing less is durable.
bool writeFsyncRenameFsyncFolder(const QByteArray &folderPath, const QByteArray &temporary,
    const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.constData(), path.constData()) != 0)
        return false;
    const int folderFd = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    ok = ::fsync(folderFd) == 0;
    return ::close(folderFd) == 0 && ok;
}

void BM_WriteFsyncRenameFsyncFolder(benchmark::State &state)
{
    const QByteArray &xml = storeXml();
    const QByteArray folderPath = QFile::encodeName(folder().path());
    const QByteArray path = QFile::encodeName(folder().filePath(QStringLiteral("defaults.plist")));
    const QByteArray temporary = path + ".bare";
    for (auto _ : state) {
        if (!writeFsyncRenameFsyncFolder(folderPath, temporary, path, xml)) {
            state.SkipWithError("durable write by hand failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

} // namespace

BENCHMARK(BM_PlistEncodeStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurableWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFsyncRenameFsyncFolder)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
