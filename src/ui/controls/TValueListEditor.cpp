#include "TValueListEditor.h"

#include <QEvent>
#include <QHeaderView>

TValueListEditor::TValueListEditor(const QString& in_keyTitle, const QString& in_valueTitle, QWidget* in_parent)
    : QTableWidget(0, 2, in_parent)
{
    setHorizontalHeaderLabels({in_keyTitle, in_valueTitle});
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // Reached by a click only, and Tab leaves it instead of walking its cells.
    setFocusPolicy(Qt::ClickFocus);
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    FitRowsToFont();
}

void TValueListEditor::FitRowsToFont()
{
    // Rows as high as a line of text, so all sixteen words fit the table's height at once.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void TValueListEditor::changeEvent(QEvent* in_event)
{
    QTableWidget::changeEvent(in_event);
    if (in_event->type() == QEvent::FontChange) FitRowsToFont();
}

void TValueListEditor::Clear() { setRowCount(0); }

void TValueListEditor::AppendRow(const QString& in_key, const QString& in_value)
{
    const int row = rowCount();
    insertRow(row);
    auto* keyItem = new QTableWidgetItem(in_key);
    keyItem->setFlags(Qt::ItemIsEnabled);
    // The fixed column looks like a header.
    keyItem->setBackground(palette().button());
    setItem(row, 0, keyItem);
    setItem(row, 1, new QTableWidgetItem(in_value));
}

QString TValueListEditor::Key(int in_row) const
{
    const QTableWidgetItem* cell = item(in_row, 0);
    return cell ? cell->text() : QString();
}

QString TValueListEditor::ValueText(int in_row) const
{
    const QTableWidgetItem* cell = item(in_row, 1);
    return cell ? cell->text() : QString();
}
