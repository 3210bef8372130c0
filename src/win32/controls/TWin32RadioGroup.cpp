#include "TWin32RadioGroup.h"

#include "Utf16.h"

#include <algorithm>

namespace {

// Where item in_index of in_count lies in a group at in_place: below the caption's line, a
// little in from the frame, the items share the height.
RECT ItemPlace(const RECT& in_place, int in_index, int in_count)
{
    const int height = in_place.bottom - in_place.top;
    const int top = in_place.top + height * 16 / 75, bottom = in_place.bottom - height * 3 / 75;
    const int left = in_place.left + (in_place.right - in_place.left) * 8 / 89;
    const int count = std::max(1, in_count);
    return {left, top + (bottom - top) * in_index / count, in_place.right - 2, top + (bottom - top) * (in_index + 1) / count};
}

} // namespace

TWin32RadioGroup::TWin32RadioGroup(TRadioGroupModel& ref_model) : m_model(ref_model) { m_model.SetView(this); }

TWin32RadioGroup::~TWin32RadioGroup() { m_model.SetView(nullptr); }

void TWin32RadioGroup::Create(HWND in_parent)
{
    // The box lies under its items and never draws over them.
    CreateChild(in_parent, L"BUTTON", L"", BS_GROUPBOX | WS_CLIPSIBLINGS);
    for (int index = 0; index < m_model.Count(); ++index) {
        const DWORD style = BS_RADIOBUTTON | (index == 0 ? WS_GROUP | WS_TABSTOP : 0);
        const RECT place = ItemPlace(m_place, index, m_model.Count());
        HWND item = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                      place.right - place.left, place.bottom - place.top, in_parent, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
        Tie(item);
        Subclass(item);
        m_items.push_back(item);
    }
    ::SetWindowPos(m_handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowItemIndex(m_model.ItemIndex());
}

void TWin32RadioGroup::MoveTo(const RECT& in_place)
{
    TWin32Control::MoveTo(in_place);
    const int count = static_cast<int>(m_items.size());
    for (int index = 0; index < count; ++index) {
        const RECT place = ItemPlace(in_place, index, count);
        ::MoveWindow(m_items[static_cast<std::size_t>(index)], place.left, place.top, place.right - place.left,
                     place.bottom - place.top, TRUE);
    }
}

void TWin32RadioGroup::SetFont(HFONT in_font)
{
    TWin32Control::SetFont(in_font);
    for (HWND item : m_items) SetWindowFont(item, in_font);
}

void TWin32RadioGroup::SetText(int in_item, const std::string& in_text)
{
    if (HWND window = in_item < 0 ? m_handle : Item(in_item))
        ::SetWindowTextW(window, Utf16FromUtf8(in_text).c_str());
}

HWND TWin32RadioGroup::Item(int in_index) const
{
    return in_index >= 0 && in_index < static_cast<int>(m_items.size()) ? m_items[static_cast<std::size_t>(in_index)]
                                                                          : nullptr;
}

void TWin32RadioGroup::ShowItemIndex(int in_index)
{
    for (int index = 0; index < static_cast<int>(m_items.size()); ++index)
        ::SendMessageW(Item(index), BM_SETCHECK, index == in_index ? BST_CHECKED : BST_UNCHECKED, 0);
    // Checking makes an item the group's Tab stop and unchecking takes that away; with no
    // item on, the first one is the stop.
    if (in_index < 0 && !m_items.empty())
        ::SetWindowLongW(m_items.front(), GWL_STYLE, ::GetWindowLongW(m_items.front(), GWL_STYLE) | WS_TABSTOP);
}

int TWin32RadioGroup::IndexOf(HWND in_item) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), in_item);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

bool TWin32RadioGroup::Notified(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result)
{
    if (in_message != WM_COMMAND || HIWORD(in_w) != BN_CLICKED) return false;
    out_result = 0;
    // Win32 may report a click of an unchecked item that takes the focus; the item's own
    // focus handling decides about that.
    if (!m_takingFocus) Choose(reinterpret_cast<HWND>(in_l));
    return true;
}

void TWin32RadioGroup::Choose(HWND in_item)
{
    const int index = IndexOf(in_item);
    if (index < 0 || !::IsWindowEnabled(in_item)) return;
    ShowItemIndex(index);
    m_model.ItemClicked(index);
}

LRESULT TWin32RadioGroup::WindowMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    if (in_message != WM_SETFOCUS) return ClassMessage(in_window, in_message, in_w, in_l);
    m_takingFocus = true;
    const LRESULT result = ClassMessage(in_window, in_message, in_w, in_l);
    m_takingFocus = false;
    // An arrow key moving within the group chooses the item it reaches; the Tab key arriving
    // from elsewhere and a click (which reports itself) do not.
    const HWND from = reinterpret_cast<HWND>(in_w);
    if (from != in_window && IndexOf(from) >= 0 && ::GetCapture() != in_window) Choose(in_window);
    return result;
}
