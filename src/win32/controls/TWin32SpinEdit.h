#pragma once
// A numeric field of the window: an EDIT with an UPDOWN beside it, shown from its model.
// The up-down only reports its arrows: the model steps the value, as it does for the Up and
// Down keys, and neither control keeps a number of its own. Typed characters go in only when
// the model accepts them; Enter is the field's (it moves on like Tab when released), also
// with Alt, which comes as a system key.

#include "TWin32Control.h"

#include "presenter/FieldModels.h"

class TWin32SpinEdit : public TWin32Control, private TSpinEditView {
public:
    explicit TWin32SpinEdit(TSpinEditModel& ref_model);
    ~TWin32SpinEdit() override;

    void Create(HWND in_parent);
    HWND UpDown() const { return m_upDown; }
    TSpinEditModel& Model() { return m_model; }

private:
    void ShowText(const std::string& in_text) override;
    void MoveFocus(bool in_backward) override;
    void TakeFocus() override;
    void SelectAll() override;
    bool Notified(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result) override;
    // The pair fills in_place: the arrows at its right edge.
    void MoveTo(const RECT& in_place) override;

    // The edit's messages.
    LRESULT WindowMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l) override;
    // A typed character (UTF-16 unit): true when the field lets it in.
    bool Accepts(wchar_t in_unit);

    TSpinEditModel& m_model;
    HWND m_upDown = nullptr;
    bool m_showing = false;          // the model's text is going in: no edit to report
    bool m_mouseFocus = false;       // the focus comes with a click: no highlight
    bool m_leftWithoutExit = false;  // the focus went to another window, not another control
    wchar_t m_highSurrogate = 0;     // the first half of a typed character beyond 16 bits
};
