/*
 * Raises OnClick for a left-button release inside the label; releasing outside it cancels the
 * click.
 */
#include "TClickLabel.h"

#include <QMouseEvent>

void TClickLabel::mouseReleaseEvent(QMouseEvent* in_event)
{
    QLabel::mouseReleaseEvent(in_event);
    if (in_event->button() == Qt::LeftButton && rect().contains(in_event->position().toPoint()))
        if (OnClick) OnClick(this);
}
