#include "platform/context.h"

#include <stdexcept>

namespace orv::platform {

namespace {

Platform* g_current = nullptr;

template <typename T>
T& require(T* facility, const char* name) {
    if (facility == nullptr) {
        throw std::logic_error(std::string("platform facility not installed: ") + name);
    }
    return *facility;
}

}  // namespace

Platform& current() {
    return require(g_current, "context");
}

System& system() {
    return require(current().system, "system");
}
Clock& clock() {
    return require(current().clock, "clock");
}
FileSystem& files() {
    return require(current().files, "files");
}
ProfileFiles& profiles() {
    return require(current().profiles, "profiles");
}
Dialogs& dialogs() {
    return require(current().dialogs, "dialogs");
}
Shell& shell() {
    return require(current().shell, "shell");
}
Registry& registry() {
    return require(current().registry, "registry");
}
Shortcuts& shortcuts() {
    return require(current().shortcuts, "shortcuts");
}
Ui& ui() {
    return require(current().ui, "ui");
}
Gdi& gdi() {
    return require(current().gdi, "gdi");
}
ProcessState& processState() {
    return current().state;
}

PlatformScope::PlatformScope(Platform& platform) : previous_(g_current) {
    g_current = &platform;
}

PlatformScope::~PlatformScope() {
    g_current = previous_;
}

}  // namespace orv::platform
