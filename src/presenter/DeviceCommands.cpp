#include "DeviceCommands.h"

#include "DevicePortDefaults.h"
#include "FileAccess.h"
#include "PortMessages.h"
#include "Texts.h"

#include <exception>

struct TDeviceCommandTexts {
    TText busy;
    TText success;
    TText notOpen;
    TText failure;
};

namespace {

// Also used by the comparison with the device, which reads as this command does.
const TDeviceCommandTexts ReadTexts = {TText::ReadBusy, TText::ReadDone, TText::ReadFailed, TText::ReadFailed};
const TDeviceCommandTexts WriteTexts = {TText::WriteBusy, TText::WriteDone, TText::WriteFailed, TText::WriteFailed};
const TDeviceCommandTexts StoreTexts = {TText::StoreBusy, TText::StoreDone, TText::StoreNotSent, TText::StoreFailed};

} // namespace

TDeviceCommands::TDeviceCommands(TDialogs& ref_dialogs, TStatusLine& ref_status, const TConfigPlaces& in_configPlaces)
    : m_dialogs(ref_dialogs),
      m_status(ref_status),
      m_configPlaces(in_configPlaces),
      m_port("theComPort"),
      m_history(m_configPlaces)
{
    SetDevicePortDefaults(m_port);
    m_port.Events = {evRxChar, evTxEmpty, evRxFlag, evRing, evBreak, evCTS, evDSR, evError, evRLSD, evRx80Full};
    m_port.TriggersOnRxChar = true;
    m_port.StoredProps = {spBasic};
    m_displayComPort = std::make_unique<TDisplayComPort>(&m_port);
}

TDeviceCommands::~TDeviceCommands()
{
    try {
        Disconnect();
    } catch (...) {
    }
}

void TDeviceCommands::LoadPortSettings()
{
    m_port.LoadSettings(stIniFile, PathToUtf8(PortSettingsFile(m_configPlaces)));
}

void TDeviceCommands::ChooseStartPort() { ::ChooseStartPort(m_port, PortSettingsFile(m_configPlaces)); }

void TDeviceCommands::ChangePortSettings()
{
    m_dialogs.ShowSetupDialog(m_port);
    // Stored whatever the user chose, so the file always holds the settings in force. A
    // failure names the file: it may lie in a folder the user never chose.
    const std::filesystem::path fileName = PortSettingsFile(m_configPlaces);
    try {
        CreateConfigFolderFor(fileName);
        m_port.StoreSettings(stIniFile, PathToUtf8(fileName));
    } catch (const std::exception&) {
        throw EComPort(std::string(ComPortText::StoreFailed) + " (" + AbsolutePathText(fileName) + ")");
    }
}

void TDeviceCommands::UseTimeouts(const TProtocolTimeouts& in_timeouts)
{
    m_displayComPort = std::make_unique<TDisplayComPort>(&m_port, in_timeouts);
}

void TDeviceCommands::UseExchangeRunner(TExchangeRunner* in_runner)
{
    m_exchangeRunner = in_runner ? in_runner : &m_directExchangeRunner;
}

void TDeviceCommands::Disconnect() { m_displayComPort->doDisConnect(); }

std::optional<TSettingsHeader> TDeviceCommands::Read()
{
    // The exchange fills a header of its own: nothing the window's thread may read meanwhile.
    TSettingsHeader read;
    const bool done = Run(ReadTexts, [&] { return m_displayComPort->ReadDisplayHeader(read); },
                          [&] { return m_history.Read(m_port.Port(), read); });
    return done ? std::optional<TSettingsHeader>(read) : std::nullopt;
}

bool TDeviceCommands::Write(const TSettingsHeader& in_header)
{
    return Run(WriteTexts, [&] { return m_displayComPort->WriteDisplayHeader(in_header); },
               [&] { return m_history.Written(m_port.Port(), in_header); });
}

void TDeviceCommands::Store()
{
    Run(StoreTexts, [this] { return m_displayComPort->WriteEEPROM(); }, [this] { return m_history.Stored(m_port.Port()); });
}

void TDeviceCommands::Search()
{
    ShowBusyStatus(TText::ScanBusy);
    std::string found;
    std::vector<TDisplayComPort::TScanAttempt> missed;
    try {
        RunExchange([&] { found = m_displayComPort->ScanPorts(&missed); });
    } catch (const EExchangeAbandoned&) {
        throw;
    } catch (...) {
        m_status.Show(TText::ScanNotFound); // the busy text does not stay behind the error's box
        throw;
    }
    if (!found.empty()) {
        m_status.Show(TText::ScanFound, {found});
        return;
    }
    m_status.Show(TText::ScanNotFound);
    const TPortMessage message = ScanNotFoundMessage(missed);
    m_dialogs.ShowErrorBox(BoxTitle, message.text, message.detail);
}

void TDeviceCommands::ShowBusyStatus(TText in_key)
{
    m_status.Show(in_key);
    // The command blocks the window from here on; the text is painted now so it is seen.
    SetBusy(true);
}

void TDeviceCommands::SetBusy(bool in_busy)
{
    if (ShowBusy) ShowBusy(in_busy);
}

bool TDeviceCommands::Run(const TDeviceCommandTexts& in_texts, const std::function<int32_t()>& in_operation,
                          const std::function<std::string()>& in_succeeded)
{
    const auto disconnectQuietly = [this] {
        try {
            m_displayComPort->doDisConnect();
        } catch (...) {
        }
    };
    const auto showFailure = [&](const TPortMessage& in_message) {
        m_dialogs.ShowErrorBox(BoxTitle, in_message.text, in_message.detail);
        m_status.Show(in_texts.failure);
    };
    const auto failed = [&](const TPortMessage& in_message) {
        // A port that failed mid-transfer (an adapter pulled out) is released now, so the
        // next command opens it afresh instead of reusing a dead handle.
        disconnectQuietly();
        showFailure(in_message);
    };
    ShowBusyStatus(in_texts.busy);
    bool connected = false;
    try {
        int32_t result = 0;
        RunExchange([&] {
            m_displayComPort->doConnect();
            connected = m_displayComPort->isConnected();
            if (connected) result = in_operation();
        });
        if (!connected) {
            m_status.Show(in_texts.notOpen);
            return false;
        }
        m_displayComPort->doDisConnect();
        if (result == 0) {
            // A history that cannot be kept never stops the command: its outcome says so once.
            const std::string historyNotKept = in_succeeded();
            m_status.Show([success = in_texts.success, historyNotKept] {
                return TWindowHistory::StatusText(Text(success), historyNotKept);
            });
        } else {
            showFailure(PortResultMessage(m_port.Port(), result));
        }
        return result == 0;
    } catch (const EExchangeAbandoned&) {
        disconnectQuietly(); // the window closes: no box, the port given back at once
        throw;
    } catch (const std::exception& error) {
        failed(PortErrorMessage(m_port.Port(), error, connected));
    } catch (...) {
        failed({Text(TText::ConnectionFailed), {}});
    }
    return false;
}

void TDeviceCommands::RunExchange(const std::function<void()>& in_work)
{
    try {
        m_exchangeRunner->Run(in_work);
    } catch (...) {
        SetBusy(false);
        throw;
    }
    SetBusy(false);
}
