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
    ::SendMessageW(words, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_marks = MakeChangeMarkImages(std::max(6, static_cast<int>(std::abs(description.lfHeight)) - 2),
                                   ColourOf(ComparisonMarkedText));
    ::SendMessageW(words, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_marks));
    AddListColumns(words, m_model.Columns());
    for (const TComparisonRow& row : m_model.Rows())
        AddListRow(words, row.Texts.data(), TComparison::ColumnCount, row.Differs ? 0 : I_IMAGENONE, row.Differs);
    // "Übernehmen" is OK; "Schließen", the default, Cancel.
    HWND take = Child(L"BUTTON", Utf16FromUtf8(m_model.TakeText()), BS_PUSHBUTTON | WS_TABSTOP, {432, 366, 90, 25},
                      IDOK);
    ::EnableWindow(take, m_model.TakeEnabled());
    HWND close = Child(L"BUTTON", Utf16FromUtf8(m_model.CloseText()), BS_DEFPUSHBUTTON | WS_TABSTOP,
                       {532, 366, 90, 25}, IDCANCEL);
    ::SendMessageW(Handle(), DM_SETDEFID, IDCANCEL, 0);
    ::SetFocus(close);
}

bool TWin32ComparisonDialog::Notify(const NMHDR& in_header, LRESULT& out_result)
{
    if (in_header.idFrom != IdWords || in_header.code != NM_CUSTOMDRAW) return false;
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
