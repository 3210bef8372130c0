// The window's commands: the device buttons, the file menu, the homepage link and the port
// settings.

#include "TfrmMain.h"

#include "ComPortPermissionHint.h"
#include "ExchangeRunner.h"
#include "FileAccess.h"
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

const char* const HeaderFileExtension = ".hdr";

// The connection box's detail text: the port and the error as raised, and for a port error
// with a number the system's text for it, so that "permission denied" and "no such device"
// can be told apart behind the box's fixed text, and a refused port's remedy.
std::string ConnectionErrorDetail(const std::exception& in_error, const std::string& in_port)
{
    std::string detail = "Port " + in_port + ": " + in_error.what();
    const auto* portError = dynamic_cast<const EComPort*>(&in_error);
    if (portError && portError->ErrorNumber() > 0) {
        detail += '\n' + SystemErrorText(portError->ErrorNumber());
        const std::string hint = PortPermissionHint(in_port, portError->ErrorNumber());
        if (!hint.empty()) detail += '\n' + hint;
    }
    return detail;
}

// Only web addresses go to the desktop: a configured address of another scheme (a file, a
// program) is not opened.
bool IsWebAddress(const std::string& in_address)
{
    const std::string::size_type colon = in_address.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = in_address.substr(0, colon);
    for (char& character : scheme) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return scheme == "http" || scheme == "https";
}

} // namespace

void TfrmMain::ShowBusyStatus(TText in_key)
{
    ShowStatus(in_key);
    // The command blocks the window from here on; the text is painted now so it is seen.
    m_view->ShowBusy(true);
}

void TfrmMain::RunDeviceCommand(const TDeviceCommandTexts& in_texts, const std::function<int32_t()>& in_operation,
                                bool in_refreshView, const std::function<std::string()>& in_succeeded)
{
    const auto disconnectQuietly = [this] {
        try {
            m_theDisplayComPort->doDisConnect();
        } catch (...) {
        }
    };
    const auto failed = [&](const std::string& in_detail) {
        // A port that failed mid-transfer (an adapter pulled out) is released now, so the
        // next command opens it afresh instead of reusing a dead handle.
        disconnectQuietly();
        m_dialogs.ShowMessage(Text(TText::ConnectionFailed), in_detail);
        ShowStatus(in_texts.failure);
    };
    ShowBusyStatus(in_texts.busy);
    try {
        bool connected = false;
        int32_t result = 0;
        RunExchange([&] {
            m_theDisplayComPort->doConnect();
            connected = m_theDisplayComPort->isConnected();
            if (connected) result = in_operation();
        });
        if (!connected) {
            ShowStatus(in_texts.notOpen);
            return;
        }
        // A history that cannot be kept never stops the command: its outcome says so once.
        const std::string historyNotKept = result == 0 ? in_succeeded() : std::string();
        if (in_refreshView) RefreshView();
        if (result == 0)
            ShowStatus([success = in_texts.success, historyNotKept] {
                return TWindowHistory::StatusText(Text(success), historyNotKept);
            });
        else
            ShowStatus(in_texts.failure);
        m_theDisplayComPort->doDisConnect();
    } catch (const EExchangeAbandoned&) {
        disconnectQuietly(); // the window closes: no box, the port given back at once
        throw;
    } catch (const std::exception& error) {
        failed(ConnectionErrorDetail(error, theComPort.Port()));
    } catch (...) {
        failed({});
    }
}

void TfrmMain::RunExchange(const std::function<void()>& in_work)
{
    try {
        m_exchangeRunner->Run(in_work);
    } catch (...) {
        m_view->ShowBusy(false);
        throw;
    }
    m_view->ShowBusy(false);
}

void TfrmMain::btnReadHeaderClick(TObject* /*Sender*/)
{
    // The exchange fills a header of its own; the window's changes on the window's thread, and
    // only after a read that succeeded. The history keeps the words as read, before the
    // rebuild re-stores any.
    TSettingsHeader read;
    RunDeviceCommand(
        ReadTexts, [this, &read] { return m_theDisplayComPort->ReadDisplayHeader(read); }, true, [this, &read] {
            m_header = read;
            SetReference(DeviceOrigin(TValuesOrigin::TKind::Read));
            return m_history.Read(theComPort.Port(), m_header);
        });
}

void TfrmMain::btnWriteHeaderClick(TObject* /*Sender*/)
{
    const TSettingsHeader sent = m_header;
    RunDeviceCommand(
        WriteTexts, [this, &sent] { return m_theDisplayComPort->WriteDisplayHeader(sent); }, false, [this, &sent] {
            SetReference(DeviceOrigin(TValuesOrigin::TKind::Written));
            return m_history.Written(theComPort.Port(), sent);
        });
}

void TfrmMain::btnWriteToEEPROMClick(TObject* /*Sender*/)
{
    RunDeviceCommand(StoreTexts, [this] { return m_theDisplayComPort->WriteEEPROM(); }, true,
                     [this] { return m_history.Stored(theComPort.Port()); });
}

void TfrmMain::btnScanComPortsClick(TObject* /*Sender*/)
{
    ShowBusyStatus(TText::ScanBusy);
    std::string found;
    RunExchange([&] { found = m_theDisplayComPort->ScanPorts(); });
    if (!found.empty()) {
        ShowStatus(TText::ScanFound, {found});
        return;
    }
    ShowStatus(TText::ScanNotFound);
    m_dialogs.ShowMessage(Text(TText::ScanNotFound));
}

void TfrmMain::btnComPortSettingsClick(TObject* /*Sender*/)
{
    m_dialogs.ShowSetupDialog(theComPort);
    // Stored whatever the user chose, so the file always holds the settings in force. A
    // failure names the file: it may lie in a folder the user never chose.
    const std::filesystem::path fileName = PortSettingsFile(m_configPlaces);
    try {
        CreateConfigFolderFor(fileName);
        theComPort.StoreSettings(stIniFile, PathToUtf8(fileName));
    } catch (const std::exception&) {
        throw EComPort(std::string(ComPortText::StoreFailed) + " (" + AbsolutePathText(fileName) + ")");
    }
}

std::optional<std::string> TfrmMain::PromptHeaderFileName(TFilePromptKind in_kind, const std::string& in_title)
{
    return m_dialogs.PromptFileName(in_kind, in_title, Text(TText::HeaderFileFilter), HeaderFileExtension);
}

void TfrmMain::menuLoadClick(TObject* /*Sender*/)
{
    const std::optional<std::string> fileName =
        PromptHeaderFileName(TFilePromptKind::Open, Text(TText::PromptLoadTitle));
    if (!fileName) return;
    m_header.LoadFromFile(*fileName);
    SetReference(FileOrigin(TValuesOrigin::TKind::Loaded, *fileName));
    RefreshView();
}

void TfrmMain::menuSaveAsClick(TObject* /*Sender*/)
{
    const std::optional<std::string> fileName =
        PromptHeaderFileName(TFilePromptKind::Save, Text(TText::PromptSaveTitle));
    if (!fileName) return;
    m_header.SaveToFile(*fileName);
    SetReference(FileOrigin(TValuesOrigin::TKind::Saved, *fileName));
}

void TfrmMain::lbLinkHomepageClick(TObject* /*Sender*/)
{
    // Whether the browser came up is not reported.
    if (IsWebAddress(SETTINGSTOOL_HOMEPAGE)) m_dialogs.OpenUrl(SETTINGSTOOL_HOMEPAGE);
}

void TfrmMain::menuCompareDeviceClick(TObject* /*Sender*/)
{
    TSettingsHeader deviceHeader;
    std::optional<TValuesOrigin> read;
    RunDeviceCommand(ReadTexts, [&] { return m_theDisplayComPort->ReadDisplayHeader(deviceHeader); }, false, [&] {
        read = DeviceOrigin(TValuesOrigin::TKind::Read);
        return m_history.Read(theComPort.Port(), deviceHeader);
    });
    // The port is closed again before the dialog waits for the user.
    if (read) ShowComparison(Text(TText::CompareDeviceTitle), Text(TText::CompareDeviceSide), deviceHeader, *read);
}
