#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The per-keyboard service. For now it only holds the id of the keyboard whose settings apply.
class KeyboardService : public QObject
{
    Q_OBJECT
public:
    KeyboardService();
    ~KeyboardService() override;

    [[nodiscard]] static KeyboardService &shared();

    [[nodiscard]] const std::optional<QString> &activeDeviceId() const { return m_activeDeviceId; }

private:
    std::optional<QString> m_activeDeviceId;
};
