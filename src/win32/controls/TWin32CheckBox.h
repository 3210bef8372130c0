#pragma once
// A check box shown from its model: a plain (not automatic) check box whose click the view
// turns into the new state, shows, and reports; the program's changes come from the model.
// A disabled box takes no click (Win32's BM_CLICK would still report one).

#include "TWin32Control.h"

#include "presenter/FieldModels.h"

class TWin32CheckBox : public TWin32Control, private TCheckBoxView {
public:
    explicit TWin32CheckBox(TCheckBoxModel& ref_model);
    ~TWin32CheckBox() override;

    void Create(HWND in_parent);
    TCheckBoxModel& Model() { return m_model; }
    // What the box shows.
    bool ShownChecked() const;

private:
    void ShowChecked(bool in_checked) override;
    bool Notified(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result) override;

    TCheckBoxModel& m_model;
};
