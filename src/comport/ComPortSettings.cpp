// LoadSettings / StoreSettings: the basic settings as texts in one INI section. A store
// changes only the lines of the keys it writes (TIniFile edits lines), so the user's other
// lines, comments and line ends stay; a file it cannot read whole is not written at all.

#include "TComPort.h"

#include "ComPortSettingsTexts.h"

#include "FileAccess.h"
#include "IniFile.h"
#include "IntegerText.h"

#include <exception>
#include <optional>

namespace Texts = ComPortSettingsTexts;

namespace {

template <typename TEnum>
TEnum FromText(const std::vector<std::string>& in_texts, const std::string& in_text, TEnum in_fallback)
{
    return static_cast<TEnum>(Texts::IndexOf(in_texts, in_text, in_fallback));
}

} // namespace

void TComPort::StoreSettings(TStoreType in_storeType, const std::string& in_regIniPath)
{
    if (in_storeType != stIniFile) throw EComPort(ComPortText::StoreFailed);
    try {
        TIniFile ini(PathFromUtf8(in_regIniPath));
        const std::string& section = m_name;
        ini.WriteString(section, "Port", m_port);
        ini.WriteString(section, "BaudRate", Texts::BaudRates()[m_baudRate]);
        if (m_baudRate == brCustom) ini.WriteString(section, "CustomBaudRate", std::to_string(m_customBaudRate));
        ini.WriteString(section, "StopBits", Texts::StopBits()[m_stopBits]);
        ini.WriteString(section, "DataBits", Texts::DataBits()[m_dataBits]);
        ini.WriteString(section, "Parity", Texts::Parities()[Parity.Bits]);
        ini.WriteString(section, "FlowControl", Texts::FlowControls()[FlowControlSummary(FlowControl)]);
        ini.UpdateFile();
    } catch (const std::exception&) {
        throw EComPort(ComPortText::StoreFailed);
    }
}

void TComPort::LoadSettings(TStoreType in_storeType, const std::string& in_regIniPath)
{
    if (in_storeType != stIniFile) throw EComPort(ComPortText::LoadFailed);
    try {
        const TIniFile ini(PathFromUtf8(in_regIniPath));
        const std::string& section = m_name;
        // A rate that is no rate would open the port at some other one; refused before
        // anything changes. A line break never is a value: it stands for a missing key.
        const std::string customText = ini.ReadString(section, "CustomBaudRate", "\n");
        const std::optional<int32_t> customBaudRate = TryStrToInt(customText == "\n" ? "9600" : customText);
        if (!customBaudRate || *customBaudRate <= 0)
            throw EComPort(std::string(ComPortText::LoadFailed) + ": the line CustomBaudRate=" + customText + " in [" + section +
                           "] is no rate in bits per second (a whole number above 0)");
        // Each key's default is the property's current text, so a missing key changes nothing.
        SetPort(ini.ReadString(section, "Port", m_port));
        const std::string baudRate = ini.ReadString(section, "BaudRate", Texts::BaudRates()[m_baudRate]);
        m_baudRate = FromText(Texts::BaudRates(), baudRate, br9600);
        if (m_baudRate == brCustom) m_customBaudRate = *customBaudRate;
        const std::string stopBits = ini.ReadString(section, "StopBits", Texts::StopBits()[m_stopBits]);
        m_stopBits = FromText(Texts::StopBits(), stopBits, sbOneStopBit);
        const std::string dataBits = ini.ReadString(section, "DataBits", Texts::DataBits()[m_dataBits]);
        m_dataBits = FromText(Texts::DataBits(), dataBits, dbEight);
        const std::string parity = ini.ReadString(section, "Parity", Texts::Parities()[Parity.Bits]);
        Parity.Bits = FromText(Texts::Parities(), parity, prNone);
        const std::string flow =
            ini.ReadString(section, "FlowControl", Texts::FlowControls()[FlowControlSummary(FlowControl)]);
        ApplyFlowControlSummary(FromText(Texts::FlowControls(), flow, fcCustom), FlowControl);
        // An open port takes the new settings together, once all are read.
        ApplyLineSettings();
    } catch (const EComPort&) {
        throw; // reopening under the new name or applying the settings failed: the port's own error says why
    } catch (const std::system_error& error) {
        throw EComPort(ComPortText::LoadFailed, 0, error.code());
    } catch (const std::exception&) {
        throw EComPort(ComPortText::LoadFailed);
    }
}
