// The window's commands: the device buttons, the file menu, the homepage link and the port
// settings. They are bound to their controls and run behind the error guard.

#include "main.h"

#include "ComPortPermissionHint.h"
#include "ConfigFiles.h"
#include "FileAccess.h"
#include "QtTexts.h"
#include "presenter/ExchangeRunner.h"
#include "controls/TStatusBar.h"

#include <QUrl>

#include <exception>

// What one device command shows in the status line.
struct TDeviceCommandTexts {
    TText busy;
    TText success;
    TText notOpen;
    TText failure;
};

// Also used by the comparison with the device, which reads as this command does.
extern const TDeviceCommandTexts ReadTexts = {TText::ReadBusy, TText::ReadDone, TText::ReadFailed, TText::ReadFailed};
const TDeviceCommandTexts WriteTexts = {TText::WriteBusy, TText::WriteDone, TText::WriteFailed, TText::WriteFailed};
const TDeviceCommandTexts StoreTexts = {TText::StoreBusy, TText::StoreDone, TText::StoreNotSent, TText::StoreFailed};

namespace {

const char* const HeaderFileExtension = ".hdr";

// The connection box's detail text: the port and the error as raised, and for a port error
// with a number the system's text for it, so that "permission denied" and "no such device"
// can be told apart behind the box's fixed text, and a refused port's remedy.
QString ConnectionErrorDetail(const std::exception& in_error, const std::string& in_port)
{
    QString detail = QStringLiteral("Port ") + QString::fromStdString(in_port) + QStringLiteral(": ")
        + QString::fromUtf8(in_error.what());
    const auto* portError = dynamic_cast<const EComPort*>(&in_error);
    if (portError && portError->ErrorNumber() > 0) {
        detail += QLatin1Char('\n') + QString::fromStdString(SystemErrorText(portError->ErrorNumber()));
        const std::string hint = PortPermissionHint(in_port, portError->ErrorNumber());
        if (!hint.empty()) detail += QLatin1Char('\n') + QString::fromStdString(hint);
    }
    return detail;
}

} // namespace

void TfrmMain::ShowBusyStatus(const QString& in_text)
{
    SetStatusMessage(in_text);
    ShowBusy(true);
}

void TfrmMain::RunDeviceCommand(const TDeviceCommandTexts& in_texts, const std::function<int32_t()>& in_operation,
                                bool in_refreshView, const std::function<void()>& in_succeeded)
{
    const auto disconnectQuietly = [this] {
        try {
            m_theDisplayComPort->doDisConnect();
        } catch (...) {
        }
    };
    const auto failed = [&](const QString& in_detail) {
        // A port that failed mid-transfer (an adapter pulled out) is released now, so the
        // next command opens it afresh instead of reusing a dead handle.
        disconnectQuietly();
        m_dialogs.ShowMessage(Text(TText::ConnectionFailed), in_detail.toStdString());
        SetStatusMessage(QtText(in_texts.failure));
    };
    ShowBusyStatus(QtText(in_texts.busy));
    try {
        bool connected = false;
        int32_t result = 0;
        m_exchangeRunner->Run([&] {
            m_theDisplayComPort->doConnect();
            connected = m_theDisplayComPort->isConnected();
            if (connected) result = in_operation();
        });
        if (!connected) {
            SetStatusMessage(QtText(in_texts.notOpen));
            return;
        }
        if (result == 0 && in_succeeded) in_succeeded();
        if (in_refreshView) RefreshView();
        SetStatusMessage(QtText(result == 0 ? in_texts.success : in_texts.failure));
        m_theDisplayComPort->doDisConnect();
    } catch (const EExchangeAbandoned&) {
        disconnectQuietly(); // the window closes: no box, the port given back at once
        throw;
    } catch (const std::exception& error) {
        failed(ConnectionErrorDetail(error, theComPort.Port()));
    } catch (...) {
        failed(QString());
    }
}

void TfrmMain::btnReadHeaderClick(QObject* /*Sender*/)
{
    // The window's thread reads nothing of the header while the read fills it.
    RunDeviceCommand(
        ReadTexts, [this] { return m_theDisplayComPort->ReadDisplayHeader(*theSettingsHeader); }, true,
        [this] { SetReference(DeviceOrigin(TValuesOrigin::TKind::Read)); });
}

void TfrmMain::btnWriteHeaderClick(QObject* /*Sender*/)
{
    RunDeviceCommand(
        WriteTexts, [this] { return m_theDisplayComPort->WriteDisplayHeader(*theSettingsHeader); }, false,
        [this] { SetReference(DeviceOrigin(TValuesOrigin::TKind::Written)); });
}

void TfrmMain::btnWriteToEEPROMClick(QObject* /*Sender*/)
{
    RunDeviceCommand(StoreTexts, [this] { return m_theDisplayComPort->WriteEEPROM(); }, true);
}

void TfrmMain::btnScanComPortsClick(QObject* /*Sender*/)
{
    ShowBusyStatus(QtText(TText::ScanBusy));
    std::string found;
    m_exchangeRunner->Run([&] { found = m_theDisplayComPort->ScanPorts(); });
    if (!found.empty()) {
        SetStatusMessage(QtFormat(TText::ScanFound, {found}));
        return;
    }
    SetStatusMessage(QtText(TText::ScanNotFound));
    m_dialogs.ShowMessage(Text(TText::ScanNotFound));
}

void TfrmMain::btnComPortSettingsClick(QObject* /*Sender*/)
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

void TfrmMain::menuLoadClick(QObject* /*Sender*/)
{
    const std::optional<std::string> fileName =
        PromptHeaderFileName(TFilePromptKind::Open, Text(TText::PromptLoadTitle));
    if (!fileName) return;
    theSettingsHeader->LoadFromFile(*fileName);
    SetReference(FileOrigin(TValuesOrigin::TKind::Loaded, QString::fromStdString(*fileName)));
    RefreshView();
}

void TfrmMain::menuSaveAsClick(QObject* /*Sender*/)
{
    const std::optional<std::string> fileName =
        PromptHeaderFileName(TFilePromptKind::Save, Text(TText::PromptSaveTitle));
    if (!fileName) return;
    theSettingsHeader->SaveToFile(*fileName);
    SetReference(FileOrigin(TValuesOrigin::TKind::Saved, QString::fromStdString(*fileName)));
}

void TfrmMain::lbLinkHomepageClick(QObject* /*Sender*/)
{
    // Only web addresses go to the desktop: a configured address of another scheme (a file,
    // a program) is not opened. Whether the browser came up is not reported.
    const QUrl address(QStringLiteral(SETTINGSTOOL_HOMEPAGE));
    if (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"))
        m_dialogs.OpenUrl(address.toString().toStdString());
}
