#pragma once

#include <functional>
#include <memory>
#include <typeindex>

// The process-wide registry of shared service instances. Each service is created on first use
// and kept until reset(), which destroys them in the reverse order of their creation (the order
// in which services come into being is part of the behaviour, so it is kept explicit here).
class SharedInstances
{
public:
    template <class T>
    [[nodiscard]] static T &get()
    {
        const std::type_index key(typeid(T));
        if (void *existing = find(key))
            return *static_cast<T *>(existing);
        beginCreating(key);
        auto instance = std::make_shared<T>();
        T *raw = instance.get();
        add(key, std::move(instance));
        return *raw;
    }

    // True while an instance of T exists.
    template <class T>
    [[nodiscard]] static bool exists()
    {
        return find(std::type_index(typeid(T))) != nullptr;
    }

    static void reset();

private:
    static void *find(std::type_index key);
    static void beginCreating(std::type_index key);
    static void add(std::type_index key, std::shared_ptr<void> instance);
};
