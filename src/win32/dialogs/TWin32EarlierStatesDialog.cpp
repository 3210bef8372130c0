/*
 * Serves as the view of a TEarlierStates layer object. The layer pushes the summary, the rows, the
 * chosen row and the button states in through the view methods. The dialog reports selections,
 * double-clicks and button clicks back to the layer. The view is attached only once every control
 * exists and is detached by the destructor. Take does not close the dialog itself; the layer
 * decides and calls Close.
 */
#include "TWin32EarlierStatesDialog.h"

#include "Utf16.h"

#include <commctrl.h>

std::wstring TWin32EarlierStatesDialog::Title() const { return Utf16FromUtf8(m_states.Title()); }

void TWin32EarlierStatesDialog::CreateControls()
{
    // Starts empty until ShowSummary fills it; the path ellipsis shortens a long path to fit the
    // line.
    Child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, {8, 8, 624, 18}, IdSummary);
    HWND entries = Child(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP,
                         {8, 30, 624, 288}, IdEntries, WS_EX_CLIENTEDGE);
    ::SendMessageW(entries, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    AddListColumns(entries, m_states.Columns());
    Child(L"BUTTON", Utf16FromUtf8(m_states.CompareText()), BS_PUSHBUTTON | WS_TABSTOP, {346, 326, 90, 25},
          IdCompare);
    // "Übernehmen" is OK; "Schließen", the default, Cancel.
    Child(L"BUTTON", Utf16FromUtf8(m_states.TakeText()), BS_PUSHBUTTON | WS_TABSTOP, {444, 326, 90, 25}, IDOK);
    Child(L"BUTTON", Utf16FromUtf8(m_states.CloseText()), BS_DEFPUSHBUTTON | WS_TABSTOP, {542, 326, 90, 25},
          IDCANCEL);
    ::SendMessageW(Handle(), DM_SETDEFID, IDCANCEL, 0);
    // Attached last, because the view methods look controls up by id and need all of them to
    // exist.
    m_states.SetView(this);
}

// Returning false leaves ending the dialog to the layer's call to Close.
bool TWin32EarlierStatesDialog::Confirm()
{
    // Taking closes the list through Close once the window took the entry.
    m_states.TakeClick();
    return false;
}

bool TWin32EarlierStatesDialog::Command(WORD in_id, WORD in_code, HWND)
{
    // Only a click on Compare is handled here; other commands return false.
    if (in_id != IdCompare || in_code != BN_CLICKED) return false;
    m_states.CompareClick();
    return true;
}

bool TWin32EarlierStatesDialog::Notify(const NMHDR& in_header, LRESULT& out_result)
{
    if (in_header.idFrom != IdEntries) return false;
    out_result = 0;
    if (in_header.code == NM_DBLCLK) {
        // A double-click on a row compares it; one beside the rows does nothing.
        const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(in_header);
        // iItem is -1 when the click hits no row.
        if (click.iItem >= 0) m_states.DoubleClick(click.iItem);
        return true;
    }
    if (in_header.code != LVN_ITEMCHANGED) return false;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(in_header);
    // Changes the dialog made itself, and changes that are not state changes, are not reported.
    if (m_showing || !(change.uChanged & LVIF_STATE)) return true;
    const bool nowChosen = (change.uNewState & LVIS_SELECTED) != 0, wasChosen = (change.uOldState & LVIS_SELECTED) != 0;
    if (nowChosen && !wasChosen) m_states.Choose(change.iItem);
    // Losing a selection reports -1 only when the list then has no selected row.
    if (!nowChosen && wasChosen &&
        ::SendDlgItemMessageW(Handle(), IdEntries, LVM_GETSELECTEDCOUNT, 0, 0) == 0)
        m_states.Choose(-1);
    return true;
}

void TWin32EarlierStatesDialog::ShowSummary(const std::string& in_text)
{
    ::SetDlgItemTextW(Handle(), IdSummary, Utf16FromUtf8(in_text).c_str());
}

void TWin32EarlierStatesDialog::ShowRows(const std::vector<TEarlierStateRow>& in_rows)
{
    // Rebuilding the list fires item-changed notifications, which m_showing keeps from reaching
    // the layer as choices.
    m_showing = true;
    HWND entries = ::GetDlgItem(Handle(), IdEntries);
    ::SendMessageW(entries, LVM_DELETEALLITEMS, 0, 0);
    for (const TEarlierStateRow& row : in_rows) {
        // The column order is time, port, kind, differences, matching ColumnCount.
        const std::string texts[TEarlierStates::ColumnCount] = {row.Time, row.Port, row.Kind, row.Differences};
        AddListRow(entries, texts, TEarlierStates::ColumnCount);
    }
    m_showing = false;
}

void TWin32EarlierStatesDialog::ShowChosen(int in_row)
{
    m_showing = true;
    HWND entries = ::GetDlgItem(Handle(), IdEntries);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = 0;
    ::SendMessageW(entries, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    if (in_row >= 0) {
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(entries, LVM_SETITEMSTATE, static_cast<WPARAM>(in_row), reinterpret_cast<LPARAM>(&state));
        ::SendMessageW(entries, LVM_ENSUREVISIBLE, static_cast<WPARAM>(in_row), FALSE);
    }
    m_showing = false;
}

void TWin32EarlierStatesDialog::EnableCommands(bool in_compare, bool in_take)
{
    ::EnableWindow(::GetDlgItem(Handle(), IdCompare), in_compare);
    ::EnableWindow(::GetDlgItem(Handle(), IDOK), in_take);
}

// No is the default button; only Yes returns true.
bool TWin32EarlierStatesDialog::Confirm(const std::string& in_question)
{
    return ::MessageBoxW(Handle(), Utf16FromUtf8(in_question).c_str(), Title().c_str(),
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// Ends the dialog with IDOK.
void TWin32EarlierStatesDialog::Close() { ::EndDialog(Handle(), IDOK); }
