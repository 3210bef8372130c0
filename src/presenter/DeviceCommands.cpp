#include "DeviceCommands.h"

#include "DevicePortDefaults.h"
#include "EarlierStates.h"
#include "FileAccess.h"
#include "HeaderDifferences.h"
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

// A command's exchange whose device operation gave a non-zero result.
struct EExchangeFailed {
    int32_t result;
};

// Also used by the comparison with the device, which reads as this command does.
const TDeviceCommandTexts ReadTexts = {TText::ReadBusy, TText::ReadDone, TText::ReadFailed, TText::ReadFailed};
const TDeviceCommandTexts WriteTexts = {TText::WriteBusy, TText::WriteDone, TText::WriteFailed, TText::WriteFailed};
const TDeviceCommandTexts StoreTexts = {TText::StoreBusy, TText::StoreDone, TText::StoreNotSent, TText::StoreFailed};

} // namespace

TDeviceCommands::TDeviceCommands(TDialogs& ref_dialogs, TStatusLine& ref_status, const TTexts& in_texts,
                                 const TConfigPlaces& in_configPlaces)
    : m_dialogs(ref_dialogs),
      m_status(ref_status),
      m_texts(in_texts),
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
    // Stored whatever the user chose, so the file always holds the settings in force.
    StorePortSettings();
}

void TDeviceCommands::StorePortSettings()
{
    // A failure names the file: it may lie in a folder the user never chose.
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
    return Command(WriteTexts, [&](std::string& ref_failureNote) {
        // What the device holds goes into the history before anything is sent: the write
        // replaces it, and the history is where it can be taken back from.
        TSettingsHeader held;
        if (!Exchange(WriteTexts, [&] { return m_displayComPort->ReadDisplayHeader(held); })) return false;
        const std::string heldNotKept = m_history.KeepBeforeWrite(m_port.Port(), held);
        if (!heldNotKept.empty() && !m_dialogs.AskYesNo(m_texts.FormatText(TText::WriteWithoutHistoryQuestion, {heldNotKept}))) {
            m_displayComPort->doDisConnect();
            m_status.Show(TText::WriteNothingSent);
            return false;
        }
        // The device gives no answer to "S": only reading the words back tells whether it took them.
        ref_failureNote = m_texts.Text(TText::WriteNotChecked);
        TSettingsHeader readBack;
        if (!Exchange(WriteTexts, [&] {
                const int32_t sent = m_displayComPort->WriteDisplayHeader(in_header);
                return sent != 0 ? sent : m_displayComPort->ReadDisplayHeader(readBack);
            }))
            return false;
        m_displayComPort->doDisConnect();
        if (!CompareHeaders(in_header, readBack).empty()) {
            // The device's words now are its newest state; the window keeps its own.
            const std::string readBackNotKept = m_history.Read(m_port.Port(), readBack);
            const std::string port = m_port.Port();
            const TLanguage language = m_texts.Language();
            m_dialogs.ShowErrorBox(BoxTitle, FormatText(TText::WriteNotTaken,
                                                        {port, DifferencesText(readBack, in_header, language),
                                                         DifferencesText(in_header, readBack, language)},
                                                        language));
            m_status.Show([this, readBackNotKept] {
                return TWindowHistory::StatusText(m_texts.Text(TText::WriteFailed), readBackNotKept, m_texts.Language());
            });
            return false;
        }
        ShowSuccess(WriteTexts, m_history.Written(m_port.Port(), in_header));
        return true;
    });
}

void TDeviceCommands::Store()
{
    Run(StoreTexts, [this] { return m_displayComPort->WriteEEPROM(); }, [this] { return m_history.Stored(m_port.Port()); });
}

void TDeviceCommands::Search()
{
    m_status.Show(TText::ScanBusy);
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
        // Kept for the next start as if chosen in the port settings: the user searched to
        // work with this port.
        StorePortSettings();
        return;
    }
    m_status.Show(TText::ScanNotFound);
    const TPortMessage message = ScanNotFoundMessage(missed, m_texts.Language());
    m_dialogs.ShowErrorBox(BoxTitle, message.text, message.detail);
}

void TDeviceCommands::SetBusy(bool in_busy)
{
    if (ShowBusy) ShowBusy(in_busy);
}

bool TDeviceCommands::Run(const TDeviceCommandTexts& in_texts, const std::function<int32_t()>& in_operation,
                          const std::function<std::string()>& in_succeeded)
{
    return Command(in_texts, [&](std::string&) {
        if (!Exchange(in_texts, in_operation)) return false;
        m_displayComPort->doDisConnect();
        ShowSuccess(in_texts, in_succeeded());
        return true;
    });
}

bool TDeviceCommands::Command(const TDeviceCommandTexts& in_texts, const std::function<bool(std::string&)>& in_steps)
{
    std::string failureNote;
    const auto failed = [&](TPortMessage in_message) {
        // A port that failed mid-transfer (an adapter pulled out) is released now, so the
        // next command opens it afresh instead of reusing a dead handle.
        DisconnectQuietly();
        if (!failureNote.empty()) in_message.text += '\n' + failureNote;
        m_dialogs.ShowErrorBox(BoxTitle, in_message.text, in_message.detail);
        m_status.Show(in_texts.failure);
    };
    m_status.Show(in_texts.busy);
    m_connected = false;
    try {
        return in_steps(failureNote);
    } catch (const EExchangeFailed& failure) {
        failed(PortResultMessage(m_port.Port(), failure.result, m_texts.Language()));
    } catch (const EExchangeAbandoned&) {
        DisconnectQuietly(); // the window closes: no box, the port given back at once
        throw;
    } catch (const std::exception& error) {
        failed(PortErrorMessage(m_port.Port(), error, m_connected, m_texts.Language()));
    } catch (...) {
        failed({m_texts.Text(TText::ConnectionFailed), {}});
    }
    return false;
}

bool TDeviceCommands::Exchange(const TDeviceCommandTexts& in_texts, const std::function<int32_t()>& in_operation)
{
    int32_t result = 0;
    RunExchange([&] {
        m_displayComPort->doConnect();
        m_connected = m_displayComPort->isConnected();
        if (m_connected) result = in_operation();
    });
    if (!m_connected) {
        m_status.Show(in_texts.notOpen);
        return false;
    }
    if (result != 0) throw EExchangeFailed{result};
    return true;
}

void TDeviceCommands::ShowSuccess(const TDeviceCommandTexts& in_texts, const std::string& in_historyNotKept)
{
    // A history that cannot be kept never stops the command: its outcome says so once.
    m_status.Show([this, success = in_texts.success, in_historyNotKept] {
        return TWindowHistory::StatusText(m_texts.Text(success), in_historyNotKept, m_texts.Language());
    });
}

void TDeviceCommands::DisconnectQuietly()
{
    try {
        m_displayComPort->doDisConnect();
    } catch (...) {
    }
}

void TDeviceCommands::RunExchange(const std::function<void()>& in_work)
{
    // The command blocks the window from here on; the status text is painted now so it is seen.
    SetBusy(true);
    try {
        m_exchangeRunner->Run(in_work);
    } catch (const EExchangeAbandoned&) {
        m_abandoned = true;
        SetBusy(false);
        throw;
    } catch (...) {
        SetBusy(false);
        throw;
    }
    SetBusy(false);
}
