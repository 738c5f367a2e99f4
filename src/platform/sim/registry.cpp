#include "platform/sim/registry.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/constants.h"

namespace orv::platform::sim {

namespace {

// Access rights of registry keys, as Windows numbers them.
constexpr uint32_t kQueryValue = 0x0001;
constexpr uint32_t kSetValue = 0x0002;
constexpr uint32_t kCreateSubKey = 0x0004;
constexpr uint32_t kEnumerateSubKeys = 0x0008;
constexpr uint32_t kCreateLink = 0x0020;
constexpr uint32_t kDelete = 0x10000;
constexpr uint32_t kWriteDac = 0x40000;
constexpr uint32_t kWriteOwner = 0x80000;
constexpr uint32_t kWriteRights =
    kSetValue | kCreateSubKey | kCreateLink | kDelete | kWriteDac | kWriteOwner;
constexpr uint32_t kKeyWrite = 0x20006;
constexpr uint32_t kMaximumAllowed = 0x02000000;
constexpr uint32_t kGenericAll = 0x10000000;
constexpr uint32_t kGenericExecute = 0x20000000;
constexpr uint32_t kGenericWrite = 0x40000000;
constexpr uint32_t kGenericRead = 0x80000000;

// Generic rights granted as the key rights they stand for.
uint32_t grantedAccess(uint32_t access) {
    uint32_t granted = access & 0x00FFFFFFu;
    if ((access & (kGenericRead | kGenericExecute)) != 0) {
        granted |= key::kRead;
    }
    if ((access & kGenericWrite) != 0) {
        granted |= kKeyWrite;
    }
    if ((access & (kGenericAll | kMaximumAllowed)) != 0) {
        granted |= key::kAllAccess;
    }
    return granted & ~kMaximumAllowed;
}

char foldUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldUpper(x) == foldUpper(y);
           });
}

bool isStringType(uint32_t type) {
    return type == regtype::kSz || type == regtype::kExpandSz || type == regtype::kMultiSz;
}

// The path's key names; empty parts (a doubled or trailing "\") are passed over.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// The first handle id lies beyond 32 bits wherever pointers are wider, so a handle
// squeezed into a 32-bit integer somewhere is caught at once.
constexpr std::uintptr_t kFirstHandle = std::uintptr_t{1} << (sizeof(std::uintptr_t) * 4);

// Orders key names as the registry's index does: compared upper-cased, byte by byte.
struct FoldedLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return static_cast<unsigned char>(foldUpper(x)) <
                                                       static_cast<unsigned char>(foldUpper(y));
                                            });
    }
};

}  // namespace

struct SimRegistry::Node {
    std::string name;
    std::string path;  // the full path, for the record of openings
    std::map<std::string, std::shared_ptr<Node>, FoldedLess> children;
    std::vector<std::pair<std::string, RegData>> values;  // in the order they were created
    bool deleted = false;
    bool writesDenied = false;

    std::shared_ptr<Node> addChild(std::string_view childName) {
        auto child = std::make_shared<Node>();
        child->name = std::string(childName);
        child->path = path + "\\" + child->name;
        child->writesDenied = writesDenied;
        children.emplace(child->name, child);
        return child;
    }
    RegData* findValue(std::string_view valueName) {
        for (auto& [stored, data] : values) {
            if (sameName(stored, valueName)) {
                return &data;
            }
        }
        return nullptr;
    }
    void markDeleted() {
        deleted = true;
        for (auto& [childName, child] : children) {
            child->markDeleted();
        }
    }
    void denyWrites() {
        writesDenied = true;
        for (auto& [childName, child] : children) {
            child->denyWrites();
        }
    }
};

SimRegistry::SimRegistry()
    : currentUser_(std::make_shared<Node>()),
      localMachine_(std::make_shared<Node>()),
      nextHandle_(kFirstHandle) {
    currentUser_->name = currentUser_->path = "HKEY_CURRENT_USER";
    localMachine_->name = localMachine_->path = "HKEY_LOCAL_MACHINE";
    predefined_[0] = Handle{currentUser_, key::kAllAccess};
    predefined_[1] = Handle{localMachine_, key::kAllAccess};
}

SimRegistry::~SimRegistry() = default;

std::optional<int32_t> SimRegistry::takeFault(RegCall call) {
    auto it = std::find_if(faults_.begin(), faults_.end(),
                           [call](const Fault& f) { return f.call == call; });
    if (it == faults_.end()) {
        return std::nullopt;
    }
    if (it->callsBefore > 0) {
        --it->callsBefore;
        return std::nullopt;
    }
    Fault fault = std::move(*it);
    faults_.erase(it);
    if (fault.error) {
        throw *fault.error;
    }
    return fault.status;
}

int32_t SimRegistry::usableHandle(RegCall call, RegKey key, uint32_t right, const Handle*& handle) {
    if (auto fault = takeFault(call)) {
        return *fault;
    }
    handle = find(key);
    if (handle == nullptr) {
        return status::kInvalidHandle;
    }
    if (handle->node->deleted) {
        return status::kKeyDeleted;
    }
    if ((handle->access & right) == 0) {
        return status::kAccessDenied;
    }
    return status::kSuccess;
}

const SimRegistry::Handle* SimRegistry::find(RegKey key) const {
    if (key == kHkeyCurrentUser) {
        return &predefined_[0];
    }
    if (key == kHkeyLocalMachine) {
        return &predefined_[1];
    }
    auto it = handles_.find(key.value);
    return it == handles_.end() ? nullptr : &it->second;
}

std::shared_ptr<SimRegistry::Node> SimRegistry::rootNode(RegKey root) const {
    if (root == kHkeyCurrentUser) {
        return currentUser_;
    }
    if (root == kHkeyLocalMachine) {
        return localMachine_;
    }
    throw std::logic_error("simulated registry: test controls take HKCU or HKLM");
}

std::shared_ptr<SimRegistry::Node> SimRegistry::walk(RegKey root, std::string_view path) const {
    std::shared_ptr<Node> node = rootNode(root);
    for (std::string_view part : splitPath(path)) {
        auto it = node->children.find(part);
        if (it == node->children.end()) {
            return nullptr;
        }
        node = it->second;
    }
    return node;
}

std::shared_ptr<SimRegistry::Node> SimRegistry::walkOrCreate(RegKey root, std::string_view path) {
    std::shared_ptr<Node> node = rootNode(root);
    for (std::string_view part : splitPath(path)) {
        auto it = node->children.find(part);
        node = it == node->children.end() ? node->addChild(part) : it->second;
    }
    return node;
}

RegKey SimRegistry::addHandle(std::shared_ptr<Node> node, uint32_t access) {
    RegKey key{nextHandle_};
    nextHandle_ += 4;
    handles_.emplace(key.value, Handle{std::move(node), access});
    ++handlesOpened_;
    return key;
}

int32_t SimRegistry::record(RegCall call, const Handle* root, std::string_view subKey,
                            uint32_t access, int32_t result) {
    std::string path = root != nullptr ? root->node->path : std::string("?");
    if (!subKey.empty()) {
        path += "\\";
        path += subKey;
    }
    openings_.push_back(RegOpening{call, std::move(path), access, result});
    return result;
}

int32_t SimRegistry::open(RegCall call, RegKey root, std::string_view subKey, uint32_t access,
                          RegKey& result) {
    result = RegKey{};
    const Handle* parent = find(root);
    if (parent == nullptr) {
        return status::kInvalidHandle;
    }
    if (parent->node->deleted) {
        return status::kKeyDeleted;
    }
    if (!subKey.empty() && subKey.front() == '\\') {
        return status::kBadPathname;
    }
    std::shared_ptr<Node> node = parent->node;
    for (std::string_view part : splitPath(subKey)) {
        auto it = node->children.find(part);
        if (it != node->children.end()) {
            node = it->second;
            continue;
        }
        if (call != RegCall::CreateKey) {
            return status::kFileNotFound;
        }
        if (node->writesDenied) {
            return status::kAccessDenied;
        }
        node = node->addChild(part);
    }
    uint32_t granted = grantedAccess(access);
    if (node->writesDenied && (granted & kWriteRights) != 0) {
        if ((access & kMaximumAllowed) == 0) {
            return status::kAccessDenied;
        }
        granted &= ~kWriteRights;
    }
    result = addHandle(node, granted);
    return status::kSuccess;
}

int32_t SimRegistry::createKey(RegKey root, std::string_view subKey, uint32_t access,
                               RegKey& result) {
    if (auto fault = takeFault(RegCall::CreateKey)) {
        result = RegKey{};
        return record(RegCall::CreateKey, find(root), subKey, access, *fault);
    }
    int32_t outcome = open(RegCall::CreateKey, root, subKey, access, result);
    return record(RegCall::CreateKey, find(root), subKey, access, outcome);
}

int32_t SimRegistry::openKey(RegKey root, std::string_view subKey, uint32_t access,
                             RegKey& result) {
    if (auto fault = takeFault(RegCall::OpenKey)) {
        result = RegKey{};
        return record(RegCall::OpenKey, find(root), subKey, access, *fault);
    }
    int32_t outcome = open(RegCall::OpenKey, root, subKey, access, result);
    return record(RegCall::OpenKey, find(root), subKey, access, outcome);
}

int32_t SimRegistry::queryValue(RegKey key, std::string_view name, uint32_t* type, uint8_t* data,
                                uint32_t* size) {
    const Handle* handle = nullptr;
    if (const int32_t refused = usableHandle(RegCall::QueryValue, key, kQueryValue, handle);
        refused != status::kSuccess) {
        return refused;
    }
    if (data != nullptr && size == nullptr) {
        return status::kInvalidParameter;
    }
    const RegData* value = handle->node->findValue(name);
    if (value == nullptr) {
        if (data == nullptr && size != nullptr) {
            *size = 0;
        }
        return status::kFileNotFound;
    }
    const auto length = static_cast<uint32_t>(value->bytes.size());
    if (type != nullptr) {
        *type = value->type;
    }
    if (data == nullptr) {
        if (size != nullptr) {
            *size = length;
        }
        return status::kSuccess;
    }
    if (*size < length) {
        *size = length;
        return status::kMoreData;
    }
    std::copy(value->bytes.begin(), value->bytes.end(), data);
    // A string stored without its terminator gets one when the buffer has room for it,
    // and comes back unterminated when it exactly fits; the size never counts it.
    if (isStringType(value->type) && length > 0 && value->bytes.back() != 0 && *size > length) {
        data[length] = 0;
    }
    *size = length;
    return status::kSuccess;
}

int32_t SimRegistry::setValue(RegKey key, std::string_view name, uint32_t type,
                              std::span<const uint8_t> data) {
    const Handle* handle = nullptr;
    if (const int32_t refused = usableHandle(RegCall::SetValue, key, kSetValue, handle);
        refused != status::kSuccess) {
        return refused;
    }
    if (handle->node->writesDenied) {
        return status::kAccessDenied;
    }
    RegData stored{type, std::vector<uint8_t>(data.begin(), data.end())};
    if (RegData* existing = handle->node->findValue(name)) {
        *existing = std::move(stored);
    } else {
        handle->node->values.emplace_back(std::string(name), std::move(stored));
    }
    return status::kSuccess;
}

int32_t SimRegistry::enumKey(RegKey key, uint32_t index, std::string& name) {
    const Handle* handle = nullptr;
    if (const int32_t refused = usableHandle(RegCall::EnumKey, key, kEnumerateSubKeys, handle);
        refused != status::kSuccess) {
        return refused;
    }
    const auto& children = handle->node->children;
    if (index >= children.size()) {
        return status::kNoMoreItems;
    }
    name = std::next(children.begin(), index)->second->name;
    return status::kSuccess;
}

int32_t SimRegistry::closeKey(RegKey key) {
    if (auto fault = takeFault(RegCall::CloseKey)) {
        return *fault;
    }
    if (key == kHkeyCurrentUser || key == kHkeyLocalMachine) {
        return status::kSuccess;
    }
    return handles_.erase(key.value) == 1 ? status::kSuccess : status::kInvalidHandle;
}

std::vector<RegKey> SimRegistry::openHandles() const {
    std::vector<RegKey> keys;
    for (const auto& [id, handle] : handles_) {
        keys.push_back(RegKey{id});
    }
    return keys;
}

void SimRegistry::putValue(RegKey root, std::string_view path, std::string_view name, uint32_t type,
                           std::vector<uint8_t> bytes) {
    std::shared_ptr<Node> node = walkOrCreate(root, path);
    RegData stored{type, std::move(bytes)};
    if (RegData* existing = node->findValue(name)) {
        *existing = std::move(stored);
    } else {
        node->values.emplace_back(std::string(name), std::move(stored));
    }
}

void SimRegistry::putString(RegKey root, std::string_view path, std::string_view name,
                            std::string_view text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    putValue(root, path, name, regtype::kSz, std::move(bytes));
}

void SimRegistry::putDword(RegKey root, std::string_view path, std::string_view name,
                           uint32_t number) {
    std::vector<uint8_t> bytes(4);
    for (size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(number >> (8 * i));
    }
    putValue(root, path, name, regtype::kDword, std::move(bytes));
}

void SimRegistry::putKey(RegKey root, std::string_view path) {
    walkOrCreate(root, path);
}

std::optional<RegData> SimRegistry::readValue(RegKey root, std::string_view path,
                                              std::string_view name) const {
    std::shared_ptr<Node> node = walk(root, path);
    if (node == nullptr) {
        return std::nullopt;
    }
    const RegData* value = node->findValue(name);
    return value == nullptr ? std::nullopt : std::optional<RegData>(*value);
}

bool SimRegistry::hasKey(RegKey root, std::string_view path) const {
    return walk(root, path) != nullptr;
}

std::vector<std::string> SimRegistry::subKeyNames(RegKey root, std::string_view path) const {
    std::vector<std::string> names;
    if (std::shared_ptr<Node> node = walk(root, path)) {
        for (const auto& [name, child] : node->children) {
            names.push_back(child->name);
        }
    }
    return names;
}

bool SimRegistry::deleteKey(RegKey root, std::string_view path) {
    std::vector<std::string_view> parts = splitPath(path);
    if (parts.empty()) {
        throw std::logic_error("simulated registry: a root key cannot be deleted");
    }
    std::shared_ptr<Node> parent = rootNode(root);
    for (size_t i = 0; i + 1 < parts.size() && parent != nullptr; ++i) {
        auto it = parent->children.find(parts[i]);
        parent = it == parent->children.end() ? nullptr : it->second;
    }
    if (parent == nullptr) {
        return false;
    }
    auto it = parent->children.find(parts.back());
    if (it == parent->children.end()) {
        return false;
    }
    it->second->markDeleted();
    parent->children.erase(it);
    return true;
}

void SimRegistry::denyWrites(RegKey root, std::string_view path) {
    walkOrCreate(root, path)->denyWrites();
}

void SimRegistry::failNext(RegCall call, int32_t result, size_t callsBefore) {
    faults_.push_back(Fault{call, callsBefore, result, std::nullopt});
}

void SimRegistry::throwNext(RegCall call, RuntimeError error, size_t callsBefore) {
    faults_.push_back(Fault{call, callsBefore, std::nullopt, std::move(error)});
}

}  // namespace orv::platform::sim
