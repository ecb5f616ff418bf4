#include "platform/sim/simdesktop.h"

#include "platform/sim/simmainqueue.h"

#include <algorithm>

EventTaps::TapId SimEventTaps::createTap(quint64 eventMask, Callback callback)
{
    // Ids start at 1, so 0 can only mean failure.
    if (!m_canCreate)
        return 0;
    const TapId id = m_nextId++;
    // The newest tap goes to the head and sees events first. It starts disabled and gets none
    // until enableTap().
    m_taps.insert(m_taps.begin(), Tap{id, eventMask, std::move(callback)});
    return id;
}

void SimEventTaps::enableTap(TapId tap, bool enabled)
{
    for (Tap &t : m_taps) {
        if (t.id == tap)
            t.enabled = enabled;
    }
}

void SimEventTaps::invalidateTap(TapId tap)
{
    std::erase_if(m_taps, [tap](const Tap &t) { return t.id == tap; });
}

int SimEventTaps::enabledTapCount() const
{
    return int(std::count_if(m_taps.begin(), m_taps.end(), [](const Tap &t) { return t.enabled; }));
}

std::optional<KeyEvent> SimEventTaps::inject(const KeyEvent &event)
{
    std::optional<KeyEvent> current = event;
    current->timestamp = m_queue.now();
    // Walk by id: a callback may create or remove taps while the event travels.
    std::vector<TapId> order;
    for (const Tap &t : m_taps)
        order.push_back(t.id);
    for (TapId id : order) {
        auto it = std::find_if(m_taps.begin(), m_taps.end(), [id](const Tap &t) { return t.id == id; });
        // The mask is tested against the type as earlier taps left it. Taps removed or disabled
        // during the walk are skipped, and ones created during it are not visited.
        if (it == m_taps.end() || !it->enabled || !(it->mask & KeyEvent::maskBit(current->type)))
            continue;
        // A copy, since the callback may change m_taps and leave the iterator dangling.
        Callback callback = it->callback;
        current = callback(current->type, *current);
        if (!current)
            return std::nullopt;
    }
    m_delivered.append(*current);
    return current;
}

void SimEventTaps::type(quint16 keyCode, quint64 flags)
{
    inject(KeyEvent{KeyEvent::Type::keyDown, keyCode, flags});
    inject(KeyEvent{KeyEvent::Type::keyUp, keyCode, flags});
}

void SimEventTaps::disableTap(TapId tap, KeyEvent::Type notice)
{
    const auto it = std::find_if(m_taps.begin(), m_taps.end(), [tap](const Tap &t) { return t.id == tap; });
    if (it == m_taps.end())
        return;
    // Disabled before the callback runs, so a callback that enables its tap again has the last
    // word. The notice bypasses the mask and the rest of the chain.
    it->enabled = false;
    const Callback callback = it->callback;
    KeyEvent event;
    event.type = notice;
    event.timestamp = m_queue.now();
    callback(notice, event);
}

void SimEventTaps::postEvent(const KeyEvent &event)
{
    KeyEvent posted = event;
    posted.synthetic = true;
    posted.sourceStateId = 0;
    m_posted.append(posted);
    // The queued copy gets its timestamp in inject(); the recorded one keeps the caller's.
    m_queue.async([this, posted] { inject(posted); });
}

void SimAlerts::show(const Alert &alert, Answer answer)
{
    m_waiting.emplace_back(alert, std::move(answer));
    if (!m_showing)
        showNext();
}

void SimAlerts::showNext()
{
    if (m_waiting.empty())
        return;
    auto [alert, answer] = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_shown.append(alert);
    int response = lastButtonResponse(alert);
    if (!m_script.empty()) {
        response = m_script.front();
        m_script.pop_front();
    }
    m_showing = true;
    m_queue.async([this, response, answer = std::move(answer)] {
        m_showing = false;
        if (answer)
            answer(response);
        showNext();
    });
}

void SimWorkspace::openApplication(const QString &path, Completion completion)
{
    m_applications.append(path);
    // On success the detail is the last path component: "/opt/apps/editor" gives "editor".
    if (completion)
        completion(m_failure.isEmpty(), m_failure.isEmpty() ? path.section(u'/', -1) : m_failure);
}

void SimWorkspace::openUrl(const QString &url, Completion completion)
{
    m_urls.append(url);
    if (completion)
        completion(m_failure.isEmpty(), m_failure);
}

QString SimWorkspace::desktopEntryName(const QString &path, const QString &languageCode) const
{
    const auto entry = m_entryNames.constFind(path);
    if (entry == m_entryNames.cend())
        return {};
    return entry->value(languageCode, entry->value(QString()));
}

void SimWorkspace::setDesktopEntryName(const QString &path, const QString &name, const QString &languageCode)
{
    m_entryNames[path].insert(languageCode, name);
}

void SimPower::sleep(Completion completion)
{
    m_requests.append(QStringLiteral("sleep"));
    if (completion)
        completion(m_sleepError.isEmpty(), m_sleepError);
}

void SimPower::runScript(ScriptTask task, Completion completion)
{
    m_requests.append(
        task == ScriptTask::ejectDisks ? QStringLiteral("script:eject") : QStringLiteral("script:sleep"));
    if (completion)
        completion(true, QString());
}

int SimAudio::defaultOutputDevice(DeviceId *device)
{
    *device = m_device;
    // The device is written even on failure, as 0.
    return m_device == 0 ? kNoDeviceStatus : 0;
}

int SimAudio::volume(DeviceId device, float *volume)
{
    if (device == 0 || !m_volumes.contains(device))
        return kNoDeviceStatus;
    *volume = m_volumes.value(device);
    return 0;
}

int SimAudio::setVolume(DeviceId device, float volume)
{
    // An unknown device is refused, not added; setDeviceVolume() is what adds one.
    if (device == 0 || !m_volumes.contains(device))
        return kNoDeviceStatus;
    m_volumes[device] = volume;
    return 0;
}
