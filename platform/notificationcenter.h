#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

// The process-wide notification center: named notifications with a string-keyed payload
// (a key mapped to a null QVariant is distinct from an absent key). Observers run
// synchronously on the posting thread, in the order they were registered.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Observer = std::function<void(const QVariantMap &userInfo)>;
    using Token = quint64;

    NotificationCenter();
    ~NotificationCenter() override;

    // `owner` groups registrations so that an object can drop all of its own at once.
    Token addObserver(const QString &name, Observer observer, const void *owner = nullptr);
    void removeObserver(Token token);
    void removeObservers(const void *owner);
    void removeObservers(const void *owner, const QString &name);

    void post(const QString &name, const QVariantMap &userInfo = {});

    // The string a payload carries under `key`; no value when it is absent or of another kind.
    [[nodiscard]] static std::optional<QString> string(const QVariantMap &userInfo, const QString &key);

signals:
    // Emitted after the observers of a notification have run; lets tests spy on traffic.
    void posted(const QString &name, const QVariantMap &userInfo);

private:
    struct Registration
    {
        Token token;
        QString name;
        const void *owner;
        Observer observer;
    };
    std::vector<Registration> m_registrations;
    Token m_nextToken = 1;
};
