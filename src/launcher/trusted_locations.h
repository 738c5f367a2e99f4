// The Microsoft Access trusted locations of the current user: the application folders
// must be trusted, trusted locations must not be disabled, and network locations must
// be allowed.
#pragma once

#include <cstdint>
#include <string>

namespace orv::launcher {

// The current user's Access security key and its "Trusted Locations" key, for an Access
// major version (below HKEY_CURRENT_USER).
std::string AccessSecurityKey(int32_t version);
std::string TrustedLocationsKey(int32_t version);

// True when, at its end, ServerFolder and ClientFolder are both trusted locations of the
// installed Access and its two switches allow them; writes the missing entries and
// switch values. A new entry never takes the name of an existing one. False without a
// box when Access is not installed; otherwise "Trusted Locations Denied" when false. A
// run-time error is reported through the error reporter and the result is false.
bool ValidateMSAccessSettings();

}  // namespace orv::launcher
