#pragma once
// The status line: a status bar in simple mode along the window's bottom edge, showing its
// text model. (Wine answers SB_GETTEXT for the simple text through part 0 only; the model
// holds the text for anyone who reads it.)

#include "TWin32Control.h"

#include "presenter/FieldModels.h"

class TWin32StatusBar : public TWin32Control, private TTextView {
public:
    explicit TWin32StatusBar(TTextModel& ref_model);
    ~TWin32StatusBar() override;

    void Create(HWND in_parent);
    // Along the parent's bottom edge, as the bar sizes itself.
    void Resized();
    int Height() const;

private:
    void ShowText(const std::string& in_text) override;

    TTextModel& m_model;
};
