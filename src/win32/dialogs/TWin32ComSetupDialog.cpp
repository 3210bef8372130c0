/*
 * Shows a modal dialog for setting up a COM port: a group box holding one label and drop-down list
 * per row of the choices built from the port and language, then OK and Cancel. Each list gets the
 * id IdPort plus its row, which is how Confirm finds it again. Confirm reads every list's
 * selection back into the choices and applies them to the port. The port's list is measured so
 * that, when opened, it shows its longest entry in full.
 */
#include "TWin32ComSetupDialog.h"

#include "ComPortSettingsTexts.h"
#include "Utf16.h"

#include <algorithm>

namespace {

// Entries are added in order, so an entry's index matches its place in in_items, and in_chosen is
// an index into that vector.
void Fill(HWND in_list, const std::vector<std::string>& in_items, int in_chosen)
{
    for (const std::string& item : in_items)
        ::SendMessageW(in_list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf16FromUtf8(item).c_str()));
    ::SendMessageW(in_list, CB_SETCURSEL, static_cast<WPARAM>(in_chosen), 0);
}

int Chosen(HWND in_dialog, int in_id)
{
    // CB_GETCURSEL gives CB_ERR (-1) when the list has no selection, and that -1 is returned as
    // is.
    return static_cast<int>(::SendDlgItemMessageW(in_dialog, in_id, CB_GETCURSEL, 0, 0));
}

} // namespace

TWin32ComSetupDialog::TWin32ComSetupDialog(TComPort& ref_comPort, TLanguage in_language)
    : m_comPort(ref_comPort), m_choices(ComSetupChoicesOf(ref_comPort, in_language)),
      m_texts(ComSetupTexts(in_language))
{
}

std::wstring TWin32ComSetupDialog::Title() const { return Utf16FromUtf8(m_texts.Title); }

namespace {

// A place in the group box as a place in the dialog.
TDesignRect InGroup(const TDesignRect& in_place)
{
    // Offsets by the group box's corner: a group at Left 10 and a place at Left 5 give Left 15 in
    // the dialog.
    return {ComSetupGroup.Left + in_place.Left, ComSetupGroup.Top + in_place.Top, in_place.Width, in_place.Height};
}

} // namespace

HWND TWin32ComSetupDialog::AddRow(int in_row)
{
    const TComSetupChoices::TList& choices = m_choices.Lists[static_cast<std::size_t>(in_row)];
    // The label is created right before its list, which it names.
    Child(L"STATIC", Utf16FromUtf8(choices.Label), SS_LEFT, InGroup(ComSetupLabelPlace(in_row)));
    // The height holds the opened list.
    TDesignRect list = InGroup(ComSetupListPlace(in_row));
    list.Height = 200;
    // Confirm reads this list back through IdPort + in_row, so the id must follow the row.
    HWND combo = Child(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, list, IdPort + in_row);
    Fill(combo, choices.Entries, choices.Chosen);
    return combo;
}

void TWin32ComSetupDialog::CreateControls()
{
    const TComSetupTexts& texts = m_texts;
    Child(L"BUTTON", Utf16FromUtf8(texts.Group), BS_GROUPBOX, ComSetupGroup);
    HWND port = AddRow(TComSetupChoices::RowPort);
    // The list is narrow; opened, it is as wide as its longest entry.
    const HDC context = ::GetDC(port);
    // The combo's own font is selected so the measured widths match the text it draws.
    const HGDIOBJ oldFont = ::SelectObject(context, reinterpret_cast<HFONT>(::SendMessageW(port, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::string& text : m_choices.Lists[TComSetupChoices::RowPort].Entries) {
        const std::wstring wide = Utf16FromUtf8(text);
        SIZE size{};
        ::GetTextExtentPoint32W(context, wide.c_str(), static_cast<int>(wide.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    ::SelectObject(context, oldFont);
    ::ReleaseDC(port, context);
    ::SendMessageW(port, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + Scaled(24)), 0);
    // Rows are created in order after the port row, so the Tab order follows the rows.
    for (int row = TComSetupChoices::RowBaudRate; row < TComSetupChoices::RowCount; ++row) AddRow(row);
    Child(L"BUTTON", Utf16FromUtf8(texts.OK), BS_DEFPUSHBUTTON | WS_TABSTOP, ComSetupOK, IDOK);
    Child(L"BUTTON", Utf16FromUtf8(texts.Cancel), BS_PUSHBUTTON | WS_TABSTOP, ComSetupCancel, IDCANCEL);
}

bool TWin32ComSetupDialog::Confirm()
{
    // The choices are overwritten only here, just before they are applied to the port.
    for (int row = 0; row < TComSetupChoices::RowCount; ++row)
        m_choices.Lists[static_cast<std::size_t>(row)].Chosen = Chosen(Handle(), IdPort + row);
    ApplyComSetupChoices(m_choices, m_comPort);
    return true;
}

void ShowComSetupDialog(HWND in_owner, TComPort& ref_comPort, TLanguage in_language)
{
    TWin32ComSetupDialog dialog(ref_comPort, in_language);
    dialog.ShowModal(in_owner);
}
