// The client copy of Settings.ini as the installation leaves it.
#pragma once

#include <string_view>

namespace orv::setup {

// Puts the server's settings file in the install folder as the client copy. When a client
// copy was there, its [Client] Offline value (or its absence) is kept: the new copy is
// written with it before it takes the old one's place, so the client copy is at every
// moment either the old one or the whole merged one. False, with a box, when the Offline
// value could not be written; the old copy then stays as it was. Other failures throw
// RuntimeError.
bool MergeClientSettings(std::string_view serverSettingsFile, std::string_view installFolder);

}  // namespace orv::setup
