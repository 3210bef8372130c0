// The system's serial ports on Windows: the values under HARDWARE\DEVICEMAP\SERIALCOMM, each
// with its friendly name from SetupAPI ("USB Serial Port (COM5)") where the device has one.
// SetupAPI is loaded when ports are listed, not by every start of the programs.

#include "ComPortBackend.h"
#include "SystemFunction.h"
#include "Utf16.h"

#include <map>

#include "Win32.h"
#include <setupapi.h>

namespace {

// The class of serial and parallel ports ("Ports (COM & LPT)").
const GUID PortsClass = {0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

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

template <class TFunction>
TFunction SetupApiFunction(const char* in_name)
{
    return SystemFunction<TFunction>(L"setupapi.dll", in_name);
}

// Owns one SetupAPI device list.
class TDeviceList {
public:
    explicit TDeviceList(HDEVINFO in_list) : m_list(in_list) {}
    ~TDeviceList()
    {
        static const auto destroy = SetupApiFunction<decltype(&::SetupDiDestroyDeviceInfoList)>("SetupDiDestroyDeviceInfoList");
        if (m_list != INVALID_HANDLE_VALUE) destroy(m_list);
    }
    TDeviceList(const TDeviceList&) = delete;
    TDeviceList& operator=(const TDeviceList&) = delete;
    HDEVINFO Get() const { return m_list; }

private:
    HDEVINFO m_list;
};

// Names travel as UTF-8; the system keeps them as UTF-16.
std::string Utf8(const wchar_t* in_text, std::size_t in_length)
{
    while (in_length > 0 && in_text[in_length - 1] == L'\0') --in_length;
    return Utf8FromUtf16(std::wstring_view(in_text, in_length));
}

// A string value of a registry key; empty when it is missing or no string.
std::string RegistryText(HKEY in_key, const wchar_t* in_valueName)
{
    wchar_t data[256];
    DWORD size = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    if (::RegQueryValueExW(in_key, in_valueName, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return Utf8(data, size / sizeof(wchar_t));
}

// Port name -> friendly name of every present port device that has both.
std::map<std::string, std::string> FriendlyNames()
{
    static const auto getClassDevices = SetupApiFunction<decltype(&::SetupDiGetClassDevsW)>("SetupDiGetClassDevsW");
    static const auto enumDevice = SetupApiFunction<decltype(&::SetupDiEnumDeviceInfo)>("SetupDiEnumDeviceInfo");
    static const auto openDeviceKey = SetupApiFunction<decltype(&::SetupDiOpenDevRegKey)>("SetupDiOpenDevRegKey");
    static const auto getDeviceProperty =
        SetupApiFunction<decltype(&::SetupDiGetDeviceRegistryPropertyW)>("SetupDiGetDeviceRegistryPropertyW");
    std::map<std::string, std::string> names;
    const TDeviceList devices(getClassDevices(&PortsClass, nullptr, nullptr, DIGCF_PRESENT));
    if (devices.Get() == INVALID_HANDLE_VALUE) return names;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; enumDevice(devices.Get(), index, &device); ++index) {
        const HKEY key = openDeviceKey(devices.Get(), &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE) continue;
        const TRegistryKey owner(key);
        const std::string port = RegistryText(owner.Get(), L"PortName");
        wchar_t friendly[256];
        DWORD type = 0;
        DWORD size = 0;
        if (port.empty() ||
            !getDeviceProperty(devices.Get(), &device, SPDRP_FRIENDLYNAME, &type, reinterpret_cast<BYTE*>(friendly),
                               sizeof friendly - sizeof(wchar_t), &size) ||
            type != REG_SZ)
            continue;
        names[port] = Utf8(friendly, size / sizeof(wchar_t));
    }
    return names;
}

} // namespace

std::vector<TComPortInfo> SystemComPorts()
{
    std::vector<TComPortInfo> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ports;
    const TRegistryKey owner(key);
    // Read value by value until the registry has no more or a read fails.
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        DWORD valueNameSize = sizeof valueName / sizeof(wchar_t);
        wchar_t data[256];
        DWORD dataSize = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        if (::RegEnumValueW(owner.Get(), index, valueName, &valueNameSize, nullptr, &type, reinterpret_cast<BYTE*>(data),
                            &dataSize) != ERROR_SUCCESS)
            break;
        if (type != REG_SZ) continue;
        // The stored text may or may not end with its null.
        std::string name = Utf8(data, dataSize / sizeof(wchar_t));
        if (!name.empty()) ports.push_back(TComPortInfo{name, {}, {}, {}, {}, {}, {}, {}});
    }
    if (ports.empty()) return ports;
    const std::map<std::string, std::string> friendlyNames = FriendlyNames();
    for (TComPortInfo& port : ports) {
        const auto found = friendlyNames.find(port.Port);
        if (found != friendlyNames.end()) port.Description = found->second;
    }
    return ports;
}
