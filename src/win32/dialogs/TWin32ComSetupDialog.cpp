#include "TWin32ComSetupDialog.h"

#include "ComPortSettingsTexts.h"
#include "Utf16.h"

#include <algorithm>

namespace {

void Fill(HWND in_list, const std::vector<std::string>& in_items, int in_chosen)
{
    for (const std::string& item : in_items)
        ::SendMessageW(in_list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf16FromUtf8(item).c_str()));
    ::SendMessageW(in_list, CB_SETCURSEL, static_cast<WPARAM>(in_chosen), 0);
}

int Chosen(HWND in_dialog, int in_id)
{
    return static_cast<int>(::SendDlgItemMessageW(in_dialog, in_id, CB_GETCURSEL, 0, 0));
}

} // namespace

TWin32ComSetupDialog::TWin32ComSetupDialog(TComPort& ref_comPort)
    : m_comPort(ref_comPort), m_choices(ComSetupChoicesOf(ref_comPort))
{
}

HWND TWin32ComSetupDialog::AddRow(int in_row, const wchar_t* in_label, int in_id)
{
    // Rows are 24 pixels apart inside the group box; the label sits level with its list's text.
    const int top = 8 + 20 + 24 * in_row;
    Child(L"STATIC", in_label, SS_LEFT | SS_NOPREFIX, {16, top + 3, 70, 16});
    // The height holds the opened list.
    return Child(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {88, top, 129, 200}, in_id);
}

void TWin32ComSetupDialog::CreateControls()
{
    Child(L"BUTTON", L" Settings ", BS_GROUPBOX, {8, 8, 217, 169});
    HWND port = AddRow(0, L"Port", IdPort);
    std::vector<std::string> portTexts;
    for (const TComSetupChoices::TPortEntry& entry : m_choices.Ports) portTexts.push_back(entry.Text);
    Fill(port, portTexts, m_choices.Port);
    // The list is narrow; opened, it is as wide as its longest entry.
    const HDC context = ::GetDC(port);
    const HGDIOBJ oldFont = ::SelectObject(context, reinterpret_cast<HFONT>(::SendMessageW(port, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::string& text : portTexts) {
        const std::wstring wide = Utf16FromUtf8(text);
        SIZE size{};
        ::GetTextExtentPoint32W(context, wide.c_str(), static_cast<int>(wide.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    ::SelectObject(context, oldFont);
    ::ReleaseDC(port, context);
    ::SendMessageW(port, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + Scaled(24)), 0);

    Fill(AddRow(1, L"Baud rate", IdBaudRate), ComPortSettingsTexts::BaudRates(), m_choices.BaudRate);
    Fill(AddRow(2, L"Data bits", IdDataBits), ComPortSettingsTexts::DataBits(), m_choices.DataBits);
    Fill(AddRow(3, L"Stop bits", IdStopBits), ComPortSettingsTexts::StopBits(), m_choices.StopBits);
    Fill(AddRow(4, L"Parity", IdParity), ComPortSettingsTexts::Parities(), m_choices.Parity);
    Fill(AddRow(5, L"Flow control", IdFlowControl), ComPortSettingsTexts::FlowControls(), m_choices.FlowControl);
    Child(L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {70, 184, 75, 25}, IDOK);
    Child(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {150, 184, 75, 25}, IDCANCEL);
}

bool TWin32ComSetupDialog::Confirm()
{
    m_choices.Port = Chosen(Handle(), IdPort);
    m_choices.BaudRate = Chosen(Handle(), IdBaudRate);
    m_choices.DataBits = Chosen(Handle(), IdDataBits);
    m_choices.StopBits = Chosen(Handle(), IdStopBits);
    m_choices.Parity = Chosen(Handle(), IdParity);
    m_choices.FlowControl = Chosen(Handle(), IdFlowControl);
    ApplyComSetupChoices(m_choices, m_comPort);
    return true;
}

void ShowComSetupDialog(HWND in_owner, TComPort& ref_comPort)
{
    TWin32ComSetupDialog dialog(ref_comPort);
    dialog.ShowModal(in_owner);
}
