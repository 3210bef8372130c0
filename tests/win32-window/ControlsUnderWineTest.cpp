// The native controls that the window is built of, driven in-process with messages as a user's
// input arrives, and read back. Runs under Wine with its null graphics driver (no X server).
//
// What Wine 8 does (measured here; the window's front end must not rely on any of it, the
// window layer raises the events the program specifies itself):
// - EDIT: WM_SETTEXT raises EN_CHANGE even for the text it already shows; each typed character
//   (WM_CHAR) raises EN_CHANGE once; a character the control's own handler drops raises nothing.
// - A focus move raises EN_KILLFOCUS of the old control before EN_SETFOCUS of the new one.
// - Buttons of the plain kinds (BS_RADIOBUTTON, BS_CHECKBOX): a click raises BN_CLICKED and
//   leaves the mark alone; CheckDlgButton / CheckRadioButton raise nothing; BM_CLICK raises
//   BN_CLICKED on a disabled button too.
// - UPDOWN without UDS_SETBUDDYINT and UDS_ARROWKEYS: a click on its arrow raises UDN_DELTAPOS
//   (its answer 1 keeps the position) and leaves the buddy's text alone; the arrow keys reach
//   the buddy itself. UDS_ALIGNRIGHT overlaps a bordered buddy by 2 pixels.
// - IsDialogMessage: Tab walks the WS_TABSTOP controls in creation order, a radio group being
//   one stop; Enter goes to the focused control only when its WM_GETDLGCODE claims it (else
//   IDOK to the parent); Alt+Enter arrives as WM_SYSKEYDOWN at the focused control.
// - A simple-mode status bar takes its text through SB_SIMPLEID and gives it back through
//   part 0 only.
// - Menus: WM_SYSCOMMAND SC_KEYMENU with a letter opens that menu in a modal loop, which
//   takes the item's mnemonic typed while it runs, not one queued before it.
// - MessageBoxW: a dialog of class #32770 whose text is the static 0xFFFF, its buttons in the
//   locale's language; a timer of the thread keeps running in its modal loop.
#include "Utf16.h"
#include "Win32.h"
#include "WindowClass.h"
#include "WineDriver.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace wine_driver;

enum TControlId : int {
    IdEdit = 101,
    IdUpDown,
    IdEdit2,
    IdRadio1,
    IdRadio2,
    IdRadio3,
    IdCheck,
    IdList,
    IdStatus,
    IdMenuLoad = 201,
    IdMenuSave,
};

// What the window saw, one line per notification, as "control:event".
std::vector<std::string> g_log;

void Log(const std::string& in_line) { g_log.push_back(in_line); }

std::string Name(int in_id)
{
    switch (in_id) {
    case IdEdit: return "edit";
    case IdEdit2: return "edit2";
    case IdRadio1: return "radio1";
    case IdRadio2: return "radio2";
    case IdRadio3: return "radio3";
    case IdCheck: return "check";
    case IdUpDown: return "updown";
    case IdList: return "list";
    case IdMenuLoad: return "menuLoad";
    case IdMenuSave: return "menuSave";
    case IDOK: return "IDOK";
    default: return std::to_string(in_id);
    }
}

std::string Modifiers()
{
    std::string text;
    if (::GetKeyState(VK_SHIFT) < 0) text += "Shift+";
    if (::GetKeyState(VK_CONTROL) < 0) text += "Ctrl+";
    return text;
}

// The value edit's own handling: digits and minus only; Enter is the control's (not the
// dialog's IDOK); the arrow keys step, as the window layer will do.
LRESULT CALLBACK EditProc(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l, UINT_PTR, DWORD_PTR)
{
    const std::string name = Name(::GetDlgCtrlID(in_window));
    switch (in_message) {
    case WM_GETDLGCODE:
        if (in_l && reinterpret_cast<const MSG*>(in_l)->message == WM_KEYDOWN &&
            reinterpret_cast<const MSG*>(in_l)->wParam == VK_RETURN)
            return DLGC_WANTALLKEYS | ::DefSubclassProc(in_window, in_message, in_w, in_l);
        break;
    case WM_CHAR:
        if (in_w == VK_RETURN) return 0; // no beep
        if (in_w >= 0x20 && !(in_w >= L'0' && in_w <= L'9') && in_w != L'-') {
            Log(name + ":refused");
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (in_w == VK_RETURN) Log(name + ":" + Modifiers() + "Enter");
        if (in_w == VK_UP || in_w == VK_DOWN) Log(name + (in_w == VK_UP ? ":up" : ":down"));
        break;
    case WM_SYSKEYDOWN:
        if (in_w == VK_RETURN) Log(name + ":Alt+Enter");
        break;
    }
    return ::DefSubclassProc(in_window, in_message, in_w, in_l);
}

LRESULT CALLBACK WindowProc(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    switch (in_message) {
    case WM_COMMAND: {
        const std::string name = Name(LOWORD(in_w));
        switch (HIWORD(in_w)) {
        case EN_CHANGE: Log(name + ":EN_CHANGE"); break;
        case EN_SETFOCUS: Log(name + ":EN_SETFOCUS"); break;
        case EN_KILLFOCUS: Log(name + ":EN_KILLFOCUS"); break;
        case BN_CLICKED: Log(name + (in_l ? ":BN_CLICKED" : ":command")); break;
        }
        return 0;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(in_l);
        if (header->code == UDN_DELTAPOS) {
            Log("updown:UDN_DELTAPOS " + std::to_string(reinterpret_cast<const NMUPDOWN*>(in_l)->iDelta));
            return 1; // the position is the layer's, never the control's
        }
        if (header->code == NM_CUSTOMDRAW && header->idFrom == IdList) {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(in_l);
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
            if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                Log("list:draw " + std::to_string(draw->nmcd.dwItemSpec));
                if (draw->nmcd.lItemlParam) {
                    draw->clrText = RGB(0xC0, 0, 0); // a change mark
                    return CDRF_NEWFONT;
                }
            }
            return CDRF_DODEFAULT;
        }
        return 0;
    }
    case WM_VSCROLL:
        if (in_l) Log("updown:WM_VSCROLL");
        return 0;
    case WM_SIZE:
        ::SendMessageW(::GetDlgItem(in_window, IdStatus), WM_SIZE, 0, 0);
        return 0;
    }
    return ::DefWindowProcW(in_window, in_message, in_w, in_l);
}

class Controls : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InitWindowControls();
        RegisterWindowClass(L"ControlsUnderWine", WindowProc);
    }

    HWND Child(const wchar_t* in_class, const wchar_t* in_text, DWORD in_style, int in_x, int in_y, int in_width,
               int in_height, int in_id)
    {
        return ::CreateWindowExW(0, in_class, in_text, WS_CHILD | WS_VISIBLE | in_style, in_x, in_y, in_width, in_height,
                                 m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(in_id)),
                                 ::GetModuleHandleW(nullptr), nullptr);
    }

    void SetUp() override
    {
        HMENU data = ::CreatePopupMenu();
        ::AppendMenuW(data, MF_STRING, IdMenuLoad, L"&Laden ...");
        ::AppendMenuW(data, MF_STRING, IdMenuSave, L"&Speichern als ...");
        m_menu = ::CreateMenu();
        ::AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(data), L"&Daten");
        m_window = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"ControlsUnderWine", L"Mivan K-Serie - Settingstool | v0.7.0",
                                     WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 754, 440, nullptr, m_menu,
                                     ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_window, nullptr);
        // Created in the tab order, as the window will be.
        m_edit = Child(L"EDIT", L"0", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 290, 6, 82, 26, IdEdit);
        m_upDown = Child(UPDOWN_CLASSW, L"", UDS_ALIGNRIGHT, 0, 0, 0, 0, IdUpDown);
        ::SendMessageW(m_upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_edit), 0);
        ::SendMessageW(m_upDown, UDM_SETRANGE32, 0, 65535);
        m_edit2 = Child(L"EDIT", L"0", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 290, 32, 82, 26, IdEdit2);
        m_radio[0] = Child(L"BUTTON", L"+ - 10 V", BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP, 16, 20, 80, 17, IdRadio1);
        m_radio[1] = Child(L"BUTTON", L"+ - 10 mA", BS_RADIOBUTTON, 16, 38, 80, 17, IdRadio2);
        m_radio[2] = Child(L"BUTTON", L" 4.. 20 mA", BS_RADIOBUTTON, 16, 56, 80, 17, IdRadio3);
        m_check = Child(L"BUTTON", L"  LVDT", BS_CHECKBOX | WS_GROUP | WS_TABSTOP, 16, 93, 81, 17, IdCheck);
        m_list = Child(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER, 503, 31, 251, 331,
                       IdList);
        for (HWND edit : {m_edit, m_edit2}) ::SetWindowSubclass(edit, EditProc, 0, 0);
        m_status = Child(STATUSCLASSNAMEW, L"", 0, 0, 0, 0, 0, IdStatus);
        ::SendMessageW(m_status, SB_SIMPLE, TRUE, 0);
        ::ShowWindow(m_window, SW_SHOWNORMAL);
        ::UpdateWindow(m_window);
        Pump(m_window);
        g_log.clear();
    }

    void TearDown() override
    {
        ::DestroyWindow(m_window);
        Pump(nullptr);
        ReleaseModifiers();
    }

    // Posts a key as the keyboard would, to the control with the focus, and delivers it.
    void Key(UINT in_message, WPARAM in_key, LPARAM in_flags = 0) { wine_driver::Key(m_window, in_message, in_key, in_flags); }
    void Type(const std::wstring& in_text) { wine_driver::Type(m_window, in_text); }

    HWND m_window = nullptr, m_edit = nullptr, m_upDown = nullptr, m_edit2 = nullptr, m_check = nullptr;
    HWND m_list = nullptr, m_status = nullptr;
    HWND m_radio[3] = {};
    HMENU m_menu = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(Controls, EditRaisesChangeForEveryTypedCharacterAndForTheSameTextSetAgain)
{
    ::SetFocus(m_edit);
    ::SendMessageW(m_edit, EM_SETSEL, 0, -1);
    g_log.clear();
    Type(L"0x5");
    EXPECT_EQ(Text(m_edit), L"05");
    EXPECT_EQ(g_log, (Lines{"edit:EN_CHANGE", "edit:refused", "edit:EN_CHANGE"}));

    g_log.clear();
    ::SetWindowTextW(m_edit, L"05");
    EXPECT_EQ(g_log, (Lines{"edit:EN_CHANGE"})) << "the same text set again";
    g_log.clear();
    ::SetWindowTextW(m_edit2, Utf16FromUtf8("Regelverst\xC3\xA4rker").c_str());
    EXPECT_EQ(Utf8FromUtf16(Text(m_edit2)), "Regelverst\xC3\xA4rker");
}

TEST_F(Controls, FocusMoveIsKillBeforeSetAndTabWalksTheCreationOrder)
{
    ::SetFocus(m_edit);
    g_log.clear();
    ::SetFocus(m_edit2);
    EXPECT_EQ(g_log, (Lines{"edit:EN_KILLFOCUS", "edit2:EN_SETFOCUS"}));

    ::SetFocus(m_edit);
    std::vector<HWND> walk;
    for (int i = 0; i < 4; ++i) {
        Key(WM_KEYDOWN, VK_TAB);
        Key(WM_KEYUP, VK_TAB, 0xC0000000);
        walk.push_back(::GetFocus());
    }
    // The radio group is one stop (its first item without a checked one); the list view,
    // created without WS_TABSTOP, none.
    EXPECT_EQ(walk, (std::vector<HWND>{m_edit2, m_radio[0], m_check, m_edit}));
}

TEST_F(Controls, EnterWithModifiersReachesTheEditThatClaimsItAndAltEnterComesAsSystemKey)
{
    ::SetFocus(m_edit);
    g_log.clear();
    Key(WM_KEYDOWN, VK_RETURN);
    HoldKey(VK_SHIFT, true);
    Key(WM_KEYDOWN, VK_RETURN);
    HoldKey(VK_SHIFT, false);
    HoldKey(VK_CONTROL, true);
    Key(WM_KEYDOWN, VK_RETURN);
    HoldKey(VK_CONTROL, false);
    Key(WM_SYSKEYDOWN, VK_RETURN, 1 << 29); // the Alt key's context bit
    EXPECT_EQ(g_log, (Lines{"edit:Enter", "edit:Shift+Enter", "edit:Ctrl+Enter", "edit:Alt+Enter"}));

    // An edit that does not claim Enter: the dialog manager makes it IDOK at the window.
    ::RemoveWindowSubclass(m_edit2, EditProc, 0);
    ::SetFocus(m_edit2);
    g_log.clear();
    Key(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(g_log, (Lines{"IDOK:command"}));
}

TEST_F(Controls, UpDownTellsItsParentAndLeavesTheNumberAndTheArrowKeysAlone)
{
    ::SetWindowTextW(m_edit, L"7");
    ::SetFocus(m_edit);
    g_log.clear();
    RECT arrows;
    ::GetClientRect(m_upDown, &arrows);
    Click(m_upDown, arrows.right / 2, arrows.bottom / 4); // the upper arrow
    Pump(m_window);
    EXPECT_EQ(Text(m_edit), L"7");
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.front(), "updown:UDN_DELTAPOS 1");

    g_log.clear();
    Key(WM_KEYDOWN, VK_UP);
    Key(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(g_log, (Lines{"edit:up", "edit:down"}));
    EXPECT_EQ(Text(m_edit), L"7");

    // Docked to the edit's right, which it narrows; it overlaps the edit's 2-pixel border, so
    // the pair ends 2 pixels short of the rectangle the edit was given.
    const RECT edit = Place(m_edit), upDown = Place(m_upDown);
    EXPECT_EQ(upDown.left, edit.right - 2);
    EXPECT_EQ(upDown.right, 290 + 82 - 2);
    EXPECT_EQ(upDown.top, 6);
}

TEST_F(Controls, PlainRadioAndCheckBoxReportClicksAndNeverToggleThemselves)
{
    Click(m_radio[1], 5, 8);
    Click(m_check, 5, 8);
    ::SendMessageW(m_radio[2], BM_CLICK, 0, 0);
    EXPECT_EQ(g_log, (Lines{"radio2:BN_CLICKED", "check:BN_CLICKED", "radio3:BN_CLICKED"}));
    for (HWND control : {m_radio[0], m_radio[1], m_radio[2], m_check})
        EXPECT_EQ(::SendMessageW(control, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    g_log.clear();
    ::CheckRadioButton(m_window, IdRadio1, IdRadio3, IdRadio2);
    ::CheckDlgButton(m_window, IdCheck, BST_CHECKED);
    EXPECT_EQ(g_log, Lines{}) << "a program-set mark raises nothing";
    EXPECT_EQ(::IsDlgButtonChecked(m_window, IdRadio2), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(m_window, IdCheck), BST_CHECKED);

    // Disabled, the check box still shows its mark, and BM_CLICK still reports a click: only
    // the system's input routing keeps real clicks from a disabled control, so a driver must
    // not click one and the layer checks the state itself.
    ::EnableWindow(m_check, FALSE);
    g_log.clear();
    ::SendMessageW(m_check, BM_CLICK, 0, 0);
    EXPECT_EQ(g_log, (Lines{"check:BN_CLICKED"}));
    EXPECT_EQ(::IsDlgButtonChecked(m_window, IdCheck), BST_CHECKED);
}

TEST_F(Controls, ReportListViewDrawsEachRowThroughTheParentAndReadsBack)
{
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 82;
    column.pszText = const_cast<wchar_t*>(L"Word");
    ::SendMessageW(m_list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = 163;
    column.pszText = const_cast<wchar_t*>(L"Wert: Hex (Dez)");
    ::SendMessageW(m_list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    for (int row = 0; row < 16; ++row) {
        const std::wstring word = L"Word " + std::to_wstring(row + 1);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(word.c_str());
        item.lParam = row == 6; // word 7 differs from the reference
        ::SendMessageW(m_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        const std::wstring value = L"0x0000 (0)";
        item.mask = LVIF_TEXT;
        item.iSubItem = 1;
        item.pszText = const_cast<wchar_t*>(value.c_str());
        ::SendMessageW(m_list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    }
    g_log.clear();
    ::InvalidateRect(m_list, nullptr, TRUE);
    ::UpdateWindow(m_list);
    ASSERT_FALSE(g_log.empty()) << "the list view painted nothing";
    EXPECT_EQ(g_log.front(), "list:draw 0");
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "list:draw 6"), g_log.end());

    wchar_t text[64];
    LVITEMW item{};
    item.iSubItem = 1;
    item.pszText = text;
    item.cchTextMax = 64;
    ::SendMessageW(m_list, LVM_GETITEMTEXTW, 15, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, L"0x0000 (0)");
    RECT first{}, second{};
    first.left = second.left = LVIR_BOUNDS;
    ::SendMessageW(m_list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    ::SendMessageW(m_list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    EXPECT_GT(first.top, 0) << "below the header";
    EXPECT_EQ(second.top, first.bottom);
}

TEST_F(Controls, SimpleStatusBarShowsOneTextAlongTheBottom)
{
    ::SendMessageW(m_status, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(L"Bereit."));
    // Set through SB_SIMPLEID, read back through part 0 (Wine answers nothing for SB_SIMPLEID).
    wchar_t text[64] = {};
    ::SendMessageW(m_status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Bereit.");
    RECT client;
    ::GetClientRect(m_window, &client);
    const RECT bar = Place(m_status);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.right, client.right);
    RecordProperty("status bar height", std::to_string(bar.bottom - bar.top));
}

TEST_F(Controls, MenuHoldsItsItemsAndItsCommandsReachTheWindow)
{
    wchar_t text[64];
    ::GetMenuStringW(m_menu, 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&Daten");
    ::GetMenuStringW(m_menu, IdMenuSave, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"&Speichern als ...");
    // Alt+D opens "&Daten" in the system's modal menu loop; "s", typed while that loop runs,
    // is the mnemonic of "&Speichern als ...", which arrives as WM_COMMAND with no control.
    // (A key queued before the loop starts does not reach it.) The timer's later ticks close
    // a menu that took no key, so that a fault cannot hang the test.
    ::SetFocus(m_edit);
    g_log.clear();
    static int ticks;
    ticks = 0;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        if (++ticks == 1) ::PostMessageW(::GetFocus(), WM_CHAR, L's', 1);
        if (ticks > 10) ::EndMenu();
    });
    ::SendMessageW(m_window, WM_SYSCOMMAND, SC_KEYMENU, L'd');
    ::KillTimer(nullptr, timer);
    Pump(m_window);
    EXPECT_EQ(g_log, (Lines{"menuSave:command"}));
}

// Closes the thread's message box from its modal loop, reading what it says first.
struct TBoxReading {
    std::wstring text, yes, no;
};
TBoxReading g_box;

BOOL CALLBACK AnswerBox(HWND in_window, LPARAM)
{
    wchar_t className[16] = {};
    ::GetClassNameW(in_window, className, 16);
    if (std::wstring(className) != L"#32770") return TRUE;
    g_box.text = Text(::GetDlgItem(in_window, 0xFFFF));
    g_box.yes = Text(::GetDlgItem(in_window, IDYES));
    g_box.no = Text(::GetDlgItem(in_window, IDNO));
    ::SendMessageW(::GetDlgItem(in_window, IDNO), BM_CLICK, 0, 0);
    return FALSE;
}

void CALLBACK OnBoxTimer(HWND, UINT, UINT_PTR in_timer, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBox, 0);
    if (!g_box.text.empty()) ::KillTimer(nullptr, in_timer);
}

TEST_F(Controls, ModalMessageBoxIsReadAndAnsweredFromATimerInTheSystemsLanguage)
{
    g_box = {};
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, OnBoxTimer);
    const std::wstring message = Utf16FromUtf8("Geänderte Werte im EEPROM speichern?");
    const int answer = ::MessageBoxW(m_window, message.c_str(), L"SettingsTool", MB_YESNO | MB_ICONQUESTION);
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(g_box.text, message);
    // The runner starts Wine in a German locale (scripts/wine-env.sh).
    EXPECT_EQ(g_box.yes, L"&Ja");
    EXPECT_EQ(g_box.no, L"&Nein");
}

} // namespace
