#pragma once
// The maker's logo and the window icon, drawn rather than loaded: no image plug-in and no
// resource file is needed.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

inline constexpr int LogoWidth = 592;
inline constexpr int LogoHeight = 229;

// The logo shrunk to fit in_box (never enlarged), its proportions kept.
QPixmap MakeLogo(const QSize& in_box = QSize(LogoWidth, LogoHeight), qreal in_devicePixelRatio = 1.0);
// The window icon in 16 and 32 pixels.
QIcon MakeWindowIcon();
// The same picture at any size (the desktop's icon theme wants several).
QImage MakeIconImage(int in_size);
