/*
 * Shows two settings headers side by side in a report list, one row per header word, and marks
 * each row whose word number appears in the differences computed once in the constructor.
 * CreateControls makes a bold copy of the dialog font and an image list of change marks, both kept
 * for the dialog's life. During the list's custom draw, Notify then paints marked rows with that
 * font and the two colours below. Take is OK and Close is Cancel, and Close is the default, so
 * Enter dismisses the dialog without taking.
 */
#include "TWin32CompareDialog.h"

#include "Utf16.h"
#include "controls/TWin32ValueList.h"

#include "presenter/HeaderComparison.h"
#include "presenter/HeaderWordTexts.h"
#include "presenter/Texts.h"

#include <algorithm>

namespace {

// Differing rows: bold, dark red on a light amber, as in the other front end.
constexpr COLORREF MarkedText = RGB(150, 0, 0);
constexpr COLORREF MarkedBackground = RGB(255, 221, 160);

} // namespace

// The differences are computed here, before any window exists, so CreateControls can read them for
// the summary, the marks and the Take button.
TWin32CompareDialog::TWin32CompareDialog(std::string in_title, std::string in_otherName,
                                         const TSettingsHeader& in_window, const TSettingsHeader& in_other,
                                         std::string in_otherSource)
    : m_title(std::move(in_title)),
      m_otherName(std::move(in_otherName)),
      m_otherSource(std::move(in_otherSource)),
      m_window(in_window),
      m_other(in_other),
      m_differing(CompareHeaders(in_window, in_other))
{
}

// Both handles stay null when CreateControls never ran, and each is released only when set.
TWin32CompareDialog::~TWin32CompareDialog()
{
    if (m_boldFont) ::DeleteObject(m_boldFont);
    if (m_marks) ::ImageList_Destroy(m_marks);
}

std::wstring TWin32CompareDialog::Title() const { return Utf16FromUtf8(m_title); }

void TWin32CompareDialog::CreateControls()
{
    // The summary counts the differing words; when the other side's source is given, it comes
    // first, followed by a colon.
    const std::string summary = ComparisonSummary(m_differing.size());
    // A long path wraps instead of widening the dialog.
    HWND summaryLabel = Child(L"STATIC", Utf16FromUtf8(m_otherSource.empty() ? summary : m_otherSource + ": " + summary),
                              SS_LEFT | SS_NOPREFIX, {8, 8, 614, 30}, IdSummary);
    // Reads the label's current font into a description, so a bold variant with the same face and
    // height can be made; the same height later sizes the marks.
    LOGFONTW description{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(summaryLabel, WM_GETFONT, 0, 0)), sizeof description,
                 &description);
    description.lfWeight = FW_BOLD;
    m_boldFont = ::CreateFontIndirectW(&description);
    ::SendMessageW(summaryLabel, WM_SETFONT, reinterpret_cast<WPARAM>(m_boldFont), FALSE);

    HWND words = Child(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP,
                       {8, 42, 614, 316}, IdWords, WS_EX_CLIENTEDGE);
    ::SendMessageW(words, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // Marks are two pixels smaller than the font height but never below 6; e.g. lfHeight -15 gives
    // 13, lfHeight -7 gives 6.
    m_marks = MakeChangeMarkImages(std::max(6, static_cast<int>(std::abs(description.lfHeight)) - 2), MarkedText);
    ::SendMessageW(words, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_marks));
    // Widths are design units, scaled per column below; the last column is titled with the other
    // side's name.
    const std::pair<std::string, int> columns[] = {{Text(TText::TableKeyTitle), 78},
                                                   {Text(TText::CompareColumnField), 140},
                                                   {Text(TText::CompareColumnWindow), 190},
                                                   {m_otherName, 186}};
    for (int index = 0; index < 4; ++index) {
        const std::wstring title = Utf16FromUtf8(columns[index].first);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = Scaled(columns[index].second);
        column.pszText = const_cast<wchar_t*>(title.c_str());
        ::SendMessageW(words, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    }
    // Header words are numbered from 1, so word n becomes row n-1; a row is marked when any
    // difference carries its number.
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index) {
        const bool differs = std::any_of(m_differing.begin(), m_differing.end(),
                                         [index](const TWordDifference& in_word) { return in_word.WordNumber == index; });
        const std::wstring texts[4] = {Utf16FromUtf8(HeaderWordKey(index)), Utf16FromUtf8(HeaderWordFieldLabel(index)),
                                       Utf16FromUtf8(HeaderWordWithField(m_window, index)),
                                       Utf16FromUtf8(HeaderWordWithField(m_other, index))};
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = index - 1;
        // Image 0 is the change mark; I_IMAGENONE leaves the row without one.
        item.iImage = differs ? 0 : I_IMAGENONE;
        // The differing flag is stored in the item data, so Notify reads it from lItemlParam
        // without searching the differences again.
        item.lParam = differs;
        item.pszText = const_cast<wchar_t*>(texts[0].c_str());
        // Subitems are set on the row index the list returns, not on the requested one.
        const int row = static_cast<int>(::SendMessageW(words, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        for (int column = 1; column < 4; ++column) {
            LVITEMW cell{};
            cell.iSubItem = column;
            cell.pszText = const_cast<wchar_t*>(texts[column].c_str());
            ::SendMessageW(words, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
        }
    }
    // Taking the other values needs a deliberate choice; Enter closes.
    HWND take = Child(L"BUTTON", Utf16FromUtf8(Text(TText::CompareTake)), BS_PUSHBUTTON | WS_TABSTOP,
                      {432, 366, 90, 25}, IDOK);
    ::EnableWindow(take, !m_differing.empty());
    // DM_SETDEFID makes Close the default button, and the focus starts there.
    HWND close = Child(L"BUTTON", Utf16FromUtf8(Text(TText::CompareClose)), BS_DEFPUSHBUTTON | WS_TABSTOP,
                       {532, 366, 90, 25}, IDCANCEL);
    ::SendMessageW(Handle(), DM_SETDEFID, IDCANCEL, 0);
    ::SetFocus(close);
}

// Handles only custom draw from the word list; any other notification returns false to the base.
bool TWin32CompareDialog::Notify(const NMHDR& in_header, LRESULT& out_result)
{
    if (in_header.idFrom != IdWords || in_header.code != NM_CUSTOMDRAW) return false;
    auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&in_header));
    out_result = CDRF_DODEFAULT;
    // Asking for item notifications at the prepaint stage makes the list send an ITEMPREPAINT for
    // each row.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) out_result = CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && draw.nmcd.lItemlParam) {
        ::SelectObject(draw.nmcd.hdc, m_boldFont);
        draw.clrText = MarkedText;
        draw.clrTextBk = MarkedBackground;
        // CDRF_NEWFONT tells the list that a new font was selected, so it draws with the bold one;
        // unmarked rows keep CDRF_DODEFAULT.
        out_result = CDRF_NEWFONT;
    }
    // Returns true for every custom draw from the list, so the base stores out_result as the
    // message result.
    return true;
}
