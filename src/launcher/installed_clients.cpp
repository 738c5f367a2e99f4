#include "launcher/installed_clients.h"

namespace orv::launcher {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

bool IsClientListed(std::string_view installedClients, std::string_view computerName) {
    if (computerName.empty()) {
        return false;
    }
    size_t position = 0;
    while (position < installedClients.size()) {
        const auto start = installedClients.find_first_not_of(kBlanks, position);
        if (start == std::string_view::npos) {
            break;
        }
        auto end = installedClients.find_first_of(kBlanks, start);
        if (end == std::string_view::npos) {
            end = installedClients.size();
        }
        if (installedClients.substr(start, end - start) == computerName) {
            return true;
        }
        position = end;
    }
    return false;
}

std::string WithClientListed(std::string_view installedClients, std::string_view computerName) {
    if (computerName.empty() || IsClientListed(installedClients, computerName)) {
        return std::string(installedClients);
    }
    std::string list(installedClients);
    list += ' ';
    list += computerName;
    return std::string(trimmed(list));
}

}  // namespace orv::launcher
