#include "platform/linux/plistuserdefaults.h"

#include "platform/console.h"
#include "platform/linux/durablefile.h"
#include "platform/linux/plistcodec.h"
#include "platform/regularfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QObject>

#include <bit>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kLogPrefix = QStringLiteral("UserDefaults - ");

// The file's bytes; no value with an empty `reason` when there is no file, with the reason
// when there is one that cannot be read. Anything but a regular file is refused unread: a FIFO
// put at the path would hang the start, a device would never end.
std::optional<QByteArray> readStoreFile(const QString &path, QString *reason)
{
    RegularFile::Contents contents = RegularFile::read(path);
    if (!contents.bytes && !contents.missing)
        *reason = contents.error;
    return std::move(contents.bytes);
}

// Data whose encoding waits for the writer thread (or for a read of its key, whichever comes
// first): the function holds copies of what it encodes and is dropped once it has run, so the
// copies are let go on the thread that encoded them.
class DeferredData
{
public:
    explicit DeferredData(std::function<QByteArray()> encode)
        : m_encode(std::move(encode))
    { }

    QByteArray bytes()
    {
        std::lock_guard lock(m_mutex);
        if (m_encode) {
            m_bytes = m_encode();
            m_encode = nullptr;
        }
        return m_bytes;
    }

private:
    std::mutex m_mutex;
    std::function<QByteArray()> m_encode;
    QByteArray m_bytes;
};

using DeferredDataPtr = std::shared_ptr<DeferredData>;

bool isDeferred(const QVariant &value) { return value.metaType() == QMetaType::fromType<DeferredDataPtr>(); }

// The value as the file holds it: deferred data encoded.
QVariant resolved(const QVariant &value)
{
    return isDeferred(value) ? QVariant(value.value<DeferredDataPtr>()->bytes()) : value;
}

// Whether two stored values would be written alike: the same kind at every level (an integer 1
// is no `true`, -0.0 no 0.0) and the same contents. Data still to be encoded is never the same
// as anything. The values passed normalized(), so the walk stops at its depth limit.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.metaType() != b.metaType() || isDeferred(a))
        return false;
    switch (a.typeId()) {
    case QMetaType::Double:
        return std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        return std::equal(x.cbegin(), x.cend(), y.cbegin(), y.cend(), sameValue);
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        if (x.size() != y.size())
            return false;
        for (auto i = x.cbegin(), j = y.cbegin(); i != x.cend(); ++i, ++j) {
            if (i.key() != j.key() || !sameValue(i.value(), j.value()))
                return false;
        }
        return true;
    }
    default: return a == b;
    }
}

} // namespace

// The one thread that writes the store. A change hands it the whole map, which shares its data
// with the main thread's copy, so the main thread pays a reference count and a wakeup; the
// conversion to XML and the disk write happen here. A snapshot still waiting when a newer one
// arrives is dropped: only the latest state needs to reach the disk.
class PlistUserDefaults::Writer
{
public:
    Writer(const QString &path, Console &console)
        : m_path(path)
        , m_console(console)
        , m_thread([this] { run(); })
    { }
    ~Writer()
    {
        flush();
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void submit(const QVariantMap &snapshot)
    {
        {
            std::lock_guard lock(m_mutex);
            // A replaced snapshot may hold the last copy of data never encoded: it is let go
            // on this thread, not the caller's.
            if (std::optional<QVariantMap> dropped = std::exchange(m_pending, snapshot))
                m_dropped.push_back(std::move(*dropped));
            ++m_submitted;
        }
        m_wake.notify_one();
    }

    // A value the store no longer holds, let go of here rather than on the caller's thread: the
    // last copy of a large one costs its size to free. Called just before submit().
    void discard(QVariant value)
    {
        std::lock_guard lock(m_mutex);
        m_discarded.push_back(std::move(value));
    }

    // A failed write is tried again with the next change; synchronize() asks for that too.
    void retryIfFailed(const QVariantMap &current)
    {
        bool retry = false;
        {
            std::lock_guard lock(m_mutex);
            retry = m_lastFailed && !m_pending && m_done == m_submitted;
        }
        if (retry)
            submit(current);
    }

    void flush()
    {
        {
            std::unique_lock lock(m_mutex);
            const quint64 target = m_submitted;
            m_finished.wait(lock, [&] { return m_done >= target; });
        }
        reportError();
    }

    [[nodiscard]] int writeCount() const
    {
        std::lock_guard lock(m_mutex);
        return m_writes;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_pending || m_stopping; });
            if (!m_pending)
                return;
            QVariantMap snapshot = std::move(*m_pending);
            m_pending.reset();
            std::vector<QVariantMap> dropped = std::exchange(m_dropped, {});
            std::vector<QVariant> discarded = std::exchange(m_discarded, {});
            const quint64 generation = m_submitted;
            lock.unlock();
            dropped.clear();
            discarded.clear();
            const QString error = write(snapshot);
            snapshot = {};
            lock.lock();
            ++m_writes;
            m_done = generation;
            noteResult(error);
            m_finished.notify_all();
        }
    }

    QString write(QVariantMap &snapshot) const
    {
        for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
            if (isDeferred(*it))
                *it = resolved(*it);
        }
        QString error;
        const std::optional<QByteArray> xml = PlistCodec::toXml(snapshot, &error);
        return xml ? DurableFile::write(m_path, *xml) : error;
    }

    // Called with the lock held. One report per run of failures, so a full disk does not
    // flood the console; the line goes out on the main thread, where the console lives.
    void noteResult(const QString &error)
    {
        m_lastFailed = !error.isEmpty();
        if (!m_lastFailed) {
            m_errorShown = false;
            return;
        }
        if (m_errorShown)
            return;
        m_errorShown = true;
        m_unreported = kLogPrefix + QStringLiteral("无法保存设置文件: ") + m_path + QStringLiteral(" (")
            + error + QStringLiteral(")");
        QMetaObject::invokeMethod(
            &m_mainThread, [this] { reportError(); }, Qt::QueuedConnection);
    }

    void reportError()
    {
        QString line;
        {
            std::lock_guard lock(m_mutex);
            line = std::exchange(m_unreported, QString());
        }
        if (!line.isEmpty())
            m_console.writeLine(line);
    }

    const QString m_path;
    Console &m_console;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::optional<QVariantMap> m_pending;
    std::vector<QVariantMap> m_dropped; // replaced before they were written
    std::vector<QVariant> m_discarded; // replaced values, freed on this thread
    quint64 m_submitted = 0; // changes handed over so far
    quint64 m_done = 0; // the latest change whose write has ended
    int m_writes = 0;
    bool m_lastFailed = false;
    bool m_errorShown = false; // since the last write that succeeded
    bool m_stopping = false;
    QString m_unreported;
    QObject m_mainThread; // receives the reports posted from the writer thread
    std::thread m_thread; // last, so it starts after everything it uses exists
};

PlistUserDefaults::PlistUserDefaults(QString path, Console &console)
    : m_path(std::move(path))
    , m_console(console)
{
    DurableFile::removeLeftovers(m_path);
    if (load())
        m_writer = std::make_unique<Writer>(m_path, m_console);
}

PlistUserDefaults::~PlistUserDefaults() = default;

bool PlistUserDefaults::load()
{
    QString reason;
    const std::optional<QByteArray> bytes = readStoreFile(m_path, &reason);
    if (!bytes)
        return reason.isEmpty() || moveAside(reason);
    std::optional<QVariantMap> values = PlistCodec::fromXml(*bytes, &reason);
    if (!values)
        return moveAside(reason);
    m_values = std::move(*values);
    return true;
}

// The unreadable file is kept under a name of its own; the store then starts empty. Nothing is
// ever renamed over an earlier copy.
bool PlistUserDefaults::moveAside(const QString &reason)
{
    const QString unreadable = kLogPrefix + QStringLiteral("无法读取设置文件: ") + m_path
        + QStringLiteral(" (") + reason + QStringLiteral(")");
    const QString base = m_path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString error = QStringLiteral("no free name");
    for (int n = 1; n <= 1000; ++n) {
        const QString aside = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        const DurableFile::RenameResult result = DurableFile::renameNoReplace(m_path, aside, &error);
        if (result == DurableFile::RenameResult::TargetExists)
            continue;
        if (result == DurableFile::RenameResult::Failed)
            break;
        m_movedAside = aside;
        m_console.writeLine(unreadable + QStringLiteral("，已移至: ") + aside);
        return true;
    }
    m_console.writeLine(
        unreadable + QStringLiteral("，无法移开 (") + error + QStringLiteral(")，本次运行不会写入设置文件"));
    return false;
}

QVariant PlistUserDefaults::object(const QString &key) const { return resolved(m_values.value(key)); }

QStringList PlistUserDefaults::keys() const { return m_values.keys(); }

bool PlistUserDefaults::setObject(const QString &key, const QVariant &value)
{
    QVariant stored = normalized(value);
    if (!stored.isValid() || !PlistCodec::canHold(stored) || !PlistCodec::canHold(QVariant(key)))
        return false;
    // A value stored again as it is changes nothing on the disk: the file is not rewritten (the
    // device refresh stores the selected keyboard every few seconds).
    const auto current = m_values.constFind(key);
    if (current != m_values.cend() && sameValue(*current, stored))
        return true;
    replace(key, std::move(stored));
    return true;
}

void PlistUserDefaults::setDataLater(const QString &key, std::function<QByteArray()> encode)
{
    if (!PlistCodec::canHold(QVariant(key)))
        return;
    replace(key, QVariant::fromValue(std::make_shared<DeferredData>(std::move(encode))));
}

void PlistUserDefaults::replace(const QString &key, QVariant value)
{
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.insert(key, std::move(value));
    } else {
        std::swap(*it, value);
        if (m_writer)
            m_writer->discard(std::move(value));
    }
    scheduleWrite();
}

void PlistUserDefaults::removeObject(const QString &key)
{
    if (m_values.remove(key) > 0)
        scheduleWrite();
}

void PlistUserDefaults::synchronize()
{
    if (m_writer)
        m_writer->retryIfFailed(m_values);
}

void PlistUserDefaults::flush()
{
    if (m_writer)
        m_writer->flush();
}

int PlistUserDefaults::writeCount() const { return m_writer ? m_writer->writeCount() : 0; }

void PlistUserDefaults::scheduleWrite()
{
    if (m_writer)
        m_writer->submit(m_values);
}

QString PlistUserDefaults::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base) + QStringLiteral("/tarnello/defaults.plist");
}
