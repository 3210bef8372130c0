#pragma once
// A modal dialog of the system's dialog class (#32770: Tab, Enter as the default button,
// Escape and the close box as Cancel), its controls placed in 96-dpi design pixels through the
// layout's scaling, in the window's font, centred on the screen.

#include "Win32.h"

#include "presenter/DesignLayout.h"
#include "presenter/DialogParts.h"

#include <commctrl.h>

#include <string>
#include <vector>

class TWin32ModalDialog {
public:
    TWin32ModalDialog() = default;
    TWin32ModalDialog(const TWin32ModalDialog&) = delete;
    TWin32ModalDialog& operator=(const TWin32ModalDialog&) = delete;
    virtual ~TWin32ModalDialog();

    // Shows the dialog over in_owner until it closes; IDOK when it was confirmed.
    INT_PTR ShowModal(HWND in_owner);
    HWND Handle() const { return m_dialog; }

protected:
    virtual std::wstring Title() const = 0;
    virtual SIZE DesignClientSize() const = 0;
    // Creates the controls, in their Tab order.
    virtual void CreateControls() = 0;
    // OK was chosen, before the dialog closes; false keeps it open.
    virtual bool Confirm() { return true; }
    // Cancel was chosen (Escape, the close box, a Cancel button); false keeps it open.
    virtual bool Cancel() { return true; }
    // Any other message to the dialog; true when handled, with the dialog procedure's result
    // in out_result (a brush for WM_CTLCOLORSTATIC).
    virtual bool OtherMessage(UINT /*in_message*/, WPARAM /*in_w*/, LPARAM /*in_l*/, INT_PTR& /*out_result*/) { return false; }
    // A control's notification; true when handled.
    virtual bool Command(WORD /*in_id*/, WORD /*in_code*/, HWND /*in_control*/) { return false; }
    // A control's WM_NOTIFY; true when handled, with its result in out_result.
    virtual bool Notify(const NMHDR& /*in_header*/, LRESULT& /*out_result*/) { return false; }
    // The system's colours changed (WM_SYSCOLORCHANGE: a high-contrast scheme switched on or off).
    virtual void SystemColoursChanged() {}

    // A child control at a design rectangle (in the dialog's client area).
    HWND Child(const wchar_t* in_class, const std::wstring& in_text, DWORD in_style, const TDesignRect& in_place,
               int in_id = 0, DWORD in_exStyle = 0);
    int Scaled(int in_pixels) const { return ScaledPixels(in_pixels, m_scale); }
    // A report list view's columns as a model describes them.
    void AddListColumns(HWND in_list, const std::vector<TDialogColumn>& in_columns) const;
    // A row of texts at the list's end, with its image (I_IMAGENONE: none) and item data.
    static void AddListRow(HWND in_list, const std::string* in_texts, int in_count, int in_image = I_IMAGENONE,
                           LPARAM in_data = 0);

private:
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    void Initialise();

    HWND m_dialog = nullptr;
    HFONT m_font = nullptr;
    double m_scale = 1.0;
};
