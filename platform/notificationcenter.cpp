#include "platform/notificationcenter.h"

#include <algorithm>

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

NotificationCenter::Token NotificationCenter::addObserver(
    const QString &name, Observer observer, const void *owner)
{
    const Token token = m_nextToken++;
    m_registrations.push_back({token, name, owner, std::move(observer)});
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    std::erase_if(m_registrations, [token](const Registration &r) { return r.token == token; });
}

void NotificationCenter::removeObservers(const void *owner)
{
    std::erase_if(m_registrations, [owner](const Registration &r) { return r.owner == owner; });
}

void NotificationCenter::removeObservers(const void *owner, const QString &name)
{
    std::erase_if(m_registrations, [&](const Registration &r) { return r.owner == owner && r.name == name; });
}

void NotificationCenter::post(const QString &name, const QVariantMap &userInfo)
{
    // Observers may add or remove registrations while they run: walk the tokens that were
    // registered when the post began and skip any that are gone by their turn.
    std::vector<Token> tokens;
    for (const auto &r : m_registrations) {
        if (r.name == name)
            tokens.push_back(r.token);
    }
    for (Token token : tokens) {
        auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
            [token](const Registration &r) { return r.token == token; });
        if (it == m_registrations.end())
            continue;
        Observer observer = it->observer; // a copy: the vector may change under the call
        observer(userInfo);
    }
    emit posted(name, userInfo);
}

std::optional<QString> NotificationCenter::string(const QVariantMap &userInfo, const QString &key)
{
    const QVariant value = userInfo.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}
