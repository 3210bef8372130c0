// The system's serial ports on POSIX systems other than Linux, which have no sysfs: the
// call-out device nodes ("cu.*" on macOS, "cua*" on the BSDs), which open without waiting
// for a carrier. Nothing more is known about them.

#include "ComPortBackend.h"

#include <filesystem>
#include <system_error>

std::vector<TComPortInfo> SystemComPorts()
{
    std::vector<TComPortInfo> ports;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/dev", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Lock and init nodes ("cuau0.lock", "cuau0.init") only hold settings.
        if (name.rfind("cu.", 0) != 0 && name.rfind("cua", 0) != 0) continue;
        if (name.find('.', 3) != std::string::npos) continue;
        TComPortInfo info;
        info.Port = it->path().string();
        ports.push_back(std::move(info));
    }
    return ports;
}
