#include "TWin32EarlierStatesDialog.h"

#include "Utf16.h"

#include "presenter/Texts.h"

#include <commctrl.h>

std::wstring TWin32EarlierStatesDialog::Title() const { return Utf16FromUtf8(Text(TText::EarlierStatesTitle)); }

void TWin32EarlierStatesDialog::CreateControls()
{
    Child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, {8, 8, 624, 18}, IdSummary);
    HWND entries = Child(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP,
                         {8, 30, 624, 288}, IdEntries, WS_EX_CLIENTEDGE);
    ::SendMessageW(entries, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const std::pair<TText, int> columns[] = {{TText::EarlierStatesColumnTime, 130},
                                             {TText::EarlierStatesColumnPort, 110},
                                             {TText::EarlierStatesColumnKind, 130},
                                             {TText::EarlierStatesColumnDifferences, 250}};
    for (int index = 0; index < 4; ++index) {
        const std::wstring title = Utf16FromUtf8(Text(columns[index].first));
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = Scaled(columns[index].second);
        column.pszText = const_cast<wchar_t*>(title.c_str());
        ::SendMessageW(entries, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    }
    Child(L"BUTTON", Utf16FromUtf8(Text(TText::EarlierStatesCompare)), BS_PUSHBUTTON | WS_TABSTOP, {346, 326, 90, 25},
          IdCompare);
    // "Übernehmen" is OK; Enter closes.
    Child(L"BUTTON", Utf16FromUtf8(Text(TText::CompareTake)), BS_PUSHBUTTON | WS_TABSTOP, {444, 326, 90, 25}, IDOK);
    Child(L"BUTTON", Utf16FromUtf8(Text(TText::CompareClose)), BS_DEFPUSHBUTTON | WS_TABSTOP, {542, 326, 90, 25},
          IDCANCEL);
    ::SendMessageW(Handle(), DM_SETDEFID, IDCANCEL, 0);
    m_states.SetView(this);
}

bool TWin32EarlierStatesDialog::Confirm()
{
    // Taking closes the list through Close once the window took the entry.
    m_states.TakeClick();
    return false;
}

bool TWin32EarlierStatesDialog::Command(WORD in_id, WORD in_code, HWND)
{
    if (in_id != IdCompare || in_code != BN_CLICKED) return false;
    m_states.CompareClick();
    return true;
}

bool TWin32EarlierStatesDialog::Notify(const NMHDR& in_header, LRESULT& out_result)
{
    if (in_header.idFrom != IdEntries || in_header.code != LVN_ITEMCHANGED) return false;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(in_header);
    out_result = 0;
    if (m_showing || !(change.uChanged & LVIF_STATE)) return true;
    const bool nowChosen = (change.uNewState & LVIS_SELECTED) != 0, wasChosen = (change.uOldState & LVIS_SELECTED) != 0;
    if (nowChosen && !wasChosen) m_states.Choose(change.iItem);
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
    m_showing = true;
    HWND entries = ::GetDlgItem(Handle(), IdEntries);
    ::SendMessageW(entries, LVM_DELETEALLITEMS, 0, 0);
    int index = 0;
    for (const TEarlierStateRow& row : in_rows) {
        const std::wstring texts[4] = {Utf16FromUtf8(row.Time), Utf16FromUtf8(row.Port), Utf16FromUtf8(row.Kind),
                                       Utf16FromUtf8(row.Differences)};
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = index++;
        item.pszText = const_cast<wchar_t*>(texts[0].c_str());
        const int at = static_cast<int>(::SendMessageW(entries, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        for (int column = 1; column < 4; ++column) {
            LVITEMW cell{};
            cell.iSubItem = column;
            cell.pszText = const_cast<wchar_t*>(texts[column].c_str());
            ::SendMessageW(entries, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&cell));
        }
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

void TWin32EarlierStatesDialog::Close() { ::EndDialog(Handle(), IDOK); }
