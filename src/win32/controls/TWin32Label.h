#pragma once
// A text the window shows: a STATIC aligned as the design says, with no access keys. It can
// show a text model (a range label that the value edit control writes).

#include "TWin32Control.h"

#include "presenter/FieldModels.h"

#include <string>

class TWin32Label : public TWin32Control, private TTextView {
public:
    enum TAlignment { alLeft, alCenter, alRight };

    TWin32Label() = default;
    explicit TWin32Label(TTextModel& ref_model);
    ~TWin32Label() override;

    void Create(HWND in_parent, TAlignment in_alignment, DWORD in_extraStyle = 0);
    void SetText(const std::string& in_text);
    std::string Text() const { return WindowTextUtf8(m_handle); }

private:
    void ShowText(const std::string& in_text) override { SetText(in_text); }

    TTextModel* m_model = nullptr;
};
