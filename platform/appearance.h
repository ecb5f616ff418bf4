#pragma once

#include <QColor>
#include <QObject>

// The system's light or dark appearance and its accent colour.
class Appearance : public QObject
{
    Q_OBJECT
public:
    [[nodiscard]] virtual bool isDark() const = 0;
    [[nodiscard]] virtual QColor accentColor() const = 0;

signals:
    void changed();
};
