// "ComPort.ini" as the port loads it. A load either fails with the port's "Failed to load
// settings" or gives settings from the lists; DTR control and DSR flow never change, the
// four flow flags are one of the summaries or as they were. What is loaded, stored back into
// the same file and loaded by another port gives that port the same settings, so the file
// the user keeps says what the program uses.

#include "ComPortSettingsTexts.h"
#include "FuzzSupport.h"
#include "TComPort.h"

#include <fstream>
#include <iterator>
#include <tuple>

namespace {

// One port's basic settings and every flow flag, compared as a whole.
auto Settings(const TComPort& in_port)
{
    const TComFlowControl& flow = in_port.FlowControl;
    return std::make_tuple(in_port.Port(), static_cast<int>(in_port.BaudRate()),
                           in_port.BaudRate() == brCustom ? in_port.CustomBaudRate() : 0,
                           static_cast<int>(in_port.DataBits()), static_cast<int>(in_port.StopBits()),
                           static_cast<int>(in_port.Parity.Bits), flow.OutCTSFlow, flow.OutDSRFlow,
                           static_cast<int>(flow.ControlDTR), static_cast<int>(flow.ControlRTS), flow.XonXoffOut,
                           flow.XonXoffIn);
}

// The four flags the flow-control summary stands for.
auto FlowFlags(const TComPort& in_port)
{
    const TComFlowControl& flow = in_port.FlowControl;
    return std::make_tuple(static_cast<int>(flow.ControlRTS), flow.OutCTSFlow, flow.XonXoffOut, flow.XonXoffIn);
}

// Flow flags that no summary gives ("Custom"), so an unchanged set shows.
void StartCustom(TComPort& ref_port)
{
    ref_port.FlowControl.ControlRTS = rtsEnable;
    ref_port.FlowControl.OutCTSFlow = false;
    ref_port.FlowControl.XonXoffOut = true;
    ref_port.FlowControl.XonXoffIn = false;
    ref_port.FlowControl.ControlDTR = dtrEnable;
    ref_port.FlowControl.OutDSRFlow = true;
}

// The load's outcome: empty, or the error's message.
std::string Load(TComPort& ref_port, const std::string& in_path)
{
    try {
        ref_port.LoadSettings(stIniFile, in_path);
        return {};
    } catch (const EComPort& error) {
        return error.what();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    const std::string path = Scratch().Write("ComPort.ini", in_data, in_size);
    const std::string text(reinterpret_cast<const char*>(in_data), in_size);

    TComPort port("theComPort");
    port.SetPort("/dev/ttyStart");
    port.SetBaudRate(br38400);
    port.SetCustomBaudRate(4321);
    StartCustom(port);
    const auto start = Settings(port);
    const std::string outcome = Load(port, path);
    // A NUL byte would silently end the text: such a file is no settings file.
    if (text.find('\0') != std::string::npos) FUZZ_CHECK(!outcome.empty(), "a file holding a NUL byte loads");
    if (!outcome.empty()) {
        FUZZ_CHECK(outcome.rfind(ComPortText::LoadFailed, 0) == 0, "load error: " + outcome);
        return 0;
    }

    FUZZ_CHECK(port.BaudRate() >= brCustom && port.BaudRate() <= br256000, "baud rate out of range");
    FUZZ_CHECK(port.DataBits() >= dbFive && port.DataBits() <= dbEight, "data bits out of range");
    FUZZ_CHECK(port.StopBits() >= sbOneStopBit && port.StopBits() <= sbTwoStopBits, "stop bits out of range");
    FUZZ_CHECK(port.Parity.Bits >= prNone && port.Parity.Bits <= prSpace, "parity out of range");
    FUZZ_CHECK(port.FlowControl.ControlDTR == dtrEnable && port.FlowControl.OutDSRFlow,
               "DTR control or DSR flow changed");
    if (FlowControlSummary(port.FlowControl) == fcCustom) {
        TComPort unchanged;
        StartCustom(unchanged);
        FUZZ_CHECK(FlowFlags(port) == FlowFlags(unchanged), "flow flags changed into another custom set");
    }
    if (text.find('=') == std::string::npos)
        FUZZ_CHECK(Settings(port) == start, "a file without keys changed the settings");

    // A store either refuses, leaving the file as it was, or writes what loads back.
    try {
        port.StoreSettings(stIniFile, path);
    } catch (const EComPort& error) {
        FUZZ_CHECK(std::string(error.what()).rfind(ComPortText::StoreFailed, 0) == 0,
                   std::string("store error: ") + error.what());
        std::ifstream file(path, std::ios::binary);
        FUZZ_CHECK(std::string(std::istreambuf_iterator<char>(file), {}) == text, "a refused store changed the file");
        return 0;
    }
    TComPort other("theComPort");
    other.SetPort("/dev/ttyOther");
    other.SetBaudRate(br110);
    other.SetCustomBaudRate(1234);
    other.SetDataBits(dbFive);
    other.SetStopBits(sbTwoStopBits);
    other.Parity.Bits = prMark;
    StartCustom(other);
    const std::string again = Load(other, path);
    FUZZ_CHECK(again.empty(), "the stored file does not load: " + again);
    FUZZ_CHECK(Settings(other) == Settings(port), "the stored file loads other settings");
    return 0;
}
