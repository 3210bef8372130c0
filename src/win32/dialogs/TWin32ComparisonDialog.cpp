/*
 * Presents a TComparison model in a report list with tick boxes and serves as the model's view:
 * rows, texts, colours and whether Take is enabled all come from the model. CreateControls fills
 * the list, then ShowTicks copies the model's ticks into state images. A tick by the user goes to
 * the model through Notify and is redrawn from the model. m_showing keeps the dialog's own updates
 * from being read as user ticks. High contrast is asked through an injectable query when the
 * dialog opens and after each system colour change, and the marks are rebuilt each time.
 */
#include "TWin32ComparisonDialog.h"

#include "Utf16.h"
#include "controls/TWin32ValueList.h"

#include <algorithm>

namespace {

// TRgb channels go straight into a GDI colour.
COLORREF ColourOf(const TRgb& in_colour) { return RGB(in_colour.Red, in_colour.Green, in_colour.Blue); }

} // namespace

// Returns false when the query itself fails, not only when high contrast is off.
bool TWin32ComparisonDialog::SystemHighContrast()
{
    HIGHCONTRASTW scheme{};
    scheme.cbSize = sizeof scheme;
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof scheme, &scheme, 0) &&
           (scheme.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

TWin32ComparisonDialog::~TWin32ComparisonDialog()
{
    // The marks' images went with the list, which destroys the image lists it holds.
    if (m_boldFont) ::DeleteObject(m_boldFont);
}

std::wstring TWin32ComparisonDialog::Title() const { return Utf16FromUtf8(m_model.Title()); }

void TWin32ComparisonDialog::CreateControls()
{
    // A long path wraps instead of widening the dialog.
    HWND summaryLabel = Child(L"STATIC", Utf16FromUtf8(m_model.Summary()), SS_LEFT | SS_NOPREFIX, {8, 8, 614, 30},
                              IdSummary);
    // The summary font's description is kept both for the bold font and for sizing the marks.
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
    // The mark size is fixed once the dialog opens; e.g. lfHeight -15 gives 13 pixels, and the
    // size never drops below 6.
    m_markSize = std::max(6, static_cast<int>(std::abs(description.lfHeight)) - 2);
    m_highContrast = m_highContrastQuery();
    MakeMarks();
    AddListColumns(words, m_model.Columns());
    // Inserting rows raises item-changed notifications; m_showing makes Notify ignore them.
    m_showing = true;
    for (const TComparisonRow& row : m_model.Rows())
        AddListRow(words, row.Texts.data(), TComparison::ColumnCount,
                   TComparison::RowLook(row, m_highContrast).Mark ? 0 : I_IMAGENONE);
    m_showing = false;
    // "Übernehmen" is OK; "Schließen", the default, Cancel.
    Child(L"BUTTON", Utf16FromUtf8(m_model.TakeText()), BS_PUSHBUTTON | WS_TABSTOP, {432, 366, 90, 25}, IDOK);
    // Called only after OK exists, because it enables that button by id.
    ShowTicks();
    HWND close = Child(L"BUTTON", Utf16FromUtf8(m_model.CloseText()), BS_DEFPUSHBUTTON | WS_TABSTOP,
                       {532, 366, 90, 25}, IDCANCEL);
    ::SendMessageW(Handle(), DM_SETDEFID, IDCANCEL, 0);
    ::SetFocus(close);
}

void TWin32ComparisonDialog::MakeMarks()
{
    // Takes the look of a row built with both flags set, so the marks match how a differing row is
    // painted under the current contrast; when the look has no text colour, the system window text
    // colour is used.
    const TComparisonRowLook differing = TComparison::RowLook({{}, true, true}, m_highContrast);
    const HIMAGELIST marks =
        MakeChangeMarkImages(m_markSize, differing.Text ? ColourOf(*differing.Text) : ::GetSysColor(COLOR_WINDOWTEXT));
    // The list destroys the images it holds when it goes, but not those it was given before.
    if (const auto old = reinterpret_cast<HIMAGELIST>(
            ::SendDlgItemMessageW(Handle(), IdWords, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(marks))))
        ::ImageList_Destroy(old);
}

// The contrast flag is refreshed first because MakeMarks reads it; then the list is told of the
// change and repainted so the rows take the new look.
void TWin32ComparisonDialog::SystemColoursChanged()
{
    m_highContrast = m_highContrastQuery();
    MakeMarks();
    // Common controls hear of the change only from their parent.
    ::SendDlgItemMessageW(Handle(), IdWords, WM_SYSCOLORCHANGE, 0, 0);
    ::InvalidateRect(::GetDlgItem(Handle(), IdWords), nullptr, TRUE);
}

void TWin32ComparisonDialog::ShowTicks()
{
    // Set while writing states, so the LVN_ITEMCHANGED messages this causes are not passed to the
    // model.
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
        // Ignores the dialog's own updates, changes without state, and state changes that leave
        // the box alone, such as selection or focus moving.
        if (m_showing || !(change.uChanged & LVIF_STATE) ||
            !((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK))
            return true;
        // State image 2 is the ticked box, so any other new image counts as unticking.
        m_model.Tick(change.iItem, (change.uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2));
        // A box the model refused goes back to what the model holds.
        ShowTicks();
        return true;
    }
    if (in_header.code != NM_CUSTOMDRAW) return false;
    auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&in_header));
    out_result = CDRF_DODEFAULT;
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) out_result = CDRF_NOTIFYITEMDRAW;
    // In item stages, dwItemSpec is the row index; rows beyond the model's rows keep the default
    // look.
    const std::size_t row = draw.nmcd.dwItemSpec;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT || row >= m_model.Rows().size()) return true;
    const TComparisonRowLook look = TComparison::RowLook(m_model.Rows()[row], m_highContrast);
    // When the look sets no bold, text or background, the list draws the row itself.
    if (!look.Bold && !look.Text && !look.Background) return true;
    if (look.Bold) ::SelectObject(draw.nmcd.hdc, m_boldFont);
    // Each colour the look leaves unset falls back to the system's window colours.
    draw.clrText = look.Text ? ColourOf(*look.Text) : ::GetSysColor(COLOR_WINDOWTEXT);
    draw.clrTextBk = look.Background ? ColourOf(*look.Background) : ::GetSysColor(COLOR_WINDOW);
    out_result = CDRF_NEWFONT;
    return true;
}

// Returning false keeps the base from ending the dialog itself.
bool TWin32ComparisonDialog::Confirm()
{
    // The model closes the dialog through Close when taking is offered.
    m_model.TakeClick(*this);
    return false;
}

// The dialog result tells the caller whether the model took values: IDOK when taken, IDCANCEL
// otherwise.
void TWin32ComparisonDialog::Close(bool in_taken) { ::EndDialog(Handle(), in_taken ? IDOK : IDCANCEL); }
