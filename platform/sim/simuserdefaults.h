/*
 * Holds defaults in memory and lets a test compare the write and synchronize counts before and
 * after an action.
 */
#pragma once

#include "platform/userdefaults.h"

#include <QVariantMap>

// An in-memory store that counts what was asked of it.
class SimUserDefaults : public UserDefaults
{
public:
    [[nodiscard]] QVariant object(const QString &key) const override;
    [[nodiscard]] QStringList keys() const override;
    bool setObject(const QString &key, const QVariant &value) override;
    void removeObject(const QString &key) override;
    void synchronize() override { ++m_synchronizeCount; }
    // Nothing to wait for, as the values have no file behind them.
    void flush() override { }

    [[nodiscard]] int synchronizeCount() const { return m_synchronizeCount; }
    // Zero for a key never touched; removals count as writes too.
    [[nodiscard]] int writeCount(const QString &key) const { return m_writes.value(key); }
    [[nodiscard]] const QVariantMap &values() const { return m_values; }

private:
    QVariantMap m_values;
    QHash<QString, int> m_writes;
    int m_synchronizeCount = 0;
};
