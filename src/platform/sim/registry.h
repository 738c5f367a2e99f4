// Simulated registry: the HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE trees in memory,
// answering every call with the status code Windows gives.
//
// Handles are ids into a table of open keys, counted so that a test can show that every
// key was closed; a closed id is never given out again, so a double close or a use after
// close gives status::kInvalidHandle. Sub keys enumerate sorted without regard to case
// (names compared upper-cased, as the registry's own index orders them). Test controls
// reach keys by root and path without handles: values of any type, key deletion, keys
// that refuse writes, and calls made to fail with a chosen status or run-time error.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/registry.h"

namespace orv::platform::sim {

// The registry calls, to make one of them fail.
enum class RegCall { CreateKey, OpenKey, QueryValue, SetValue, EnumKey, CloseKey };

// A stored value: its type and its bytes exactly as written.
struct RegData {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    friend bool operator==(const RegData&, const RegData&) = default;
};

// One successful or failed open or create call, as the program made it.
struct RegOpening {
    RegCall call = RegCall::OpenKey;
    std::string path;  // "HKEY_CURRENT_USER\Software\..." as asked for
    uint32_t access = 0;
    int32_t status = 0;
};

class SimRegistry final : public Registry {
  public:
    SimRegistry();
    ~SimRegistry() override;
    SimRegistry(const SimRegistry&) = delete;
    SimRegistry& operator=(const SimRegistry&) = delete;

    int32_t createKey(RegKey root, std::string_view subKey, uint32_t access,
                      RegKey& result) override;
    int32_t openKey(RegKey root, std::string_view subKey, uint32_t access, RegKey& result) override;
    int32_t queryValue(RegKey key, std::string_view name, uint32_t* type, uint8_t* data,
                       uint32_t* size) override;
    int32_t setValue(RegKey key, std::string_view name, uint32_t type,
                     std::span<const uint8_t> data) override;
    int32_t enumKey(RegKey key, uint32_t index, std::string& name) override;
    int32_t closeKey(RegKey key) override;

    // --- Test controls (root is kHkeyCurrentUser or kHkeyLocalMachine) ---

    // Stores a value of any type, creating the key and its parents when missing.
    void putValue(RegKey root, std::string_view path, std::string_view name, uint32_t type,
                  std::vector<uint8_t> bytes);
    // A REG_SZ value stored with its terminating NUL.
    void putString(RegKey root, std::string_view path, std::string_view name,
                   std::string_view text);
    void putDword(RegKey root, std::string_view path, std::string_view name, uint32_t number);
    // Creates the key and its parents when missing.
    void putKey(RegKey root, std::string_view path);
    // The stored value, or no value when the key or the value is missing.
    std::optional<RegData> readValue(RegKey root, std::string_view path,
                                     std::string_view name) const;
    bool hasKey(RegKey root, std::string_view path) const;
    // The names of the key's sub keys in enumeration order; empty for a missing key.
    std::vector<std::string> subKeyNames(RegKey root, std::string_view path) const;
    // Deletes a key with everything below it; open handles to it then give
    // status::kKeyDeleted. False when the key did not exist.
    bool deleteKey(RegKey root, std::string_view path);
    // Makes the key and everything below it, present or created later, refuse writes
    // (creating keys, opening for writing, setting values) with status::kAccessDenied.
    void denyWrites(RegKey root, std::string_view path);
    // A call of that kind, after `callsBefore` more of its kind have gone through,
    // returns the status and does nothing else (an open or create leaves its result 0).
    // Faults queue up: several for one kind of call apply in turn.
    void failNext(RegCall call, int32_t status, size_t callsBefore = 0);
    // The same, but the call throws the error, as an unexpected run-time failure does.
    void throwNext(RegCall call, RuntimeError error, size_t callsBefore = 0);

    // How many handles are open now, and how many were ever opened.
    size_t openHandleCount() const { return handles_.size(); }
    // The handles open now, oldest first.
    std::vector<RegKey> openHandles() const;
    size_t handlesOpened() const { return handlesOpened_; }
    // Every open and create call, in order.
    const std::vector<RegOpening>& openings() const { return openings_; }

    struct Node;

  private:
    struct Handle {
        std::shared_ptr<Node> node;
        uint32_t access = 0;
    };
    struct Fault {
        RegCall call;
        size_t callsBefore = 0;
        std::optional<int32_t> status;
        std::optional<RuntimeError> error;
    };

    // The status of the next fault for the call (throws a scripted error), if any.
    std::optional<int32_t> takeFault(RegCall call);
    // The handle's entry; null for a handle that is neither predefined nor open.
    const Handle* find(RegKey key) const;
    // For a call on an open key that needs the access right: the next fault of the call,
    // or the status of a handle that is not open, whose key was deleted or that lacks the
    // right; kSuccess with the handle's entry otherwise.
    int32_t usableHandle(RegCall call, RegKey key, uint32_t right, const Handle*& handle);
    std::shared_ptr<Node> rootNode(RegKey root) const;
    std::shared_ptr<Node> walk(RegKey root, std::string_view path) const;
    std::shared_ptr<Node> walkOrCreate(RegKey root, std::string_view path);
    RegKey addHandle(std::shared_ptr<Node> node, uint32_t access);
    int32_t open(RegCall call, RegKey root, std::string_view subKey, uint32_t access,
                 RegKey& result);
    int32_t record(RegCall call, const Handle* root, std::string_view subKey, uint32_t access,
                   int32_t status);

    std::shared_ptr<Node> currentUser_;
    std::shared_ptr<Node> localMachine_;
    std::array<Handle, 2> predefined_;  // HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE
    std::map<std::uintptr_t, Handle> handles_;
    std::uintptr_t nextHandle_;
    size_t handlesOpened_ = 0;
    std::deque<Fault> faults_;
    std::vector<RegOpening> openings_;
};

}  // namespace orv::platform::sim
