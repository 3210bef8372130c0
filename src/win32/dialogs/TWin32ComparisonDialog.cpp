#include "TWin32ComparisonDialog.h"

#include "Utf16.h"
#include "controls/TWin32ValueList.h"

#include <algorithm>

namespace {

COLORREF ColourOf(const TRgb& in_colour) { return RGB(in_colour.Red, in_colour.Green, in_colour.Blue); }

} // namespace

TWin32ComparisonDialog::~TWin32ComparisonDialog()
{
    if (m_boldFont) ::DeleteObject(m_boldFont);
    if (m_marks) ::ImageList_Destroy(m_marks);
}

std::wstring TWin32ComparisonDialog::Title() const { return Utf16FromUtf8(m_model.Title()); }

void TWin32ComparisonDialog::CreateControls()
{
    // A long path wraps instead of widening the dialog.
    HWND summaryLabel = Child(L"STATIC", Utf16FromUtf8(m_model.Summary()), SS_LEFT | SS_NOPREFIX, {8, 8, 614, 30},
                              IdSummary);
    LOGFONTW description{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(summaryLabel, WM_GETFONT, 0, 0)), sizeof description,
                 &description);
    description.lfWeight = FW_BOLD;
    m_boldFont = ::CreateFontIndirectW(&description);
    ::SendMessageW(summaryLabel, WM_SETFONT, reinterpret_cast<WPARAM>(m_boldFont), FALSE);

    HWND words = Child(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP,
                       {8, 42, 614, 316}, IdWords, WS_EX_CLIENTEDGE);
    ::SendMessageW(words, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
    m_marks = MakeChangeMarkImages(std::max(6, static_cast<int>(std::abs(description.lfHeight)) - 2),
                                   ColourOf(ComparisonMarkedText));
    ::SendMessageW(words, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_marks));
    AddListColumns(words, m_model.Columns());
    m_showing = true;
    for (const TComparisonRow& row : m_model.Rows())
        AddListRow(words, row.Texts.data(), TComparison::ColumnCount, row.Differs ? 0 : I_IMAGENONE, row.Differs);
    m_showing = false;
    // "Übernehmen" is OK; "Schließen", the default, Cancel.
    Child(L"BUTTON", Utf16FromUtf8(m_model.TakeText()), BS_PUSHBUTTON | WS_TABSTOP, {432, 366, 90, 25}, IDOK);
    ShowTicks();
    HWND close = Child(L"BUTTON", Utf16FromUtf8(m_model.CloseText()), BS_DEFPUSHBUTTON | WS_TABSTOP,
                       {532, 366, 90, 25}, IDCANCEL);
    ::SendMessageW(Handle(), DM_SETDEFID, IDCANCEL, 0);
    ::SetFocus(close);
}

void TWin32ComparisonDialog::ShowTicks()
{
    m_showing = true;
    HWND words = ::GetDlgItem(Handle(), IdWords);
    int index = 0;
    for (const TComparisonRow& row : m_model.Rows()) {
        LVITEMW state{};
        state.stateMask = LVIS_STATEIMAGEMASK;
        // State image 0: no box; 1: unticked; 2: ticked.
        state.state = INDEXTOSTATEIMAGEMASK(row.Differs ? (row.Ticked ? 2 : 1) : 0);
        ::SendMessageW(words, LVM_SETITEMSTATE, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&state));
    }
    m_showing = false;
    ::EnableWindow(::GetDlgItem(Handle(), IDOK), m_model.TakeEnabled());
}

bool TWin32ComparisonDialog::Notify(const NMHDR& in_header, LRESULT& out_result)
{
    if (in_header.idFrom != IdWords) return false;
    if (in_header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(in_header);
        out_result = 0;
        if (m_showing || !(change.uChanged & LVIF_STATE) ||
            !((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK))
            return true;
        m_model.Tick(change.iItem, (change.uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2));
        // A box the model refused goes back to what the model holds.
        ShowTicks();
        return true;
    }
    if (in_header.code != NM_CUSTOMDRAW) return false;
    auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&in_header));
    out_result = CDRF_DODEFAULT;
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) out_result = CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && draw.nmcd.lItemlParam) {
        ::SelectObject(draw.nmcd.hdc, m_boldFont);
        draw.clrText = ColourOf(ComparisonMarkedText);
        draw.clrTextBk = ColourOf(ComparisonMarkedBackground);
        out_result = CDRF_NEWFONT;
    }
    return true;
}

bool TWin32ComparisonDialog::Confirm()
{
    // The model closes the dialog through Close when taking is offered.
    m_model.TakeClick(*this);
    return false;
}

void TWin32ComparisonDialog::Close(bool in_taken) { ::EndDialog(Handle(), in_taken ? IDOK : IDCANCEL); }
