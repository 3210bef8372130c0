#include "TWin32SheetDialog.h"

#include "Utf16.h"
#include "controls/TWin32Control.h"

#include "presenter/Texts.h"

std::wstring TWin32SheetDialog::Title() const { return Utf16FromUtf8(Text(TText::SheetDialogTitle, m_language)); }

void TWin32SheetDialog::CreateControls()
{
    Child(L"STATIC", Utf16FromUtf8(Text(TText::SheetDialogIntro, m_language)), SS_LEFT | SS_NOPREFIX, {8, 8, 424, 18});
    int top = 34, id = IdDevice;
    for (const TSheetNoteField& field : SheetNoteFields()) {
        // Each label's access key reaches the edit created after it; the label is wide enough
        // for its longest text in both languages, so it never wraps to a line that is cut off.
        Child(L"STATIC", Utf16FromUtf8(Text(field.Label, m_language)), SS_LEFT, {8, top + 3, 150, 16});
        HWND edit = Child(L"EDIT", Utf16FromUtf8(m_notes.*field.Note), ES_AUTOHSCROLL | WS_TABSTOP, {160, top, 272, 22},
                          id++, WS_EX_CLIENTEDGE);
        ::SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(field.MaxLength), 0);
        top += 30;
    }
    Child(L"BUTTON", Utf16FromUtf8(Text(TText::DialogOK, m_language)), BS_DEFPUSHBUTTON | WS_TABSTOP, {276, 171, 75, 25}, IDOK);
    Child(L"BUTTON", Utf16FromUtf8(Text(TText::DialogCancel, m_language)), BS_PUSHBUTTON | WS_TABSTOP, {357, 171, 75, 25},
          IDCANCEL);
}

bool TWin32SheetDialog::Confirm()
{
    int id = IdDevice;
    for (const TSheetNoteField& field : SheetNoteFields())
        m_notes.*field.Note = WindowTextUtf8(::GetDlgItem(Handle(), id++));
    return true;
}
