/*
 * Shows a STATIC text, optionally bound to a text model that pushes its changes through ShowText;
 * the constructor makes the label the model's view and the destructor undoes that.
 */
#include "TWin32Label.h"

#include "Utf16.h"

TWin32Label::TWin32Label(TTextModel& ref_model) : m_model(&ref_model) { m_model->SetView(this); }

TWin32Label::~TWin32Label()
{
    // A label built without a model has none to let go of.
    if (m_model) m_model->SetView(nullptr);
}

void TWin32Label::Create(HWND in_parent, TAlignment in_alignment, DWORD in_extraStyle)
{
    const DWORD alignment = in_alignment == alCenter ? SS_CENTER : in_alignment == alRight ? SS_RIGHT : SS_LEFT;
    CreateChild(in_parent, L"STATIC", m_model ? Utf16FromUtf8(m_model->Text()) : std::wstring(),
                alignment | SS_NOPREFIX | in_extraStyle);
}

void TWin32Label::SetText(const std::string& in_text) { ::SetWindowTextW(m_handle, Utf16FromUtf8(in_text).c_str()); }
