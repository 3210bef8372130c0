#pragma once
// The window and its dialogs are designed in pixels at 96 dpi: one scale for a denser
// screen, and the tab order as the design lists it.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <initializer_list>

// The factor from design pixels to the primary screen's pixels; never below 1.
inline double DesignScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::max(1.0, screen->logicalDotsPerInch() / 96.0) : 1.0;
}

inline int ScaledPixels(int in_designPixels, double in_scale) { return qRound(in_designPixels * in_scale); }

// Tab moves through in_widgets in the order given.
inline void ChainTabOrder(std::initializer_list<QWidget*> in_widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : in_widgets) {
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
