/*
 * Ties a plain BUTTON check box to its model both ways: the model sets what shows through
 * ShowChecked, and a reflected click flips the shown state and reports it to the model.
 */
#include "TWin32CheckBox.h"

TWin32CheckBox::TWin32CheckBox(TCheckBoxModel& ref_model) : m_model(ref_model) { m_model.SetView(this); }

TWin32CheckBox::~TWin32CheckBox() { m_model.SetView(nullptr); }

void TWin32CheckBox::Create(HWND in_parent)
{
    CreateChild(in_parent, L"BUTTON", L"", BS_CHECKBOX | WS_GROUP | WS_TABSTOP);
    Subclass(m_handle); // for its accessible name
    ShowChecked(m_model.Checked());
}

bool TWin32CheckBox::ShownChecked() const { return ::SendMessageW(m_handle, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TWin32CheckBox::ShowChecked(bool in_checked)
{
    ::SendMessageW(m_handle, BM_SETCHECK, in_checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TWin32CheckBox::Notified(UINT in_message, WPARAM in_w, LPARAM, LRESULT& out_result)
{
    if (in_message != WM_COMMAND || HIWORD(in_w) != BN_CLICKED) return false;
    out_result = 0;
    if (!Enabled()) return true;
    // BS_CHECKBOX does not toggle itself, so the new state is the opposite of what shows now: an
    // unchecked box becomes checked.
    const bool checked = !ShownChecked();
    ShowChecked(checked);
    m_model.Clicked(checked);
    return true;
}
