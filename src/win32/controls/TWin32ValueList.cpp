#include "TWin32ValueList.h"

#include "Utf16.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

namespace {

void SetColumn(HWND in_list, int in_index, const std::wstring& in_title, int in_width, bool in_insert)
{
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = in_width;
    column.pszText = const_cast<wchar_t*>(in_title.c_str());
    ::SendMessageW(in_list, in_insert ? LVM_INSERTCOLUMNW : LVM_SETCOLUMNW, in_index, reinterpret_cast<LPARAM>(&column));
}

// A row's text in in_column (0: the key).
const std::string& CellOf(const TValueListModel::TRow& in_row, int in_column)
{
    return in_column == 0 ? in_row.Key : in_row.Value;
}

} // namespace

HIMAGELIST MakeChangeMarkImages(int in_size, COLORREF in_color)
{
    const int size = in_size;
    HIMAGELIST images = ::ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 0);
    const HDC screen = ::GetDC(nullptr);
    const HDC context = ::CreateCompatibleDC(screen);
    const HBITMAP image = ::CreateCompatibleBitmap(screen, size, size);
    const HGDIOBJ oldImage = ::SelectObject(context, image);
    const RECT all = {0, 0, size, size};
    ::FillRect(context, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const HBRUSH ink = ::CreateSolidBrush(in_color);
    const HGDIOBJ oldBrush = ::SelectObject(context, ink);
    const HGDIOBJ oldPen = ::SelectObject(context, ::GetStockObject(NULL_PEN));
    const POINT diamond[] = {{size / 2, 0}, {size, size / 2}, {size / 2, size}, {0, size / 2}};
    ::Polygon(context, diamond, 4);
    ::SelectObject(context, oldPen);
    ::SelectObject(context, oldBrush);
    ::SelectObject(context, oldImage);
    ::DeleteObject(ink);
    ::DeleteDC(context);
    ::ReleaseDC(nullptr, screen);
    ::ImageList_AddMasked(images, image, RGB(255, 255, 255));
    ::DeleteObject(image);
    return images;
}

TWin32ValueList::TWin32ValueList(TValueListModel& ref_model) : m_model(ref_model) { m_model.SetView(this); }

TWin32ValueList::~TWin32ValueList()
{
    m_model.SetView(nullptr);
    if (m_boldFont) ::DeleteObject(m_boldFont);
    if (m_marks) ::ImageList_Destroy(m_marks);
}

void TWin32ValueList::Create(HWND in_parent)
{
    m_parent = in_parent;
    const HWND first = ::GetWindow(in_parent, GW_CHILD);
    m_madeAfter = first ? ::GetWindow(first, GW_HWNDLAST) : nullptr;
}

void TWin32ValueList::ParentShowing()
{
    if (!m_handle && m_visible) Make();
}

void TWin32ValueList::SetVisible(bool in_visible)
{
    m_visible = in_visible;
    if (m_handle)
        TWin32Control::SetVisible(in_visible);
    else if (in_visible)
        Make();
}

bool TWin32ValueList::Visible() const { return m_handle ? TWin32Control::Visible() : m_visible; }

void TWin32ValueList::Make()
{
    // The rows' texts and marks are the model's, which the list asks for as it paints: a
    // rebuild of the table (emptied and filled again, several times in one edit's cascade)
    // costs no more than the row count, and that only once.
    CreateChild(m_parent, WC_LISTVIEWW, L"",
                LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER);
    ::SetWindowPos(m_handle, m_madeAfter ? m_madeAfter : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Subclass(m_handle);
    ::SendMessageW(m_handle, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER);
    for (int index = 0; index < 2; ++index) SetColumn(m_handle, index, m_columns[index].title, m_columns[index].width, true);
    if (m_font) ApplyFont();
    ShowRowCount();
}

void TWin32ValueList::SetFont(HFONT in_font)
{
    m_font = in_font;
    if (m_handle) ApplyFont();
}

void TWin32ValueList::SystemColoursChanged()
{
    if (!m_handle) return;
    // Set, not left to the list view: not every one follows the scheme by itself.
    ::SendMessageW(m_handle, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(::GetSysColor(COLOR_WINDOW)));
    ::SendMessageW(m_handle, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(::GetSysColor(COLOR_WINDOW)));
    ::SendMessageW(m_handle, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(::GetSysColor(COLOR_WINDOWTEXT)));
    ApplyFont();
}

void TWin32ValueList::ApplyFont()
{
    TWin32Control::SetFont(m_font);
    LOGFONTW description{};
    ::GetObjectW(m_font, sizeof description, &description);
    description.lfWeight = FW_BOLD;
    if (m_boldFont) ::DeleteObject(m_boldFont);
    m_boldFont = ::CreateFontIndirectW(&description);
    // A diamond as high as the font's letters, in the text colour.
    if (m_marks) ::ImageList_Destroy(m_marks);
    m_marks = MakeChangeMarkImages(std::max(6, static_cast<int>(std::abs(description.lfHeight)) - 2),
                                   ::GetSysColor(COLOR_WINDOWTEXT));
    ::SendMessageW(m_handle, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_marks));
}

void TWin32ValueList::SetColumns(const std::string& in_keyTitle, int in_keyWidth, const std::string& in_valueTitle,
                                 int in_valueWidth)
{
    m_columns[0] = {Utf16FromUtf8(in_keyTitle), in_keyWidth};
    m_columns[1] = {Utf16FromUtf8(in_valueTitle), in_valueWidth};
    if (!m_handle) return;
    for (int index = 0; index < 2; ++index) SetColumn(m_handle, index, m_columns[index].title, m_columns[index].width, false);
}

std::string TWin32ValueList::CellText(int in_row, int in_column) const
{
    if (!m_handle) return CellOf(m_model.Row(in_row), in_column);
    wchar_t text[128] = {};
    LVITEMW item{};
    item.iSubItem = in_column;
    item.pszText = text;
    item.cchTextMax = 128;
    ::SendMessageW(m_handle, LVM_GETITEMTEXTW, in_row, reinterpret_cast<LPARAM>(&item));
    return Utf8FromUtf16(text);
}

void TWin32ValueList::RowsCleared() { RowCountChanged(); }

void TWin32ValueList::RowAppended(const std::string&, const std::string&) { RowCountChanged(); }

void TWin32ValueList::RowCountChanged()
{
    // Setting the count costs the list view its scroll bars and header each time (about as
    // much as creating a control under Wine), and a rebuild changes it once per row.
    if (!m_handle || m_rowCountStale) return; // a list view yet to be made learns it then
    m_rowCountStale = true;
    ::InvalidateRect(m_handle, nullptr, FALSE);
}

void TWin32ValueList::ShowRowCount()
{
    m_rowCountStale = false;
    ::SendMessageW(m_handle, LVM_SETITEMCOUNT, static_cast<WPARAM>(m_model.RowCount()),
                   LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
}

void TWin32ValueList::RowMarkChanged(int in_row, bool, const std::string&)
{
    // A list waiting for its count repaints every row anyway.
    if (m_handle && !m_rowCountStale) ::SendMessageW(m_handle, LVM_REDRAWITEMS, static_cast<WPARAM>(in_row), in_row);
}

LRESULT TWin32ValueList::WindowMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    // Whatever reaches the list (a paint, a click, a question about its items) finds it as
    // long as the model.
    if (m_rowCountStale && in_message != WM_NCDESTROY) ShowRowCount();
    return ClassMessage(in_window, in_message, in_w, in_l);
}

bool TWin32ValueList::Notified(UINT in_message, WPARAM, LPARAM in_l, LRESULT& out_result)
{
    if (in_message != WM_NOTIFY) return false;
    const auto* header = reinterpret_cast<const NMHDR*>(in_l);
    if (header->code == NM_CUSTOMDRAW) {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(in_l);
        out_result = CDRF_DODEFAULT;
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) out_result = CDRF_NOTIFYITEMDRAW;
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && m_model.Row(static_cast<int>(draw->nmcd.dwItemSpec)).Marked) {
            ::SelectObject(draw->nmcd.hdc, m_boldFont);
            out_result = CDRF_NEWFONT;
        }
        return true;
    }
    if (header->code == LVN_GETDISPINFOW) {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(in_l)->item;
        const TValueListModel::TRow& row = m_model.Row(item.iItem);
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
            const std::wstring text = Utf16FromUtf8(CellOf(row, item.iSubItem));
            std::wcsncpy(item.pszText, text.c_str(), static_cast<std::size_t>(item.cchTextMax) - 1);
            item.pszText[item.cchTextMax - 1] = L'\0';
        }
        if (item.mask & LVIF_IMAGE) item.iImage = item.iSubItem == 0 && row.Marked ? 0 : I_IMAGENONE;
        out_result = 0;
        return true;
    }
    if (header->code == LVN_GETINFOTIPW) {
        auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(in_l);
        const std::wstring text = Utf16FromUtf8(m_model.Row(tip->iItem).ToolTip);
        if (tip->pszText && tip->cchTextMax > 0) {
            // The tip replaces the cell's text that the list view offers.
            std::wcsncpy(tip->pszText, text.c_str(), static_cast<std::size_t>(tip->cchTextMax) - 1);
            tip->pszText[tip->cchTextMax - 1] = L'\0';
        }
        out_result = 0;
        return true;
    }
    return false;
}
