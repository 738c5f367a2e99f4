#include "platform/sim/filesystem.h"

#include <algorithm>
#include <stdexcept>

namespace orv::platform::sim {

namespace {

constexpr uint32_t kStoredAttributes = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

[[noreturn]] void fail(int32_t number) {
    throw RuntimeError(number);
}

bool isInside(const std::string& key, const std::string& folderKey) {
    return key.size() > folderKey.size() && key.compare(0, folderKey.size(), folderKey) == 0 &&
           key[folderKey.size()] == '\\';
}

WindowsPath childPath(const WindowsPath& folder, const std::string& name) {
    WindowsPath child = folder;
    child.components.push_back(name);
    child.trailingSeparator = false;
    return child;
}

// A volume root given as "D:", "D:\" or "\\server\share".
WindowsPath parseRoot(std::string_view root) {
    std::string text(root);
    if (text.size() == 2 && text[1] == ':') {
        text += '\\';
    }
    WindowsPath path = parseWindowsPath(text);
    if (!path.isRoot()) {
        throw std::logic_error("not a volume root: " + text);
    }
    return path;
}

}  // namespace

struct SimFileSystem::Node {
    std::string name;
    bool folder = false;
    bool link = false;         // a folder link: holds nothing, never gone through
    bool placeholder = false;  // a folder with the reparse-point mark that is no link
    uint32_t attributes = 0;   // read-only, hidden, system and archive bits
    std::string data;
    FileTime created = 0;
    FileTime modified = 0;
    std::map<std::string, std::unique_ptr<Node>> children;  // by folded name: NTFS order
};

struct SimFileSystem::Volume {
    Node root;
    std::optional<uint64_t> capacity;
    bool ready = true;
};

// Where a path leads: the folder that holds the entry and the entry itself.
struct SimFileSystem::Located {
    WindowsPath path;
    Volume* volume = nullptr;
    Node* parent = nullptr;  // null for a volume root, or when parentMissing
    Node* node = nullptr;    // null when nothing is there
    bool parentMissing = false;
};

SimFileSystem::SimFileSystem(SimClock& clock) : clock_(clock) {
    addVolume("C:");
}

SimFileSystem::~SimFileSystem() = default;

FileTime SimFileSystem::now() {
    return clock_.fileTimeNow();
}

// ---- Path resolution ----

SimFileSystem::Volume* SimFileSystem::volumeOf(const WindowsPath& path) {
    const auto it = volumes_.find(path.volumeKey);
    if (it == volumes_.end()) {
        return nullptr;
    }
    if (!it->second->ready) {
        fail(err::kDiskNotReady);
    }
    return it->second.get();
}

SimFileSystem::Located SimFileSystem::locate(const WindowsPath& path) {
    Located at;
    at.path = path;
    at.volume = volumeOf(path);
    if (at.volume == nullptr) {
        at.parentMissing = true;
        return at;
    }
    if (path.isRoot()) {
        at.node = &at.volume->root;
        return at;
    }
    Node* folder = &at.volume->root;
    for (size_t i = 0; i + 1 < path.components.size(); ++i) {
        const auto it = folder->children.find(foldName(path.components[i]));
        if (it == folder->children.end() || !it->second->folder || it->second->link) {
            at.parentMissing = true;
            return at;
        }
        folder = it->second.get();
    }
    at.parent = folder;
    const auto it = folder->children.find(foldName(path.components.back()));
    if (it != folder->children.end()) {
        at.node = it->second.get();
    }
    if (at.node != nullptr && path.trailingSeparator && !at.node->folder) {
        // "file.txt\" names a folder that is not there.
        at.node = nullptr;
        at.parent = nullptr;
        at.parentMissing = true;
    }
    return at;
}

// Resolves a path whose entry must exist: 76 for a missing folder on the way, 53 for a
// missing entry.
SimFileSystem::Located SimFileSystem::locateExisting(std::string_view path, FileOp op) {
    const WindowsPath parsed = parseWindowsPath(path);
    checkFault(op, parsed);
    Located at = locate(parsed);
    if (at.node == nullptr) {
        fail(at.parentMissing ? err::kPathNotFound : err::kFileNotFound);
    }
    return at;
}

// The folder a new entry goes into; 76 when it is missing, 52 for "name\".
SimFileSystem::Node& SimFileSystem::requireParentFolder(const Located& at) {
    if (at.parentMissing) {
        fail(err::kPathNotFound);
    }
    if (at.path.isRoot()) {
        fail(err::kPermissionDenied);
    }
    if (at.path.trailingSeparator) {
        fail(err::kBadFileName);
    }
    return *at.parent;
}

SimFileSystem::Located SimFileSystem::locateForWrite(std::string_view path, FileOp op) {
    const WindowsPath parsed = parseWindowsPath(path);
    checkFault(op, parsed);
    Located at = locate(parsed);
    requireParentFolder(at);
    if (at.node != nullptr && (at.node->folder || (at.node->attributes & kAttrReadOnly) != 0)) {
        fail(err::kPermissionDenied);
    }
    checkWritable(parsed);
    checkNotHeld(parsed);
    return at;
}

SimFileSystem::Node& SimFileSystem::fileAt(const Located& at) {
    return at.node != nullptr ? *at.node : addNode(*at.parent, at.path.components.back(), false);
}

// ---- Rules ----

void SimFileSystem::runActions(FileOp op, const std::string& key) {
    // Taken out first: an action may itself use the file system or wait for another.
    std::vector<std::function<void()>> due;
    for (auto it = actions_.begin(); it != actions_.end();) {
        if ((it->op == op || it->op == FileOp::Any) && it->key == key) {
            due.push_back(std::move(it->run));
            it = actions_.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::function<void()>& action : due) {
        action();
    }
}

void SimFileSystem::runActionsForTarget(FileOp op, std::string_view target) {
    if (actions_.empty()) {
        return;
    }
    try {
        runActions(op, parseWindowsPath(target, true).key());
    } catch (const RuntimeError&) {
        // A name Windows would not take fails later, in the operation's own order.
    }
}

void SimFileSystem::checkFault(FileOp op, const WindowsPath& path) {
    const std::string key = path.key();
    runActions(op, key);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if ((it->op == op || it->op == FileOp::Any) && it->key == key) {
            const RuntimeError error = it->error;
            if (it->once) {
                faults_.erase(it);
            }
            throw error;
        }
    }
}

void SimFileSystem::checkWritable(const WindowsPath& path) {
    const std::string key = path.key();
    for (const std::string& denied : deniedFolders_) {
        if (isInside(key, denied)) {
            fail(err::kPermissionDenied);
        }
    }
}

void SimFileSystem::checkNotHeld(const WindowsPath& path) {
    const auto held = heldFiles_.find(path.key());
    if (held != heldFiles_.end() && clock_.elapsedMilliseconds() < held->second) {
        fail(err::kPermissionDenied);
    }
}

namespace {

uint64_t bytesBelow(const auto& node) {
    uint64_t total = node.data.size();
    for (const auto& [key, child] : node.children) {
        total += bytesBelow(*child);
    }
    return total;
}

}  // namespace

uint64_t SimFileSystem::freeBytes(Volume& volume) const {
    if (!volume.capacity) {
        return UINT64_MAX / 2;
    }
    const uint64_t used = bytesBelow(volume.root);
    return used >= *volume.capacity ? 0 : *volume.capacity - used;
}

// ---- Changes ----

SimFileSystem::Node& SimFileSystem::addNode(Node& parent, const std::string& name, bool folder) {
    auto node = std::make_unique<Node>();
    node->name = name;
    node->folder = folder;
    node->attributes = folder ? 0u : uint32_t{kAttrArchive};
    node->created = node->modified = now();
    Node& added = *node;
    parent.children[foldName(name)] = std::move(node);
    parent.modified = now();
    return added;
}

void SimFileSystem::removeNode(Node& parent, const std::string& name) {
    parent.children.erase(foldName(name));
    parent.modified = now();
}

// Writes (or appends) what fits on the volume; a write that does not fit all keeps its
// first bytes and fails with err::kDiskFull.
void SimFileSystem::storeBytes(Volume& volume, Node& file, std::string_view bytes, bool append) {
    const uint64_t available = freeBytes(volume) + (append ? 0 : file.data.size());
    const size_t fits = static_cast<size_t>(std::min<uint64_t>(bytes.size(), available));
    if (append) {
        file.data.append(bytes.substr(0, fits));
    } else {
        file.data.assign(bytes.substr(0, fits));
    }
    file.modified = now();
    file.attributes |= kAttrArchive;
    if (fits < bytes.size()) {
        fail(err::kDiskFull);
    }
}

DirEntry SimFileSystem::entryOf(const Node& node) const {
    DirEntry entry;
    entry.name = node.name;
    entry.attributes = node.attributes | (node.folder ? uint32_t{kAttrDirectory} : 0u) |
                       (node.link || node.placeholder ? uint32_t{kAttrReparsePoint} : 0u);
    if (entry.attributes == 0) {
        entry.attributes = kAttrNormal;
    }
    entry.size = node.folder ? 0 : node.data.size();
    entry.created = node.created;
    entry.modified = node.modified;
    return entry;
}

// ---- Reading the tree ----

std::vector<DirEntry> SimFileSystem::find(std::string_view pattern) {
    const WindowsPath path = parseWindowsPath(pattern, true);
    checkFault(FileOp::Find, path);
    const Located at = locate(path);
    // A root or a "folder\" has no name of its own to find.
    if (path.isRoot() || path.trailingSeparator || at.parentMissing) {
        return {};
    }
    const std::string& last = path.components.back();
    if (!hasWildcards(last)) {
        return at.node != nullptr ? std::vector<DirEntry>{entryOf(*at.node)}
                                  : std::vector<DirEntry>{};
    }
    std::vector<DirEntry> entries;
    for (const auto& [key, child] : at.parent->children) {
        if (matchesPattern(last, child->name)) {
            entries.push_back(entryOf(*child));
        }
    }
    return entries;
}

std::vector<DirEntry> SimFileSystem::list(std::string_view folder) {
    const WindowsPath path = parseWindowsPath(folder);
    checkFault(FileOp::List, path);
    const Located at = locate(path);
    if (at.node == nullptr || !at.node->folder || at.node->link) {
        fail(err::kPathNotFound);
    }
    std::vector<DirEntry> entries;
    for (const auto& [key, child] : at.node->children) {
        entries.push_back(entryOf(*child));
    }
    return entries;
}

std::optional<DirEntry> SimFileSystem::stat(std::string_view path) {
    const WindowsPath parsed = parseWindowsPath(path);
    checkFault(FileOp::Stat, parsed);
    const Located at = locate(parsed);
    if (at.node == nullptr) {
        return std::nullopt;
    }
    DirEntry entry = entryOf(*at.node);
    if (parsed.isRoot()) {
        entry.name = parsed.volumeText + "\\";
    }
    return entry;
}

std::string SimFileSystem::readFile(std::string_view path) {
    const Located at = locateExisting(path, FileOp::Read);
    if (at.node->folder) {
        fail(err::kPermissionDenied);
    }
    checkNotHeld(at.path);
    return at.node->data;
}

bool SimFileSystem::exists(std::string_view path) {
    return locate(parseWindowsPath(path)).node != nullptr;
}

// ---- Folders ----

void SimFileSystem::createFolder(std::string_view path) {
    const WindowsPath parsed = parseWindowsPath(path);
    checkFault(FileOp::CreateFolder, parsed);
    const Located at = locate(parsed);
    if (at.node != nullptr) {
        fail(err::kFileAlreadyExists);
    }
    Node& parent = requireParentFolder(at);
    checkWritable(parsed);
    addNode(parent, parsed.components.back(), true);
}

void SimFileSystem::removeFolder(std::string_view path) {
    const Located at = locateExisting(path, FileOp::RemoveFolder);
    if (at.path.isRoot()) {
        fail(err::kPermissionDenied);
    }
    if (!at.node->folder) {
        fail(err::kPathNotFound);  // ERROR_DIRECTORY: the name is not a folder's
    }
    if (!at.node->children.empty()) {
        fail(err::kPathFileAccessError);
    }
    if ((at.node->attributes & kAttrReadOnly) != 0) {
        fail(err::kPermissionDenied);
    }
    checkWritable(at.path);
    removeNode(*at.parent, at.node->name);
}

void SimFileSystem::deleteFolderTree(std::string_view path, bool force) {
    const WindowsPath parsed = parseWindowsPath(path);
    checkFault(FileOp::DeleteFolderTree, parsed);
    const Located at = locate(parsed);
    if (at.node == nullptr || !at.node->folder) {
        fail(err::kPathNotFound);
    }
    if (parsed.isRoot()) {
        fail(err::kPermissionDenied);
    }
    checkWritable(parsed);
    deleteTree(parsed, *at.parent, *at.node, force);
}

// Deletes entry by entry in listing order and stops at the first that cannot go: what
// was deleted before stays deleted, as when Windows deletes a tree. A link holds nothing
// here, so it goes as one empty folder does.
void SimFileSystem::deleteTree(const WindowsPath& path, Node& parent, Node& folder, bool force) {
    std::vector<std::string> names;
    for (const auto& [key, child] : folder.children) {
        names.push_back(child->name);
    }
    for (const std::string& name : names) {
        Node& child = *folder.children.at(foldName(name));
        const WindowsPath inner = childPath(path, name);
        if (child.folder) {
            deleteTree(inner, folder, child, force);
            continue;
        }
        checkWritable(inner);
        checkNotHeld(inner);
        if ((child.attributes & kAttrReadOnly) != 0 && !force) {
            fail(err::kPermissionDenied);
        }
        removeNode(folder, name);
    }
    if ((folder.attributes & kAttrReadOnly) != 0 && !force) {
        fail(err::kPermissionDenied);
    }
    checkWritable(path);
    removeNode(parent, folder.name);
}

void SimFileSystem::createFolderLink(std::string_view path) {
    createFolder(path);
    locate(parseWindowsPath(path)).node->link = true;
}

void SimFileSystem::markAsPlaceholder(std::string_view folder) {
    Node* node = locate(parseWindowsPath(folder)).node;
    if (node == nullptr || !node->folder || node->link) {
        throw std::logic_error("no folder to mark as a placeholder: " + std::string(folder));
    }
    node->placeholder = true;
}

void SimFileSystem::createFolderTree(std::string_view path) {
    const WindowsPath parsed = parseWindowsPath(path);
    WindowsPath level = parsed;
    level.components.clear();
    for (const std::string& name : parsed.components) {
        level = childPath(level, name);
        const Located at = locate(level);
        if (at.node != nullptr && !at.node->folder) {
            fail(err::kPathNotFound);
        }
        if (at.node == nullptr) {
            createFolder(level.text());
        }
    }
}

// ---- Files ----

void SimFileSystem::deleteFile(std::string_view path, bool force) {
    const Located at = locateExisting(path, FileOp::DeleteFile);
    if (at.node->folder) {
        fail(err::kPermissionDenied);
    }
    checkWritable(at.path);
    checkNotHeld(at.path);
    if ((at.node->attributes & kAttrReadOnly) != 0 && !force) {
        fail(err::kPermissionDenied);
    }
    removeNode(*at.parent, at.node->name);
}

void SimFileSystem::copyFile(std::string_view from, std::string_view to, bool overwrite) {
    // What another process does as the operation begins comes before both paths are
    // looked at.
    runActionsForTarget(FileOp::Copy, to);
    const Located source = locateExisting(from, FileOp::Copy);
    const WindowsPath target = parseWindowsPath(to);
    checkFault(FileOp::Copy, target);
    if (source.node->folder) {
        fail(err::kPermissionDenied);
    }
    checkNotHeld(source.path);
    const Located at = locate(target);
    Node& parent = requireParentFolder(at);
    if (at.node != nullptr) {
        if (at.node->folder || at.node == source.node) {
            fail(err::kPermissionDenied);
        }
        if (!overwrite) {
            fail(err::kFileAlreadyExists);
        }
        if ((at.node->attributes & (kAttrReadOnly | kAttrHidden)) != 0) {
            fail(err::kPermissionDenied);
        }
    }
    checkWritable(target);
    checkNotHeld(target);
    const std::string bytes = source.node->data;
    const uint32_t attributes = source.node->attributes;
    const FileTime modified = source.node->modified;
    Node& copy = at.node != nullptr ? *at.node : addNode(parent, target.components.back(), false);
    copy.attributes = attributes;
    storeBytes(*at.volume, copy, bytes, false);
    copy.modified = modified;
}

void SimFileSystem::replaceFile(std::string_view from, std::string_view to) {
    // What another process does as the operation begins comes before both paths are
    // looked at.
    runActionsForTarget(FileOp::Replace, to);
    const Located source = locateExisting(from, FileOp::Replace);
    const WindowsPath target = parseWindowsPath(to);
    checkFault(FileOp::Replace, target);
    if (source.node->folder) {
        fail(err::kPermissionDenied);
    }
    checkWritable(source.path);
    checkNotHeld(source.path);
    const Located at = locate(target);
    Node& parent = requireParentFolder(at);
    if (at.node == source.node) {
        return;
    }
    if (at.node != nullptr && (at.node->folder || (at.node->attributes & kAttrReadOnly) != 0)) {
        fail(err::kPermissionDenied);
    }
    checkWritable(target);
    checkNotHeld(target);
    if (at.volume != source.volume) {
        const uint64_t room =
            freeBytes(*at.volume) + (at.node != nullptr ? at.node->data.size() : 0);
        if (room < source.node->data.size()) {
            fail(err::kDiskFull);
        }
    }
    std::unique_ptr<Node> moved =
        std::move(source.parent->children.at(foldName(source.node->name)));
    removeNode(*source.parent, moved->name);
    moved->name = target.components.back();
    parent.children[foldName(moved->name)] = std::move(moved);
    parent.modified = now();
}

void SimFileSystem::appendText(std::string_view path, std::string_view bytes) {
    const Located at = locateForWrite(path, FileOp::Append);
    storeBytes(*at.volume, fileAt(at), bytes, true);
}

void SimFileSystem::writeFile(std::string_view path, std::string_view bytes) {
    const Located at = locateForWrite(path, FileOp::Write);
    storeBytes(*at.volume, fileAt(at), bytes, false);
}

Status SimFileSystem::rewriteFile(std::string_view path, std::string_view bytes) {
    try {
        const Located at = locateForWrite(path, FileOp::Write);
        const uint64_t room =
            freeBytes(*at.volume) + (at.node != nullptr ? at.node->data.size() : 0);
        if (room < bytes.size()) {
            fail(err::kDiskFull);
        }
        storeBytes(*at.volume, fileAt(at), bytes, false);
        return Status::ok();
    } catch (const RuntimeError& error) {
        return error;
    }
}

void SimFileSystem::setAttributes(std::string_view path, uint32_t attributes) {
    const Located at = locateExisting(path, FileOp::SetAttributes);
    if (!at.path.isRoot()) {
        checkWritable(at.path);
    }
    at.node->attributes = attributes & kStoredAttributes;
}

void SimFileSystem::setTimes(std::string_view path, FileTime created, FileTime modified) {
    const Located at = locate(parseWindowsPath(path));
    if (at.node == nullptr) {
        fail(err::kFileNotFound);
    }
    at.node->created = created;
    at.node->modified = modified;
}

// ---- Volumes and rules ----

void SimFileSystem::addVolume(std::string_view root) {
    const WindowsPath path = parseRoot(root);
    if (volumes_.count(path.volumeKey) != 0) {
        return;
    }
    auto volume = std::make_unique<Volume>();
    volume->root.name = path.volumeText;
    volume->root.folder = true;
    volume->root.created = volume->root.modified = now();
    volumes_[path.volumeKey] = std::move(volume);
}

void SimFileSystem::setVolumeReady(std::string_view root, bool ready) {
    volumes_.at(parseRoot(root).volumeKey)->ready = ready;
}

void SimFileSystem::setCapacity(std::string_view root, std::optional<uint64_t> bytes) {
    volumes_.at(parseRoot(root).volumeKey)->capacity = bytes;
}

uint64_t SimFileSystem::usedBytes(std::string_view root) {
    return bytesBelow(volumes_.at(parseRoot(root).volumeKey)->root);
}

void SimFileSystem::denyWrites(std::string_view folder) {
    deniedFolders_.insert(parseWindowsPath(folder).key());
}

void SimFileSystem::allowWrites(std::string_view folder) {
    deniedFolders_.erase(parseWindowsPath(folder).key());
}

void SimFileSystem::holdOpen(std::string_view path,
                             std::optional<uint32_t> releasedAfterMilliseconds) {
    heldFiles_[parseWindowsPath(path).key()] =
        releasedAfterMilliseconds ? clock_.elapsedMilliseconds() + *releasedAfterMilliseconds
                                  : UINT64_MAX;
}

void SimFileSystem::releaseHold(std::string_view path) {
    heldFiles_.erase(parseWindowsPath(path).key());
}

void SimFileSystem::failNext(FileOp op, std::string_view path, RuntimeError error) {
    faults_.push_back(Fault{op, parseWindowsPath(path, true).key(), std::move(error), true});
}

void SimFileSystem::failAlways(FileOp op, std::string_view path, RuntimeError error) {
    faults_.push_back(Fault{op, parseWindowsPath(path, true).key(), std::move(error), false});
}

void SimFileSystem::clearFailures() {
    faults_.clear();
}

void SimFileSystem::onNext(FileOp op, std::string_view path, std::function<void()> action) {
    actions_.push_back(Action{op, parseWindowsPath(path, true).key(), std::move(action)});
}

}  // namespace orv::platform::sim
