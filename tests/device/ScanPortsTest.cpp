// The search over all ports, with a replaced port list of links named like COM ports.

#include "DeviceSimulator.h"
#include "TemporaryFolder.h"
#include "uDisplayComPort.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Records which ports were opened, in order.
class TScanningDevice : public TDisplayComPort {
public:
    using TDisplayComPort::TDisplayComPort;
    std::vector<std::string> opened;

protected:
    void doOnAfterOpen(TComPort* Sender) override { opened.push_back(Sender->Port()); }
};

enum TPortKind { Device, Silent, Answers20, HangsUp, Missing };

class ScanPorts : public ::testing::Test {
protected:
    ~ScanPorts() override { SetComPortLister(nullptr); }

    // Lists one link per name, each leading to a simulator that behaves as asked.
    void ListPorts(const std::vector<std::pair<std::string, TPortKind>>& in_ports)
    {
        std::vector<std::string> names;
        for (const auto& [name, kind] : in_ports) {
            const std::string path = Path(name);
            names.push_back(path);
            if (kind == Missing) continue;
            devsim::TOptions options;
            options.LinkPath = path;
            options.Words = {0x1234};
            options.Behaviour.Silent = kind == Silent;
            options.Behaviour.AnswerBytes = kind == Answers20 ? 20 : 32;
            options.Behaviour.HangUpAfter = kind == HangsUp ? 5 : -1;
            simulators[name] = std::make_unique<devsim::TDeviceSimulator>(options);
        }
        SetComPortLister([names] { return names; });
    }

    std::string Path(const std::string& in_name) const { return (folder.Path() / in_name).string(); }
    std::string Received(const std::string& in_name) const { return simulators.at(in_name)->Received(); }

    TTemporaryFolder folder;
    std::map<std::string, std::unique_ptr<devsim::TDeviceSimulator>> simulators;
    TComPort port{"theComPort"};
    // A silent port costs 42 ms instead of the protocol's five seconds.
    TScanningDevice device{&port, TProtocolTimeouts{1, 10}};
};

} // namespace

TEST_F(ScanPorts, NoPortsAtAllReturnsEmptyAtOnce)
{
    ListPorts({});
    port.SetPort("COM10");
    EXPECT_EQ(device.ScanPorts(), "");
    EXPECT_EQ(port.Port(), "COM10");
    EXPECT_TRUE(device.opened.empty());
    EXPECT_FALSE(port.Connected());
}

// Waits the device's time-out once, on COM1.
TEST_F(ScanPorts, TriesThePortsInSortedOrderAndStopsAtTheFirstDevice)
{
    ListPorts({{"COM3", Device}, {"COM1", Silent}, {"COM10", Device}});
    TSettingsHeader untouched;
    EXPECT_EQ(device.ScanPorts(), Path("COM10"));
    EXPECT_EQ(device.opened, (std::vector<std::string>{Path("COM1"), Path("COM10")}));
    EXPECT_EQ(port.Port(), Path("COM10"));
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(Received("COM1"), "I");
    EXPECT_EQ(Received("COM10"), "I");
    EXPECT_EQ(Received("COM3"), "");
}

// Waits the device's time-out on both ports.
TEST_F(ScanPorts, NoDeviceLeavesTheLastPortNamedAndClosed)
{
    ListPorts({{"COM2", Silent}, {"COM1", Answers20}});
    EXPECT_EQ(device.ScanPorts(), "");
    EXPECT_EQ(device.opened, (std::vector<std::string>{Path("COM1"), Path("COM2")}));
    EXPECT_EQ(port.Port(), Path("COM2"));
    EXPECT_FALSE(port.Connected());
}

// A port that cannot be opened or hangs up mid-answer is not the device: the search goes on,
// and says what it met on each port it passed.
TEST_F(ScanPorts, PortsThatFailArePassedOverWithTheirErrors)
{
    ListPorts({{"COM1", Missing}, {"COM2", HangsUp}, {"COM3", Silent}, {"COM4", Device}});
    std::vector<TDisplayComPort::TScanAttempt> missed;
    EXPECT_EQ(device.ScanPorts(&missed), Path("COM4"));
    EXPECT_EQ(port.Port(), Path("COM4"));
    EXPECT_FALSE(port.Connected());
    ASSERT_EQ(missed.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {Path("COM1"), "Unable to open com port (Error: 2)"},
        {Path("COM2"), "ReadFile function failed (Error: 5)"},
        {Path("COM3"), ""}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(missed[i].port, expected[i].first);
        EXPECT_EQ(missed[i].error, expected[i].second);
    }
    EXPECT_EQ(missed[0].errorNumber, 2);
    EXPECT_EQ(Received("COM4"), "I");
}
