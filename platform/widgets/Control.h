#pragma once

#include <type_traits>
#include <utility>

#include <QString>

// Creates a control, action or other Qt object that belongs to the owner and has the given object name.
template <typename T, typename Owner, typename... Arguments>
T* NewControl(Owner* owner, const QString& name, Arguments&&... arguments) {
    T* control = nullptr;
    if constexpr (std::is_constructible_v<T, Arguments..., Owner*>) {
        control = new T(std::forward<Arguments>(arguments)..., owner);
    } else {
        control = new T(std::forward<Arguments>(arguments)...);
        control->setParent(owner);
    }
    control->setObjectName(name);
    return control;
}

// Declares a control that carries its own name as object name; further arguments go to its constructor:
//     CONTROL(QCheckBox, cbAllowCaptions, "Allow captions");
#define CONTROL(Type, name, ...) Type* const name = NewControl<Type>(this, #name __VA_OPT__(, ) __VA_ARGS__)
