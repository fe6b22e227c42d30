#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace platform::ui::Internal {

// The 1-based position of an object in its owner's list, 0 when it is not there.
template<class T>
int indexOfOwned(const std::vector<std::unique_ptr<T>> &list, const T *object)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == object)
            return int(i) + 1;
    }
    return 0;
}

// The first object whose key() equals key, or nullptr.
template<class T>
T *findOwned(const std::vector<std::unique_ptr<T>> &list, const QString &key, Qt::CaseSensitivity cs)
{
    for (const auto &object : list) {
        if (object->key().compare(key, cs) == 0)
            return object.get();
    }
    return nullptr;
}

} // namespace platform::ui::Internal
