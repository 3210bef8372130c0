#pragma once
// A dialog's read-only table of whole rows, its columns as a model describes them.

#include "presenter/DialogParts.h"

#include <vector>

class QTableWidget;
class QWidget;

// One row is chosen at a time, the arrows, Home and End move through the rows, Tab leaves
// the table, the last column takes the rest of the width; in_minimumWidth (may be null)
// receives the columns' width with the frame.
QTableWidget* MakeDialogTable(QWidget* in_parent, const std::vector<TDialogColumn>& in_columns, int in_rows,
                              double in_scale, int* out_minimumWidth = nullptr);
