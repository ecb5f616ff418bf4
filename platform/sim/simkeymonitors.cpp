/*
 * Delivers events to monitors held in two lists, local and global, in the order they were added. A
 * monitor sees an event only if its mask has the bit for the event's type. A local handler that
 * returns true ends the delivery, so later monitors and the windows miss the event; global
 * handlers return nothing and cannot stop it.
 */
#include "platform/sim/simkeymonitors.h"

#include <algorithm>

namespace {
// Handlers may add or remove monitors while an event is delivered: walk the tokens present when
// delivery began and skip those gone by their turn.
template <class Monitors>
std::vector<KeyMonitors::Token> tokensOf(const Monitors &monitors)
{
    std::vector<KeyMonitors::Token> tokens;
    for (const auto &m : monitors)
        tokens.push_back(m.token);
    return tokens;
}

template <class Monitors>
auto findToken(Monitors &monitors, KeyMonitors::Token token)
{
    return std::find_if(
        monitors.begin(), monitors.end(), [token](const auto &m) { return m.token == token; });
}
} // namespace

KeyMonitors::Token SimKeyMonitors::addLocalMonitor(quint64 eventMask, LocalHandler handler)
{
    // Tokens start at 1, so 0 can only mean that the monitor was refused.
    if (!m_canInstallLocal)
        return 0;
    m_local.push_back({m_nextToken, eventMask, std::move(handler)});
    return m_nextToken++;
}

KeyMonitors::Token SimKeyMonitors::addGlobalMonitor(quint64 eventMask, GlobalHandler handler)
{
    if (!m_canInstallGlobal)
        return 0;
    m_global.push_back({m_nextToken, eventMask, std::move(handler)});
    return m_nextToken++;
}

void SimKeyMonitors::removeMonitor(Token token)
{
    // Both kinds draw tokens from one counter, so a token matches in at most one list and the
    // caller need not say which kind it was.
    std::erase_if(m_local, [token](const auto &m) { return m.token == token; });
    std::erase_if(m_global, [token](const auto &m) { return m.token == token; });
}

bool SimKeyMonitors::injectLocal(const Event &event)
{
    for (Token token : tokensOf(m_local)) {
        const auto it = findToken(m_local, token);
        if (it == m_local.end() || !(it->mask & maskBit(event.type)))
            continue;
        const LocalHandler handler = it->handler; // a copy: the list may change under the call
        if (handler(event))
            return true;
    }
    m_reachedWindows.append(event);
    return false;
}

void SimKeyMonitors::injectGlobal(const Event &event)
{
    for (Token token : tokensOf(m_global)) {
        const auto it = findToken(m_global, token);
        if (it == m_global.end() || !(it->mask & maskBit(event.type)))
            continue;
        const GlobalHandler handler = it->handler;
        handler(event);
    }
}
