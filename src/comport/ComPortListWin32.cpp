// The system's serial ports on Windows: the values under HARDWARE\DEVICEMAP\SERIALCOMM.

#include "ComPortBackend.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

// Owns one open registry key.
class TRegistryKey {
public:
    explicit TRegistryKey(HKEY in_key) : m_key(in_key) {}
    ~TRegistryKey() { ::RegCloseKey(m_key); }
    TRegistryKey(const TRegistryKey&) = delete;
    TRegistryKey& operator=(const TRegistryKey&) = delete;
    HKEY Get() const { return m_key; }

private:
    HKEY m_key;
};

} // namespace

std::vector<TComPortInfo> SystemComPorts()
{
    std::vector<TComPortInfo> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ports;
    const TRegistryKey owner(key);
    // Read value by value until the registry has no more or a read fails.
    for (DWORD index = 0;; ++index) {
        char valueName[256];
        DWORD valueNameSize = sizeof valueName;
        BYTE data[256];
        DWORD dataSize = sizeof data - 1;
        DWORD type = 0;
        if (::RegEnumValueA(owner.Get(), index, valueName, &valueNameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        if (type != REG_SZ) continue;
        // The stored text may or may not end with its null.
        std::string name(reinterpret_cast<const char*>(data), dataSize);
        while (!name.empty() && name.back() == '\0') name.pop_back();
        ports.push_back(TComPortInfo{name, {}, {}, {}, {}, {}, {}, {}});
    }
    return ports;
}
