#pragma once
// A label that raises OnClick when clicked with the left mouse button.

#include "QtControlEvent.h"

#include <QLabel>

class TClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit TClickLabel(const QString& in_text, QWidget* in_parent = nullptr) : QLabel(in_text, in_parent) {}

    TControlEvent OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* in_event) override;
};
