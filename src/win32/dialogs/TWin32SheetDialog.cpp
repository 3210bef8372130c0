#include "TWin32SheetDialog.h"

#include "Utf16.h"
#include "controls/TWin32Control.h"

#include "presenter/Texts.h"

namespace {

// Long enough for any serial number or remark, short enough to fit the sheet's one page.
constexpr int LineLength = 80;
constexpr int RemarkLength = 300;

} // namespace

std::wstring TWin32SheetDialog::Title() const { return Utf16FromUtf8(Text(TText::SheetDialogTitle)); }

void TWin32SheetDialog::CreateControls()
{
    Child(L"STATIC", Utf16FromUtf8(Text(TText::SheetDialogIntro)), SS_LEFT | SS_NOPREFIX, {8, 8, 384, 18});
    const struct {
        TText label;
        int id;
        const std::string& text;
        int length;
    } rows[] = {
        {TText::SheetDialogDevice, IdDevice, m_notes.Device, LineLength},
        {TText::SheetDialogPlace, IdPlace, m_notes.Place, LineLength},
        {TText::SheetDialogName, IdName, m_notes.Name, LineLength},
        {TText::SheetDialogRemark, IdRemark, m_notes.Remark, RemarkLength},
    };
    int top = 34;
    for (const auto& row : rows) {
        // Each label's access key reaches the edit created after it.
        Child(L"STATIC", Utf16FromUtf8(Text(row.label)), SS_LEFT, {8, top + 3, 106, 16});
        HWND edit = Child(L"EDIT", Utf16FromUtf8(row.text), ES_AUTOHSCROLL | WS_TABSTOP, {116, top, 276, 22}, row.id,
                          WS_EX_CLIENTEDGE);
        ::SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(row.length), 0);
        top += 30;
    }
    Child(L"BUTTON", Utf16FromUtf8(Text(TText::DialogOK)), BS_DEFPUSHBUTTON | WS_TABSTOP, {236, 171, 75, 25}, IDOK);
    Child(L"BUTTON", Utf16FromUtf8(Text(TText::DialogCancel)), BS_PUSHBUTTON | WS_TABSTOP, {317, 171, 75, 25},
          IDCANCEL);
}

bool TWin32SheetDialog::Confirm()
{
    auto text = [this](int in_id) { return WindowTextUtf8(::GetDlgItem(Handle(), in_id)); };
    m_notes = {text(IdDevice), text(IdPlace), text(IdName), text(IdRemark)};
    return true;
}
