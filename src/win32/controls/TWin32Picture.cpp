/*
 * Loads the picture's bitmap resources once at creation and owns them until destruction; the
 * STATIC is owner-drawn, so each WM_DRAWITEM reflected from the parent redraws it from the bitmap
 * chosen for the box at that moment.
 */
#include "TWin32Picture.h"

#include <algorithm>

TWin32Picture::~TWin32Picture()
{
    // The bitmaps were loaded by Create and are owned by this object.
    for (HBITMAP bitmap : m_bitmaps) ::DeleteObject(bitmap);
}

void TWin32Picture::Create(HWND in_parent, std::vector<int> in_bitmaps)
{
    CreateChild(in_parent, L"STATIC", L"", SS_OWNERDRAW);
    // An id that fails to load is skipped, so m_bitmaps may hold fewer entries than in_bitmaps.
    for (int id : in_bitmaps)
        if (HANDLE bitmap = ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                                         LR_CREATEDIBSECTION))
            m_bitmaps.push_back(static_cast<HBITMAP>(bitmap));
}

bool TWin32Picture::Notified(UINT in_message, WPARAM, LPARAM in_l, LRESULT& out_result)
{
    if (in_message != WM_DRAWITEM) return false;
    Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(in_l));
    // TRUE tells the system the item was drawn.
    out_result = TRUE;
    return true;
}

void TWin32Picture::Draw(const DRAWITEMSTRUCT& in_item)
{
    const RECT& box = in_item.rcItem;
    ::FillRect(in_item.hDC, &box, ::GetSysColorBrush(COLOR_WINDOW));
    const int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    HBITMAP chosen = nullptr;
    BITMAP size{};
    // Takes the first bitmap at least as large as the box both ways; when none is, the last one
    // loaded stays chosen. With 64x64 and 128x128 and a 100x80 box, 128x128 is taken.
    for (HBITMAP bitmap : m_bitmaps) {
        ::GetObjectW(bitmap, sizeof size, &size);
        chosen = bitmap;
        if (size.bmWidth >= boxWidth && size.bmHeight >= boxHeight) break;
    }
    if (!chosen || size.bmWidth <= 0 || size.bmHeight <= 0) return;
    // Fit and centre, proportions kept.
    const double scale = std::min(static_cast<double>(boxWidth) / size.bmWidth, static_cast<double>(boxHeight) / size.bmHeight);
    const int width = static_cast<int>(size.bmWidth * scale + 0.5), height = static_cast<int>(size.bmHeight * scale + 0.5);
    const HDC source = ::CreateCompatibleDC(in_item.hDC);
    const HGDIOBJ old = ::SelectObject(source, chosen);
    ::SetStretchBltMode(in_item.hDC, HALFTONE);
    ::SetBrushOrgEx(in_item.hDC, 0, 0, nullptr);
    ::StretchBlt(in_item.hDC, box.left + (boxWidth - width) / 2, box.top + (boxHeight - height) / 2, width, height, source,
                 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}
