#include "platform/sharedinstances.h"

#include <QtGlobal>

#include <set>
#include <vector>

namespace {
struct Entry
{
    std::type_index key;
    std::shared_ptr<void> instance;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> list;
    return list;
}

std::set<std::type_index> &creating()
{
    static std::set<std::type_index> set;
    return set;
}
} // namespace

void *SharedInstances::find(std::type_index key)
{
    for (const auto &entry : entries()) {
        if (entry.key == key)
            return entry.instance.get();
    }
    return nullptr;
}

void SharedInstances::beginCreating(std::type_index key)
{
    // A constructor that asks for its own shared instance would recurse for ever.
    if (!creating().insert(key).second)
        qFatal("SharedInstances: %s asked for itself while being created", key.name());
}

void SharedInstances::add(std::type_index key, std::shared_ptr<void> instance)
{
    creating().erase(key);
    entries().push_back({key, std::move(instance)});
}

void SharedInstances::reset()
{
    // Destroy one at a time from the newest, so a destructor may still use older services.
    auto &list = entries();
    while (!list.empty()) {
        std::shared_ptr<void> last = std::move(list.back().instance);
        list.pop_back();
        last.reset();
    }
    creating().clear();
}
