/*
 * Runs a modal dialog from an in-memory template with no controls and passes the object through
 * the init parameter. On WM_INITDIALOG the object is stored in DWLP_USER; the dialog is then
 * scaled to the screen's DPI, centred, given a font, and filled by the virtual CreateControls.
 * Later messages are routed to virtual hooks: Notify, SystemColoursChanged, Confirm and Cancel for
 * OK and Cancel, Command and OtherMessage. Child, AddListColumns and AddListRow scale design units
 * and give controls the shared font.
 */
#include "TWin32ModalDialog.h"

#include "Utf16.h"
#include "controls/TWin32Control.h"

#include <vector>

// m_font is made in Initialise and stays null when the dialog never opened.
TWin32ModalDialog::~TWin32ModalDialog()
{
    if (m_font) ::DeleteObject(m_font);
}

INT_PTR TWin32ModalDialog::ShowModal(HWND in_owner)
{
    // An empty template: the controls are made in code, in pixels.
    // The template, then no menu, the dialog class and the title.
    std::vector<WORD> buffer(sizeof(DLGTEMPLATE) / sizeof(WORD) + 2, 0);
    // The header's counts, position and size stay zero: the template has no controls, and the real
    // size and place are set in Initialise.
    auto* dialogTemplate = reinterpret_cast<DLGTEMPLATE*>(buffer.data());
    dialogTemplate->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // The title goes after the zero menu and class words, followed by its terminating zero.
    const std::wstring title = Title();
    buffer.insert(buffer.end(), title.begin(), title.end());
    buffer.push_back(0);
    buffer.push_back(0);
    // this is passed as the init parameter and arrives in WM_INITDIALOG's lParam.
    return ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(buffer.data()),
                                     in_owner, DialogProc, reinterpret_cast<LPARAM>(this));
}

void TWin32ModalDialog::Initialise()
{
    // Scale and font come from the dialog's DPI; both must exist before any size is scaled or any
    // child is created, since Child uses them.
    const int dotsPerInch = DotsPerInchOf(m_dialog);
    m_scale = DesignScale(dotsPerInch);
    m_font = MakeWindowFont(DesignFontPoints, dotsPerInch);
    const SIZE client = DesignClientSize();
    // The design client size is scaled, then enlarged by the caption and borders of the dialog's
    // styles to give the window size.
    RECT frame = {0, 0, Scaled(client.cx), Scaled(client.cy)};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(m_dialog, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongW(m_dialog, GWL_EXSTYLE)));
    // Centred on the work area; e.g. a window 660 pixels wide on a work area from 0 to 1920 starts
    // at x = 630.
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    ::SetWindowPos(m_dialog, nullptr, work.left + (work.right - work.left - width) / 2,
                   work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(m_dialog, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    // Controls are created last, once the dialog has its size and font.
    CreateControls();
}

HWND TWin32ModalDialog::Child(const wchar_t* in_class, const std::wstring& in_text, DWORD in_style,
                              const TDesignRect& in_place, int in_id, DWORD in_exStyle)
{
    // The id is passed in the menu parameter, as child windows take it, so GetDlgItem and
    // notifications identify the control by id.
    HWND child = ::CreateWindowExW(in_exStyle, in_class, in_text.c_str(), WS_CHILD | WS_VISIBLE | in_style,
                                   Scaled(in_place.Left), Scaled(in_place.Top), Scaled(in_place.Width),
                                   Scaled(in_place.Height), m_dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(in_id)), ::GetModuleHandleW(nullptr),
                                   nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    return child;
}

void TWin32ModalDialog::AddListColumns(HWND in_list, const std::vector<TDialogColumn>& in_columns) const
{
    int index = 0;
    for (const TDialogColumn& shown : in_columns) {
        const std::wstring title = Utf16FromUtf8(shown.Title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = Scaled(shown.Width);
        column.pszText = const_cast<wchar_t*>(title.c_str());
        ::SendMessageW(in_list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&column));
    }
}

void TWin32ModalDialog::AddListRow(HWND in_list, const std::string* in_texts, int in_count, int in_image,
                                   LPARAM in_data)
{
    std::wstring text = Utf16FromUtf8(in_texts[0]);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // Appends: the new row's index is the current row count.
    item.iItem = static_cast<int>(::SendMessageW(in_list, LVM_GETITEMCOUNT, 0, 0));
    item.iImage = in_image;
    item.lParam = in_data;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    // Subitems go on the index the list returns from the insert.
    const int at = static_cast<int>(::SendMessageW(in_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (int column = 1; column < in_count; ++column) {
        text = Utf16FromUtf8(in_texts[column]);
        LVITEMW cell{};
        cell.iSubItem = column;
        cell.pszText = const_cast<wchar_t*>(text.c_str());
        ::SendMessageW(in_list, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&cell));
    }
}

INT_PTR CALLBACK TWin32ModalDialog::DialogProc(HWND in_dialog, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    // WM_INITDIALOG is the first message that carries this; it is stored in DWLP_USER so later
    // messages can find the object.
    if (in_message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<TWin32ModalDialog*>(in_l);
        ::SetWindowLongPtrW(in_dialog, DWLP_USER, in_l);
        self->m_dialog = in_dialog;
        self->Initialise();
        // The focus to the first Tab stop, unless the dialog put it elsewhere.
        const HWND focus = ::GetFocus();
        // FALSE keeps a focus that CreateControls set inside the dialog; TRUE lets the system
        // focus the first Tab stop.
        return focus && ::IsChild(in_dialog, focus) ? FALSE : TRUE;
    }
    auto* self = reinterpret_cast<TWin32ModalDialog*>(::GetWindowLongPtrW(in_dialog, DWLP_USER));
    // A dialog procedure's return value only says whether it handled the message, so a handled
    // notification's result is set through DWLP_MSGRESULT.
    if (self && in_message == WM_NOTIFY) {
        LRESULT result = 0;
        if (!self->Notify(*reinterpret_cast<const NMHDR*>(in_l), result)) return FALSE;
        ::SetWindowLongPtrW(in_dialog, DWLP_MSGRESULT, result);
        return TRUE;
    }
    if (self && in_message == WM_SYSCOLORCHANGE) {
        self->SystemColoursChanged();
        // Returns FALSE after the hook, so default handling still runs.
        return FALSE;
    }
    // Messages that arrive before WM_INITDIALOG find no object and get default handling.
    if (!self) return FALSE;
    if (in_message != WM_COMMAND) {
        INT_PTR result = FALSE;
        return self->OtherMessage(in_message, in_w, in_l, result) ? result : FALSE;
    }
    const WORD id = LOWORD(in_w);
    // OK and Cancel end the dialog only when the hook agrees; otherwise the dialog stays open and
    // may be ended elsewhere with EndDialog.
    if (id == IDOK) {
        if (self->Confirm()) ::EndDialog(in_dialog, IDOK);
    } else if (id == IDCANCEL) {
        if (self->Cancel()) ::EndDialog(in_dialog, IDCANCEL);
    } else {
        // Any other command goes to Command, together with its notification code and control.
        return self->Command(id, HIWORD(in_w), reinterpret_cast<HWND>(in_l)) ? TRUE : FALSE;
    }
    return TRUE;
}
