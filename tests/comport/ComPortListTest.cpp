/*
 * Checks the port list two ways: through a lister installed with SetComPortLister, whose names
 * EnumComPorts must return sorted, and through the system's own list, whose names must look like
 * ports on this platform.
 */
#include "TComPort.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Uninstalls the fake lister when the test ends, even after a failed assertion, so no later test
// sees the fake names.
struct TListerGuard {
    ~TListerGuard() { SetComPortLister(nullptr); }
};

} // namespace

TEST(ComPortList, IsSortedWithoutRegardToCaseAndDigitsCompareAsCharacters)
{
    TListerGuard guard;
    SetComPortLister([] { return std::vector<std::string>{"COM3", "com2", "COM10", "COM1"}; });
    // The names are compared without regard to case, character by character, so "COM1" < "COM10" <
    // "com2" < "COM3": after "COM1", the '0' of "COM10" comes before the '2' of "com2".
    EXPECT_EQ(EnumComPorts(), (std::vector<std::string>{"COM1", "COM10", "com2", "COM3"}));
    SetComPortLister([] { return std::vector<std::string>{}; });
    EXPECT_TRUE(EnumComPorts().empty());
}

TEST(ComPortList, TheSystemsListNamesDevicesThatExist)
{
    for (const std::string& name : EnumComPorts()) {
#ifdef _WIN32
        EXPECT_EQ(name.rfind("COM", 0), 0u) << name;
#else
        EXPECT_EQ(name.rfind("/dev/", 0), 0u) << name;
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
#endif
    }
}
