#pragma once
// A table read as a list of rows: the arrows move through the cells, Home and End go to the
// first and the last row (in a plain table they go to the row's first and last cell), as in
// the other front end's list views.

#include <QTableWidget>

class TRowTable : public QTableWidget {
public:
    TRowTable(int in_rows, int in_columns, QWidget* in_parent = nullptr) : QTableWidget(in_rows, in_columns, in_parent)
    {
    }

protected:
    QModelIndex moveCursor(CursorAction in_action, Qt::KeyboardModifiers in_modifiers) override;
};
