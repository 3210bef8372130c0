#pragma once
// The maker's logo and the window icon, drawn rather than loaded: no image plug-in and no
// resource file is needed.

#include <QIcon>
#include <QPixmap>

// The logo at its full size, 592 x 229 pixels.
QPixmap MakeLogo();
// The window icon in 16 and 32 pixels.
QIcon MakeWindowIcon();
