// The window's commands: the device buttons and the port settings (done by the device
// commands), the file menu and the homepage link.

#include "TfrmMain.h"

#include "FileAccess.h"
#include "Texts.h"

#include <cctype>

namespace {

const char* const HeaderFileExtension = ".hdr";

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

void TfrmMain::btnReadHeaderClick(TObject* /*Sender*/)
{
    const std::optional<TSettingsHeader> read = m_device.Read();
    if (!read) return;
    m_header = *read;
    SetReference(TChangeReference::DeviceOrigin(TValuesOrigin::TKind::Read, m_device.Port().Port()));
    RefreshView();
    m_kept = m_header; // the view's re-writes are no edits of the user's
    SayFieldsOutsideLimits(true);
}

void TfrmMain::btnWriteHeaderClick(TObject* /*Sender*/)
{
    if (m_device.Write(m_header))
        SetReference(TChangeReference::DeviceOrigin(TValuesOrigin::TKind::Written, m_device.Port().Port()));
}

void TfrmMain::btnWriteToEEPROMClick(TObject* /*Sender*/)
{
    m_device.Store();
    RefreshView();
}

void TfrmMain::btnScanComPortsClick(TObject* /*Sender*/) { m_device.Search(); }

void TfrmMain::btnComPortSettingsClick(TObject* /*Sender*/) { m_device.ChangePortSettings(); }

std::optional<std::string> TfrmMain::PromptHeaderFileName(TFilePromptKind in_kind, const std::string& in_title)
{
    return m_dialogs.PromptFileName(in_kind, in_title, m_texts.Text(TText::HeaderFileFilter), HeaderFileExtension, {},
                                    PathToUtf8(FilePromptFolder(m_configPlaces)));
}

void TfrmMain::menuLoadClick(TObject* /*Sender*/)
{
    const std::optional<std::string> fileName =
        PromptHeaderFileName(TFilePromptKind::Open, m_texts.Text(TText::PromptLoadTitle));
    if (!fileName) return;
    const TSettingsHeader file = LoadHeaderFile(*fileName);
    TakeHeader(file, file, TChangeReference::FileOrigin(TValuesOrigin::TKind::Loaded, *fileName));
    m_status.Show(TText::FileLoaded, {NativePath(*fileName)});
    SayFieldsOutsideLimits(true);
}

void TfrmMain::menuSaveAsClick(TObject* /*Sender*/)
{
    const std::optional<std::string> fileName =
        PromptHeaderFileName(TFilePromptKind::Save, m_texts.Text(TText::PromptSaveTitle));
    if (!fileName) return;
    m_header.SaveToFile(*fileName);
    SetReference(TChangeReference::FileOrigin(TValuesOrigin::TKind::Saved, *fileName));
    m_status.Show(TText::FileSaved, {NativePath(*fileName)});
}

void TfrmMain::lbLinkHomepageClick(TObject* /*Sender*/)
{
    // Whether the browser came up is not reported.
    if (IsWebAddress(SETTINGSTOOL_HOMEPAGE)) m_dialogs.OpenUrl(SETTINGSTOOL_HOMEPAGE);
}

void TfrmMain::menuCompareDeviceClick(TObject* /*Sender*/)
{
    // The port is closed again before the dialog waits for the user.
    const std::optional<TSettingsHeader> device = m_device.Read();
    if (device)
        ShowComparison(m_texts.Text(TText::CompareDeviceTitle), m_texts.Text(TText::CompareDeviceSide), *device,
                       TChangeReference::DeviceOrigin(TValuesOrigin::TKind::Read, m_device.Port().Port()));
}
