// The window layer's objects that live once per process: the persistent window
// instances, each created on first use, and the layer's own bookkeeping.
//
// They are kept with the process context, so that a test's fresh simulated machine
// starts with fresh windows, and they go when the context goes.
#pragma once

#include <memory>
#include <typeindex>

#include "platform/context.h"

namespace orv::forms {

// The process's one object of type T, made with T's default constructor on first use.
template <typename T>
T& processObject() {
    auto& objects = platform::processState().windowObjects;
    const std::type_index key(typeid(T));
    auto it = objects.find(key);
    if (it == objects.end()) {
        // Made before it is stored: its constructor may ask for other objects.
        std::shared_ptr<void> made = std::make_shared<T>();
        it = objects.emplace(key, std::move(made)).first;
    }
    return *static_cast<T*>(it->second.get());
}

// The global instance of a window class (frmSplash, frmSetup, frmCompact derive from Form).
template <typename F>
F& formInstance() {
    return processObject<F>();
}

}  // namespace orv::forms
