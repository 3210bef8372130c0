/*
 * Adds Ctrl to Home and End, so they jump to the first or last row.
 */
#include "TRowTable.h"

QModelIndex TRowTable::moveCursor(CursorAction in_action, Qt::KeyboardModifiers in_modifiers)
{
    if (in_action == MoveHome || in_action == MoveEnd) in_modifiers |= Qt::ControlModifier;
    return QTableWidget::moveCursor(in_action, in_modifiers);
}
