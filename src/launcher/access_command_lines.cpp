#include "launcher/access_command_lines.h"

#include "launcher/access_detection.h"
#include "launcher/settings_keys.h"
#include "platform/constants.h"
#include "services/modZYVAPI.h"

namespace orv::launcher {

namespace {

constexpr std::string_view kUpgradeComponent = "\\Upgrade";

std::string quoted(std::string_view path) {
    std::string text = "\"";
    text += path;
    text += '"';
    return text;
}

AccessCommand command(std::string_view before, std::string_view quotedPaths, std::string_view after,
                      int32_t showCommand) {
    std::string parameters(before);
    parameters += quotedPaths;
    parameters += after;
    return AccessCommand{std::move(parameters), showCommand};
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

AccessCommand OpenLocalFrontEnd(std::string_view localFrontEnd) {
    return command("/runtime ", quoted(localFrontEnd), " /cmd opendatabase",
                   platform::sw::kShowNormal);
}

AccessCommand OpenServerFrontEndReadOnly(std::string_view serverFrontEnd) {
    const std::string_view before = endsWith(serverFrontEnd, "accdb") ? "" : "/runtime ";
    return command(before, quoted(serverFrontEnd), " /cmd openreadonlydatabase",
                   platform::sw::kShowNormal);
}

AccessCommand ConfigureServerFrontEndWithWorkgroup(std::string_view workgroupFile,
                                                   std::string_view serverFrontEnd) {
    return command("/runtime /user administrator /pwd vumpaz /wrkgrp ",
                   quoted(workgroupFile) + " " + quoted(serverFrontEnd), " /cmd configuredatabase",
                   platform::sw::kShowMinimized);
}

AccessCommand ConfigureServerFrontEnd(std::string_view serverFrontEnd) {
    return command("/runtime ", quoted(serverFrontEnd), " /cmd configuredatabase",
                   platform::sw::kShowMinimized);
}

AccessCommand CompactDatabase(std::string_view temporaryCopy) {
    return command("", quoted(temporaryCopy), " /compact", platform::sw::kShowMinimized);
}

AccessCommand VerifyCompactedDatabase(std::string_view temporaryCopy) {
    return command("", quoted(temporaryCopy), " /cmd VerifyCompactDatabase",
                   platform::sw::kShowMinimized);
}

std::string WorkgroupBaseFolder(std::string_view serverFolder) {
    std::string base(serverFolder);
    // The server's name in "\\server\share" is no folder name.
    size_t hostEnd = 0;
    if (base.starts_with("\\\\")) {
        hostEnd = std::min(base.find('\\', 2), base.size());
    }
    size_t position = base.find(kUpgradeComponent, hostEnd);
    while (position != std::string::npos) {
        const size_t end = position + kUpgradeComponent.size();
        if (end == base.size() || base[end] == '\\') {
            // The "\" that follows may begin another "\Upgrade": look again here.
            base.erase(position, kUpgradeComponent.size());
            position = base.find(kUpgradeComponent, position);
        } else {
            position = base.find(kUpgradeComponent, position + 1);
        }
    }
    return base;
}

AccessCommand ConfigureDatabase(std::string_view serverFolder, std::string_view frontEndName) {
    const std::string base = WorkgroupBaseFolder(serverFolder);
    const std::string frontEnd = joinPath(serverFolder, frontEndName);
    if (winFileExists(joinPath(base, "zyvdata.mdb"))) {
        return ConfigureServerFrontEndWithWorkgroup(joinPath(base, "zyv.mdw"), frontEnd);
    }
    return ConfigureServerFrontEnd(frontEnd);
}

bool StartMSAccess(const AccessCommand& command) {
    return winOpenFile(MSAccessProgramFile(GetMSAccessPath()), command.parameters,
                       command.showCommand, false);
}

}  // namespace orv::launcher
