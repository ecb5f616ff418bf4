#pragma once

#include "platform/userdefaults.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class Console;

// The defaults store as an XML property list file ($XDG_CONFIG_HOME/tarnello/defaults.plist).
// Values live in memory, so reads see writes at once; every change hands a snapshot to one
// writer thread, which writes it durably (temporary file, fsync, rename, fsync of the folder).
// Changes that arrive while a write runs are coalesced into the next one; a value stored again
// unchanged writes nothing, and data stored with setDataLater is encoded on the writer thread
// too, so a change costs the main thread no more for a large store. A file that cannot
// be read at start, or holds a value the store could not write back, is moved aside (never
// overwritten) and reported on the console.
class PlistUserDefaults : public UserDefaults
{
public:
    PlistUserDefaults(QString path, Console &console);
    ~PlistUserDefaults() override; // flushes

    [[nodiscard]] QVariant object(const QString &key) const override;
    [[nodiscard]] QStringList keys() const override;
    bool setObject(const QString &key, const QVariant &value) override;
    // The writer thread encodes the data just before it writes it.
    void setDataLater(const QString &key, std::function<QByteArray()> encode) override;
    void removeObject(const QString &key) override;
    void synchronize() override;
    void flush() override;

    [[nodiscard]] const QString &path() const { return m_path; }
    // Where an unreadable file was moved at start; empty when none was.
    [[nodiscard]] const QString &movedAsidePath() const { return m_movedAside; }

    // How many times the file was written (or a write was tried) since construction; changes
    // that arrive while a write runs are coalesced into one.
    [[nodiscard]] int writeCount() const;

    // $XDG_CONFIG_HOME/tarnello/defaults.plist, with ~/.config when the variable is unset or
    // not an absolute path.
    [[nodiscard]] static QString defaultPath();

private:
    class Writer;
    // Both return false when the store must not write: the file could not be read and could
    // not be moved aside either.
    bool load();
    bool moveAside(const QString &reason);
    // Stores `value` under `key`, handing the one it replaces to the writer to free, and
    // schedules a write.
    void replace(const QString &key, QVariant value);
    void scheduleWrite();

    QString m_path;
    Console &m_console;
    QVariantMap m_values;
    QString m_movedAside;
    // Null when the store must not write: an unreadable file could not be moved aside.
    std::unique_ptr<Writer> m_writer;
};
