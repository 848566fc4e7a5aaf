#pragma once

#include <algorithm>
#include <memory>
#include <vector>

// For the lists in which the objects of the model own their children.

// -1 when the list does not hold the object.
template <typename T>
int IndexIn(const std::vector<std::unique_ptr<T>>& list, const std::type_identity_t<T>* object) {
    const auto found = std::ranges::find(list, object, &std::unique_ptr<T>::get);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

template <typename T>
std::unique_ptr<T> ExtractFrom(std::vector<std::unique_ptr<T>>& list, const std::type_identity_t<T>& object) {
    const int index = IndexIn(list, &object);
    std::unique_ptr<T> extracted = std::move(list.at(index));
    list.erase(list.begin() + index);
    return extracted;
}
