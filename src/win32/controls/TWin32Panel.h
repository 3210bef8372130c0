#pragma once
// The field panel: a child window with a raised one-pixel border that holds the field
// controls (their places are relative to it) and passes their notifications on. Tab walks
// into it (WS_EX_CONTROLPARENT).

#include "TWin32Control.h"

class TWin32Panel : public TWin32Control {
public:
    void Create(HWND in_parent);

private:
    static LRESULT CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM);
};
