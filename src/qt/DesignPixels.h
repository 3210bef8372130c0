#pragma once
// The window and its dialogs are designed in pixels at 96 dpi: one scale for a denser
// screen, and the tab order as the design lists it.

#include "presenter/DesignLayout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <initializer_list>

// The factor from design pixels to the primary screen's pixels; never below 1.
inline double DesignScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? DesignScale(screen->logicalDotsPerInch()) : 1.0;
}

// Tab moves through in_widgets in the order given.
inline void ChainTabOrder(std::initializer_list<QWidget*> in_widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : in_widgets) {
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
