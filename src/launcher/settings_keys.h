// The sections and keys of Settings.ini, the paths of its copies, and the two value
// tests that ignore letter case.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

namespace orv::launcher {

namespace ini {
inline constexpr std::string_view kClient = "Client";
inline constexpr std::string_view kIdentification = "Identification";
inline constexpr std::string_view kServer = "Server";

// [Client]
inline constexpr std::string_view kServerPath = "ServerPath";
inline constexpr std::string_view kOffline = "Offline";
inline constexpr std::string_view kFEApplication = "FEApplication";
inline constexpr std::string_view kUserGuide = "UserGuide";
inline constexpr std::string_view kFEDatabase = "FEDatabase";
inline constexpr std::string_view kBEDatabase = "BEDatabase";
// [Identification]
inline constexpr std::string_view kProduct = "Product";
inline constexpr std::string_view kOrganisation = "Organisation";
// [Server]
inline constexpr std::string_view kUpgrade = "Upgrade";
inline constexpr std::string_view kInstalledClients = "InstalledClients";
inline constexpr std::string_view kLastCompacted = "LastCompacted";
inline constexpr std::string_view kDaysBetweenCompaction = "DaysBetweenCompaction";
}  // namespace ini

// folder + "\" + name: paths are plain text joined with a single "\".
std::string joinPath(std::string_view folder, std::string_view name);
// folder + "\Settings.ini".
std::string settingsFileIn(std::string_view folder);
// The client copy (ClientFolder) and the server copy (ServerFolder) as they stand.
std::string clientSettingsFile();
std::string serverSettingsFile();
// The user's application-data folder + "\Orvane". Failures of the special-folder
// lookup reach the caller.
std::string perUserClientFolder();

// The text upper-cased (ASCII letters only).
std::string upperCased(std::string_view text);
// "YES" in any letter case: the offline mark.
bool isYes(const OptText& value);
// "INPROGRESS" in any letter case: an upgrade under way on the server.
bool isInProgress(const OptText& value);

}  // namespace orv::launcher
