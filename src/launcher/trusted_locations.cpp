#include "launcher/trusted_locations.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "launcher/access_detection.h"
#include "launcher/message_boxes.h"
#include "launcher/product.h"
#include "launcher/run_state.h"
#include "launcher/settings_keys.h"
#include "launcher/trusted_location_date.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "services/modZYVAPI.h"

namespace orv::launcher {

namespace {

constexpr platform::RegKey kRoot = platform::kHkeyCurrentUser;
constexpr std::string_view kEntryPrefix = "Location";

struct TrustState {
    bool serverTrusted = false;
    bool clientTrusted = false;
    bool notDisabled = false;
    bool networkAllowed = false;

    bool all() const { return serverTrusted && clientTrusted && notDisabled && networkAllowed; }
};

// The number of an entry named "Location" followed by digits, in any letter case; no
// value for any other name, or for a number with no successor.
std::optional<int32_t> entryNumber(std::string_view name) {
    if (name.size() <= kEntryPrefix.size() ||
        upperCased(name.substr(0, kEntryPrefix.size())) != upperCased(kEntryPrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(kEntryPrefix.size());
    if (digits[0] < '0' || digits[0] > '9') {  // from_chars would take a sign
        return std::nullopt;
    }
    int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() ||
        number == std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return number;
}

std::string entryName(int32_t number) {
    return std::string(kEntryPrefix) + std::to_string(number);
}

// Numbers for new entries: one more than the last enumerated entry of the Location<n>
// form (1 when there is none), moved on past any name that is already taken. The
// enumeration order is alphabetical, so the last name need not carry the highest number.
class EntryNumbering {
  public:
    explicit EntryNumbering(const RegKeyNames& names) : names_(names) {
        for (const auto& name : names.names()) {
            if (const auto number = entryNumber(name)) {
                start_ = *number + 1;
            }
        }
    }
    int32_t next() const {
        int32_t number = start_;
        while (names_.contains(entryName(number))) {
            ++number;
        }
        return number;
    }
    // The entry under this number now exists: later entries come after it.
    void taken(int32_t number) {
        names_.add(entryName(number));
        start_ = number + 1;
    }

  private:
    RegKeyNames names_;
    int32_t start_ = 1;
};

TrustState readTrustState(const std::string& trustedKey, const RegKeyNames& names) {
    TrustState state;
    if (names.empty()) {
        return state;
    }
    for (const auto& name : names.names()) {
        const std::string path = winRegGetValue(kRoot, trustedKey + "\\" + name, "Path");
        if (path == ServerFolder) {
            state.serverTrusted = true;
        }
        if (path == ClientFolder) {
            state.clientTrusted = true;
        }
    }
    state.notDisabled = winRegGetValue(kRoot, trustedKey, "AllLocationsDisabled") == "0";
    state.networkAllowed = winRegGetValue(kRoot, trustedKey, "AllowNetworkLocations") == "1";
    return state;
}

// Each step only after the one before succeeded; what was written stays on a failure.
bool addEntry(const std::string& trustedKey, int32_t number, const std::string& folder) {
    const std::string key = trustedKey + "\\" + entryName(number);
    auto& clock = platform::clock();
    return winRegCreateKey(kRoot, key) &&
           winRegSetValue(kRoot, key, "AllowSubfolders", int32_t{1}) &&
           winRegSetValue(kRoot, key, "Date",
                          FormatTrustedLocationDate(clock.now(), clock.locale())) &&
           winRegSetValue(kRoot, key, "Description", std::string()) &&
           winRegSetValue(kRoot, key, "Path", folder);
}

void addMissingEntries(const std::string& trustedKey, const RegKeyNames& names, TrustState& state) {
    EntryNumbering numbering(names);
    if (!state.serverTrusted) {
        const int32_t number = numbering.next();
        if (addEntry(trustedKey, number, ServerFolder)) {
            numbering.taken(number);
            state.serverTrusted = true;
            if (ServerFolder == ClientFolder) {
                state.clientTrusted = true;
            }
        }
    }
    if (!state.clientTrusted) {
        state.clientTrusted = addEntry(trustedKey, numbering.next(), ClientFolder);
    }
}

void showDenied() {
    std::string first = "Your current Microsoft Access security settings will not allow ";
    first += kProductTitle;
    first += " to continue.";
    showCriticalBox(paragraphs(first,
                               "To open the application you must trust the application "
                               "folders. For further information on these trust requirements "
                               "please refer to the application User Guide."),
                    "Trusted Locations Denied");
}

bool checkTrustedLocations() {
    if (GetMSAccessPath().empty()) {
        return false;
    }
    const int32_t version = GetMSAccessVersion();
    const std::string trustedKey = TrustedLocationsKey(version);
    const RegKeyNames names = winRegEnumKeys(kRoot, trustedKey);
    TrustState state = readTrustState(trustedKey, names);
    if (state.all()) {
        return true;
    }
    (void)winRegCreateKey(kRoot, AccessSecurityKey(version));
    (void)winRegCreateKey(kRoot, trustedKey);
    if (!state.notDisabled) {
        state.notDisabled = winRegSetValue(kRoot, trustedKey, "AllLocationsDisabled", int32_t{0});
    }
    if (!state.networkAllowed) {
        state.networkAllowed =
            winRegSetValue(kRoot, trustedKey, "AllowNetworkLocations", int32_t{1});
    }
    addMissingEntries(trustedKey, names, state);
    if (!state.all()) {
        showDenied();
        return false;
    }
    return true;
}

}  // namespace

std::string AccessSecurityKey(int32_t version) {
    return "Software\\Microsoft\\Office\\" + std::to_string(version) + ".0\\Access\\Security";
}

std::string TrustedLocationsKey(int32_t version) {
    return AccessSecurityKey(version) + "\\Trusted Locations";
}

bool ValidateMSAccessSettings() {
    try {
        return checkTrustedLocations();
    } catch (const RuntimeError& error) {
        reportRuntimeError("ValidateMSAccessSettings", error.number(), error.description());
        return false;
    }
}

}  // namespace orv::launcher
