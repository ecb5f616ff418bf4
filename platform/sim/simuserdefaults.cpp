/*
 * Keeps normalized values in a map and counts writes by key; a refused value changes neither the
 * old value nor the count.
 */
#include "platform/sim/simuserdefaults.h"

QVariant SimUserDefaults::object(const QString &key) const { return m_values.value(key); }

QStringList SimUserDefaults::keys() const { return m_values.keys(); }

bool SimUserDefaults::setObject(const QString &key, const QVariant &value)
{
    const QVariant stored = normalized(value);
    if (!stored.isValid())
        return false;
    m_values.insert(key, stored);
    ++m_writes[key];
    return true;
}

void SimUserDefaults::removeObject(const QString &key)
{
    m_values.remove(key);
    // Counts even when the key held nothing.
    ++m_writes[key];
}
