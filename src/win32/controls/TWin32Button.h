#pragma once
// A command button: a click (mouse, Space, Enter on it, its access key) runs OnClick, which
// guards itself (the window's command). A disabled button runs nothing (Win32's BM_CLICK
// would still report).

#include "TWin32Control.h"

#include <functional>
#include <string>

class TWin32Button : public TWin32Control {
public:
    void Create(HWND in_parent);
    void SetText(const std::string& in_text);

    std::function<void()> OnClick;

private:
    bool Notified(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result) override;
};
