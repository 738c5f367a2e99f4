#include "setup/file_steps.h"

#include <optional>

#include "launcher/writable_copy.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"

namespace orv::setup {

namespace {

std::optional<platform::DirEntry> entryAt(std::string_view path) {
    if (path.empty()) {
        return std::nullopt;
    }
    try {
        return platform::files().stat(path);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

}  // namespace

bool isFile(std::string_view path) {
    const auto entry = entryAt(path);
    return entry && !entry->isFolder();
}

bool isFolder(std::string_view path) {
    const auto entry = entryAt(path);
    return entry && entry->isFolder();
}

std::string_view fileNameOf(std::string_view path) {
    const size_t separator = path.rfind('\\');
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view stemOf(std::string_view fileName) {
    return fileName.substr(0, fileName.find('.'));
}

std::string partnerOf(std::string_view destination) {
    const std::string_view name = fileNameOf(destination);
    std::string partner(destination.substr(0, destination.size() - name.size()));
    partner += '~';
    partner += name;
    partner += ".tmp";
    return partner;
}

void discardPartner(std::string_view partner) noexcept {
    try {
        if (isFile(partner)) {
            platform::files().deleteFile(partner, true);
        }
    } catch (const RuntimeError&) {
        // A partner that cannot be removed is overwritten by the next install.
    }
}

std::string makePartnerCopy(std::string_view from, std::string_view to) {
    std::string partner = partnerOf(to);
    platform::FileSystem& files = platform::files();
    try {
        if (isFile(partner)) {
            files.deleteFile(partner, true);  // left by an install that was cut short
        }
        files.copyFile(from, partner, true);
        launcher::dropReadOnlyMark(partner);
    } catch (...) {
        discardPartner(partner);
        throw;
    }
    return partner;
}

void putInPlace(std::string_view partner, std::string_view to) {
    try {
        launcher::putCopyInPlace(partner, to);
    } catch (...) {
        discardPartner(partner);
        throw;
    }
}

void copyWholeFile(std::string_view from, std::string_view to) {
    putInPlace(makePartnerCopy(from, to), to);
}

}  // namespace orv::setup
