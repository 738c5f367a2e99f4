#include "unit/compact/compact_fixture.h"

#include "launcher/run_state.h"
#include "platform/constants.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"

namespace orv::compact::test {

namespace {

void collect(platform::sim::SimFileSystem& files, const std::string& folder,
             const std::string& prefix, FileTree& tree, bool withRestore) {
    for (const platform::DirEntry& entry : files.list(folder)) {
        const std::string path = folder + "\\" + entry.name;
        const std::string relative = prefix + entry.name;
        if (entry.isFolder()) {
            if (withRestore || !prefix.empty() || entry.name != "Restore") {
                collect(files, path, relative + "\\", tree, withRestore);
            }
            continue;
        }
        tree[relative] = files.readFile(path);
    }
}

}  // namespace

CompactBench::CompactBench() {
    fx.layOutServer();
    fx.layOutClient();
    launcher::ServerFolder = fx.serverFolder();
    launcher::ClientFolder = fx.clientFolder();
    launcher::LaunchMode = launcher::mode::kCompact;
}

std::string CompactBench::inServer(std::string_view name) const {
    return server() + "\\" + std::string(name);
}

FileTree CompactBench::serverFiles() {
    FileTree tree;
    collect(m->files(), server(), "", tree, true);
    return tree;
}

FileTree CompactBench::serverFilesOutsideRestore() {
    FileTree tree;
    collect(m->files(), server(), "", tree, false);
    return tree;
}

std::vector<std::string> CompactBench::restorePoints() {
    std::vector<std::string> names;
    if (!m->files().stat(inServer("Restore"))) {
        return names;
    }
    for (const platform::DirEntry& entry : m->files().list(inServer("Restore"))) {
        names.push_back(entry.name);
    }
    return names;
}

std::string CompactBench::compacted(std::string_view content) {
    return std::string(content) + std::string(platform::sim::AccessStandIn::kCompactMarker);
}

void CompactBench::expectBox(std::string title) {
    m->dialogs().expectBox(std::move(title), platform::answer::kOk);
}

std::vector<std::string> CompactBench::boxTexts() {
    std::vector<std::string> texts;
    for (const platform::sim::ShownBox& box : m->dialogs().boxes()) {
        texts.push_back(box.text);
    }
    return texts;
}

std::vector<std::string> CompactBench::boxTitles() {
    std::vector<std::string> titles;
    for (const platform::sim::ShownBox& box : m->dialogs().boxes()) {
        titles.push_back(box.title);
    }
    return titles;
}

}  // namespace orv::compact::test
