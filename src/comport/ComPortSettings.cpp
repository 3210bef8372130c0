// LoadSettings / StoreSettings: the basic settings as texts in one INI section.

#include "TComPort.h"

#include "IniFile.h"
#include "IntegerText.h"

#include <cstddef>
#include <exception>

namespace {

constexpr const char* BaudRateTexts[] = {"Custom", "110",   "300",   "600",   "1200",   "2400",   "4800",   "9600",
                                         "14400",  "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
constexpr const char* StopBitsTexts[] = {"1", "1.5", "2"};
constexpr const char* DataBitsTexts[] = {"5", "6", "7", "8"};
constexpr const char* ParityTexts[] = {"None", "Odd", "Even", "Mark", "Space"};
constexpr const char* FlowControlTexts[] = {"Hardware", "Software", "None", "Custom"};
enum TFlowControlSummary { fcHardware, fcSoftware, fcNone, fcCustom };

bool SameTextAscii(const std::string& in_left, const char* in_right)
{
    const std::string right(in_right);
    if (in_left.size() != right.size()) return false;
    for (std::size_t i = 0; i < right.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(in_left[i]) != lower(right[i])) return false;
    }
    return true;
}

// The index of in_text in the list, or in_fallback when it is not there.
template <std::size_t N>
int IndexOfText(const char* const (&in_texts)[N], const std::string& in_text, int in_fallback)
{
    for (std::size_t i = 0; i < N; ++i)
        if (SameTextAscii(in_text, in_texts[i])) return static_cast<int>(i);
    return in_fallback;
}

TFlowControlSummary FlowControlSummary(const TComFlowControl& in_flow)
{
    const bool noXonXoff = !in_flow.XonXoffIn && !in_flow.XonXoffOut;
    if (in_flow.ControlRTS == rtsHandshake && in_flow.OutCTSFlow && noXonXoff) return fcHardware;
    if (in_flow.ControlRTS == rtsDisable && !in_flow.OutCTSFlow && in_flow.XonXoffIn && in_flow.XonXoffOut)
        return fcSoftware;
    if (in_flow.ControlRTS == rtsDisable && !in_flow.OutCTSFlow && noXonXoff) return fcNone;
    return fcCustom;
}

// DTR control and DSR flow are not part of the summary; "Custom" changes nothing.
void ApplyFlowControlSummary(TFlowControlSummary in_summary, TComFlowControl& ref_flow)
{
    if (in_summary == fcCustom) return;
    const bool hardware = in_summary == fcHardware;
    const bool software = in_summary == fcSoftware;
    ref_flow.ControlRTS = hardware ? rtsHandshake : rtsDisable;
    ref_flow.OutCTSFlow = hardware;
    ref_flow.XonXoffIn = software;
    ref_flow.XonXoffOut = software;
}

} // namespace

void TComPort::StoreSettings(TStoreType in_storeType, const std::string& in_regIniPath)
{
    if (in_storeType != stIniFile) throw EComPort(ComPortText::StoreFailed);
    try {
        TIniFile ini(in_regIniPath);
        const std::string& section = m_name;
        ini.WriteString(section, "Port", m_port);
        ini.WriteString(section, "BaudRate", BaudRateTexts[m_baudRate]);
        if (m_baudRate == brCustom) ini.WriteString(section, "CustomBaudRate", std::to_string(m_customBaudRate));
        ini.WriteString(section, "StopBits", StopBitsTexts[m_stopBits]);
        ini.WriteString(section, "DataBits", DataBitsTexts[m_dataBits]);
        ini.WriteString(section, "Parity", ParityTexts[Parity.Bits]);
        ini.WriteString(section, "FlowControl", FlowControlTexts[FlowControlSummary(FlowControl)]);
        ini.UpdateFile();
    } catch (const std::exception&) {
        throw EComPort(ComPortText::StoreFailed);
    }
}

void TComPort::LoadSettings(TStoreType in_storeType, const std::string& in_regIniPath)
{
    if (in_storeType != stIniFile) throw EComPort(ComPortText::LoadFailed);
    try {
        const TIniFile ini(in_regIniPath);
        const std::string& section = m_name;
        // Each key's default is the property's current text, so a missing key changes nothing.
        SetPort(ini.ReadString(section, "Port", m_port));
        const std::string baudRate = ini.ReadString(section, "BaudRate", BaudRateTexts[m_baudRate]);
        m_baudRate = static_cast<TBaudRate>(IndexOfText(BaudRateTexts, baudRate, br9600));
        if (m_baudRate == brCustom)
            m_customBaudRate = TryStrToInt(ini.ReadString(section, "CustomBaudRate", "9600")).value_or(9600);
        const std::string stopBits = ini.ReadString(section, "StopBits", StopBitsTexts[m_stopBits]);
        m_stopBits = static_cast<TStopBits>(IndexOfText(StopBitsTexts, stopBits, sbOneStopBit));
        const std::string dataBits = ini.ReadString(section, "DataBits", DataBitsTexts[m_dataBits]);
        m_dataBits = static_cast<TDataBits>(IndexOfText(DataBitsTexts, dataBits, dbEight));
        const std::string parity = ini.ReadString(section, "Parity", ParityTexts[Parity.Bits]);
        Parity.Bits = static_cast<TParityBits>(IndexOfText(ParityTexts, parity, prNone));
        const std::string flow =
            ini.ReadString(section, "FlowControl", FlowControlTexts[FlowControlSummary(FlowControl)]);
        ApplyFlowControlSummary(static_cast<TFlowControlSummary>(IndexOfText(FlowControlTexts, flow, fcCustom)),
                                FlowControl);
        // An open port takes the new settings together, once all are read.
        ApplyLineSettings();
    } catch (const EComPort&) {
        throw; // reopening under the new name or applying the settings failed: the port's own error says why
    } catch (const std::exception&) {
        throw EComPort(ComPortText::LoadFailed);
    }
}
