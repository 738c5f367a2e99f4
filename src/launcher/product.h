// Fixed names of the product and of its files.
#pragma once

#include <string_view>

namespace orv::launcher {

// The product's title with its version, as the messages name it.
inline constexpr std::string_view kProductTitle = "Orvane 4";
// The per-user client folder's name under the user's application-data folder.
inline constexpr std::string_view kProductFolderName = "Orvane";
// The settings file of every application folder.
inline constexpr std::string_view kSettingsFileName = "Settings.ini";
// The setup program in the server folder, tried in this order.
inline constexpr std::string_view kSetupProgram = "Pendrel 4.exe";
inline constexpr std::string_view kSetupProgramBeta = "Pendrel 4 Beta.exe";
// The subfolder of an offline client that holds its back end.
inline constexpr std::string_view kOfflineFolderName = "Offline";

}  // namespace orv::launcher
