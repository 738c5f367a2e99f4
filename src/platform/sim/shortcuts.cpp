#include "platform/sim/shortcuts.h"

#include <array>
#include <charconv>
#include <utility>
#include <vector>

namespace orv::platform::sim {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

RuntimeError notAShortcut(std::string_view path) {
    return RuntimeError(err::kAutomationError,
                        "The file '" + std::string(path) + "' is not a shortcut.");
}

// The lines of a record, without their line ends.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find(kLineEnd);
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + kLineEnd.size());
    }
    return lines;
}

// The shell link keeps a target path given in double quotes without them.
std::string unquoted(const std::string& path) {
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
        return path.substr(1, path.size() - 2);
    }
    return path;
}

}  // namespace

std::string SimShortcuts::recordText(const ShortcutProperties& properties) {
    const std::array<std::pair<std::string_view, std::string>, 6> fields{{
        {"Description", properties.description},
        {"TargetPath", unquoted(properties.targetPath)},
        {"Arguments", properties.arguments},
        {"WorkingDirectory", properties.workingDirectory},
        {"IconLocation", properties.iconLocation},
        {"WindowStyle", std::to_string(properties.windowStyle)},
    }};
    std::string text(kRecordHeader);
    text += kLineEnd;
    for (const auto& [name, value] : fields) {
        text += name;
        text += '=';
        text += value;
        text += kLineEnd;
    }
    return text;
}

void SimShortcuts::save(std::string_view path, const ShortcutProperties& properties) {
    if (nextSaveFailure_) {
        RuntimeError failure = std::move(*nextSaveFailure_);
        nextSaveFailure_.reset();
        throw failure;
    }
    const Status written = files_.rewriteFile(path, recordText(properties));
    if (!written) {
        throw written.error();
    }
    ++saves_;
}

ShortcutProperties SimShortcuts::load(std::string_view path) {
    const std::string text = files_.readFile(path);
    const std::vector<std::string_view> lines = linesOf(text);
    if (lines.empty() || lines.front() != kRecordHeader) {
        throw notAShortcut(path);
    }
    ShortcutProperties properties;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw notAShortcut(path);
        }
        const std::string_view name = line.substr(0, equals);
        const std::string value(line.substr(equals + 1));
        if (name == "Description") {
            properties.description = value;
        } else if (name == "TargetPath") {
            properties.targetPath = value;
        } else if (name == "Arguments") {
            properties.arguments = value;
        } else if (name == "WorkingDirectory") {
            properties.workingDirectory = value;
        } else if (name == "IconLocation") {
            properties.iconLocation = value;
        } else if (name == "WindowStyle") {
            int32_t style = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), style);
            if (error != std::errc() || end != value.data() + value.size()) {
                throw notAShortcut(path);
            }
            properties.windowStyle = style;
        } else {
            throw notAShortcut(path);
        }
    }
    return properties;
}

}  // namespace orv::platform::sim
