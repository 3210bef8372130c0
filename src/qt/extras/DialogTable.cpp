/*
 * Builds a read-only, whole-row-selecting table whose column titles and widths come from
 * TDialogColumn entries, scaled by in_scale. It also reports the width needed to show every column
 * inside the frame.
 */
#include "DialogTable.h"

#include "DesignPixels.h"
#include "controls/TRowTable.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* MakeDialogTable(QWidget* in_parent, const std::vector<TDialogColumn>& in_columns, int in_rows,
                              double in_scale, int* out_minimumWidth)
{
    auto* table = new TRowTable(in_rows, static_cast<int>(in_columns.size()), in_parent);
    QStringList titles;
    // The frame counts on both sides; with a frame of 1 and scaled column widths of 150 and 300,
    // the width is 452.
    int width = 2 * table->frameWidth();
    for (std::size_t column = 0; column < in_columns.size(); ++column) {
        titles << QString::fromStdString(in_columns[column].Title);
        table->setColumnWidth(static_cast<int>(column), ScaledPixels(in_columns[column].Width, in_scale));
        width += ScaledPixels(in_columns[column].Width, in_scale);
    }
    table->setHorizontalHeaderLabels(titles);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->setMinimumSectionSize(1);
    // Rows are one text line plus a scaled gap, with the minimum section size lowered so this
    // height holds.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + ScaledPixels(4, in_scale));
    table->horizontalHeader()->setStretchLastSection(true);
    // Only written when the caller asked for it.
    if (out_minimumWidth) *out_minimumWidth = width;
    return table;
}
