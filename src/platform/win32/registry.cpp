#include "platform/win32/registry.h"

#include <cstring>
#include <vector>

#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

namespace {

// The predefined keys are 32-bit values that Windows sign-extends into its 64-bit HKEY
// (HKEY_CURRENT_USER is 0xFFFFFFFF80000001 there); every other handle passes unchanged.
HKEY toHkey(RegKey key) {
    if (key.value >= 0x80000000u && key.value <= 0x800000FFu) {
        return reinterpret_cast<HKEY>(
            static_cast<std::intptr_t>(static_cast<int32_t>(static_cast<uint32_t>(key.value))));
    }
    return reinterpret_cast<HKEY>(key.value);
}

RegKey fromHkey(HKEY key) {
    return RegKey{reinterpret_cast<std::uintptr_t>(key)};
}

bool isTextType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// UTF-16 registry data as the UTF-8 bytes the program sees: unit for unit, NULs kept, so
// a stored terminator stays one terminator byte. An odd last byte cannot be text: dropped.
std::string textBytesOf(const std::vector<BYTE>& data) {
    std::wstring wide(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(wide.data(), data.data(), wide.size() * sizeof(wchar_t));
    return toUtf8(wide);
}

// Reads a whole value, growing the buffer while it changes under us.
LSTATUS readValue(HKEY key, const std::wstring& name, DWORD& type, std::vector<BYTE>& data) {
    DWORD size = 0;
    LSTATUS status = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        data.assign(size, 0);
        status = ::RegQueryValueExW(key, name.c_str(), nullptr, &type,
                                    data.empty() ? nullptr : data.data(), &size);
        if (status == ERROR_SUCCESS) {
            data.resize(size);
            return status;
        }
    }
    return status;
}

}  // namespace

int32_t Win32Registry::createKey(RegKey root, std::string_view subKey, uint32_t access,
                                 RegKey& result) {
    HKEY created = nullptr;
    DWORD disposition = 0;
    const LSTATUS status =
        ::RegCreateKeyExW(toHkey(root), toWide(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          access, nullptr, &created, &disposition);
    if (status == ERROR_SUCCESS) {
        result = fromHkey(created);
    }
    return status;
}

int32_t Win32Registry::openKey(RegKey root, std::string_view subKey, uint32_t access,
                               RegKey& result) {
    HKEY opened = nullptr;
    const LSTATUS status =
        ::RegOpenKeyExW(toHkey(root), toWide(subKey).c_str(), 0, access, &opened);
    result = status == ERROR_SUCCESS ? fromHkey(opened) : RegKey{};
    return status;
}

int32_t Win32Registry::queryValue(RegKey key, std::string_view name, uint32_t* type, uint8_t* data,
                                  uint32_t* size) {
    if (data != nullptr && size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    DWORD storedType = REG_NONE;
    std::vector<BYTE> stored;
    const LSTATUS status = readValue(toHkey(key), toWide(name), storedType, stored);
    if (status != ERROR_SUCCESS) {
        if (data == nullptr && size != nullptr) {
            *size = 0;  // as Windows: no buffer, no size
        }
        return status;
    }
    std::string text;
    const uint8_t* bytes = stored.data();
    size_t length = stored.size();
    if (isTextType(storedType)) {
        text = textBytesOf(stored);
        bytes = reinterpret_cast<const uint8_t*>(text.data());
        length = text.size();
    }
    if (type != nullptr) {
        *type = storedType;
    }
    if (data != nullptr && *size < length) {
        *size = static_cast<uint32_t>(length);
        return ERROR_MORE_DATA;  // the buffer stays untouched
    }
    if (data != nullptr) {
        std::memcpy(data, bytes, length);
        // Text stored without its terminator gets one when there is room, not counted.
        if (isTextType(storedType) && length < *size && (length == 0 || bytes[length - 1] != 0)) {
            data[length] = 0;
        }
    }
    if (size != nullptr) {
        *size = static_cast<uint32_t>(length);
    }
    return ERROR_SUCCESS;
}

int32_t Win32Registry::setValue(RegKey key, std::string_view name, uint32_t type,
                                std::span<const uint8_t> data) {
    std::vector<BYTE> bytes(data.begin(), data.end());
    size_t count = bytes.size();
    if (isTextType(type)) {
        const std::wstring wide =
            toWide(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        count = wide.size() * sizeof(wchar_t);
        bytes.assign(reinterpret_cast<const BYTE*>(wide.data()),
                     reinterpret_cast<const BYTE*>(wide.data() + wide.size()));
        // Windows also stores a terminator that follows the counted text in memory without
        // being counted. A guard that is no terminator keeps the value exactly as given.
        bytes.push_back(0xFF);
        bytes.push_back(0xFF);
    }
    return ::RegSetValueExW(toHkey(key), toWide(name).c_str(), 0, type,
                            bytes.empty() ? nullptr : bytes.data(), static_cast<DWORD>(count));
}

int32_t Win32Registry::enumKey(RegKey key, uint32_t index, std::string& name) {
    wchar_t buffer[MAX_PATH + 1] = {};  // key names have at most 255 characters
    const LSTATUS status = ::RegEnumKeyW(toHkey(key), index, buffer, MAX_PATH + 1);
    if (status == ERROR_SUCCESS) {
        name = toUtf8(buffer);
    }
    return status;
}

int32_t Win32Registry::closeKey(RegKey key) {
    return ::RegCloseKey(toHkey(key));
}

}  // namespace orv::platform::win32
