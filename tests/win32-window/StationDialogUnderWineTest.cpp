// "Serienbetrieb" in the native dialog under Wine, against the device simulator on the COM
// port that scripts/test-wine.sh maps to it (SETTINGSTOOL_TEST_COM_PORT): the port ticked in
// its list, "Start" pressed, the tile turning to PASS while the dialog keeps taking messages,
// and Escape closing it.

#include "DeviceHistory.h"
#include "FileAccess.h"
#include "TComPort.h"
#include "TemporaryFolder.h"
#include "WineDriver.h"
#include "dialogs/TWin32StationDialog.h"
#include "presenter/Texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace wine_driver;

// The text of the first tile, read by a timer while the run goes on; once it says PASS or
// FAIL, or a box came instead, or the time is up, the dialog is closed.
std::string g_tileText;
std::string g_summary;
std::string g_box;
HWND g_dialog = nullptr;
ULONGLONG g_deadline = 0;

BOOL CALLBACK FindBox(HWND in_window, LPARAM out_found)
{
    wchar_t className[16] = {};
    ::GetClassNameW(in_window, className, 16);
    if (in_window == g_dialog || std::wstring(className) != L"#32770" || !::IsWindowVisible(in_window)) return TRUE;
    *reinterpret_cast<HWND*>(out_found) = in_window;
    return FALSE;
}

void CALLBACK WatchTile(HWND, UINT, UINT_PTR in_timer, DWORD)
{
    if (!::IsWindow(g_dialog)) return;
    HWND box = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (box) {
        g_box = Utf8Text(::GetDlgItem(box, 0xFFFF));
        PressButton(box, IDOK);
        return;
    }
    g_tileText = Utf8Text(::GetDlgItem(g_dialog, TWin32StationDialog::IdTileFirst));
    // The run ended: the tile shows the unit's result, and "Start" takes input again.
    const bool ended = (g_tileText.find("PASS") != std::string::npos || g_tileText.find("FAIL") != std::string::npos) &&
                       ::IsWindowEnabled(::GetDlgItem(g_dialog, TWin32StationDialog::IdStart));
    if (!ended && ::GetTickCount64() < g_deadline) return;
    g_summary = Utf8Text(::GetDlgItem(g_dialog, TWin32StationDialog::IdSummary));
    ::KillTimer(nullptr, in_timer);
    PressButton(g_dialog, IDCANCEL);
}

TEST(StationDialogUnderWine, RunsTheTickedComPortAndShowsPass)
{
    const char* port = std::getenv("SETTINGSTOOL_TEST_COM_PORT");
    if (!port || !*port) GTEST_SKIP() << "no COM port mapped to the simulator";
    InitWindowControls();
    TTemporaryFolder folder;
    const std::string comPort = port;
    SetComPortLister([comPort] { return std::vector<std::string>{comPort}; });
    TComPort linePort("theComPort");
    TDeviceHistory history(folder.Path() / "history");
    TStationWindow window{};
    window.WindowHeader.setInputMode(1);
    window.WindowHeader.setIMax(1500);
    window.WindowHeader.setGain(250);
    window.WindowHeader.setDitherAmp(200);
    window.WindowHeader.setDitherFreq(400);
    window.LinePort = &linePort;
    window.History = &history;
    window.Places = ConfigPlacesFor(folder.Path());
    TStationDialog model(window);
    model.SetReportFolder(PathToUtf8(folder.Path() / "reports"));

    std::string portShown, waiting;
    const bool answered = WithAnswers(
        {[&](HWND in_dialog) {
            g_dialog = in_dialog;
            HWND ports = ::GetDlgItem(in_dialog, TWin32StationDialog::IdPorts);
            wchar_t text[64] = {};
            LVITEMW item{};
            item.pszText = text;
            item.cchTextMax = 64;
            ::SendMessageW(ports, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
            portShown = Utf8FromUtf16(text);
            // The user ticks the port's box.
            LVITEMW state{};
            state.stateMask = LVIS_STATEIMAGEMASK;
            state.state = INDEXTOSTATEIMAGEMASK(2);
            ::SendMessageW(ports, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
            waiting = Utf8Text(::GetDlgItem(in_dialog, TWin32StationDialog::IdTileFirst));
            ::SendDlgItemMessageW(in_dialog, TWin32StationDialog::IdStart, BM_CLICK, 0, 0);
            g_deadline = ::GetTickCount64() + 60000;
            ::SetTimer(nullptr, 0, 30, WatchTile);
        }},
        [&] {
            TWin32StationDialog dialog(model);
            dialog.ShowModal(nullptr);
        });
    SetComPortLister(nullptr);
    EXPECT_TRUE(answered);
    EXPECT_EQ(portShown, comPort);
    EXPECT_EQ(waiting, comPort + "\n\nwartet");
    EXPECT_EQ(g_box, "");
    EXPECT_EQ(g_tileText, comPort + "\n" + comPort + "\nPASS");
    EXPECT_EQ(g_summary.rfind("1 von 1 Geräten bestanden. Bericht: ", 0), 0u) << g_summary;
    EXPECT_FALSE(model.Running());
}

} // namespace
