/*
 * A two-column table of keys and values. AppendRow puts a key cell that takes no edits and is
 * shaded like a button beside an editable value cell. SetRowMarked flags a row with bold text, a
 * tooltip and a diamond icon on the key, and RowMarked and RowToolTip read the mark back from the
 * key cell. Row height follows the font and is renewed on every font change.
 */
#include "TValueListEditor.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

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
    // Edits start by double-click, the edit key or any typed key. Key cells refuse edits because
    // their flags lack ItemIsEditable.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    FitRowsToFont();
}

void TValueListEditor::FitRowsToFont()
{
    // Rows as high as a line of text, so all sixteen words fit the table's height at once.
    verticalHeader()->setMinimumSectionSize(1);
    // The minimum of 1 lets the default go below the header's usual minimum. The 4 pixels are
    // margin, so a font 16 pixels high gives rows of 20.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void TValueListEditor::changeEvent(QEvent* in_event)
{
    QTableWidget::changeEvent(in_event);
    // Sent after the new font is in place, so FitRowsToFont measures it.
    if (in_event->type() == QEvent::FontChange) FitRowsToFont();
}

void TValueListEditor::Clear() { setRowCount(0); }

void TValueListEditor::AppendRow(const QString& in_key, const QString& in_value)
{
    const int row = rowCount();
    insertRow(row);
    auto* keyItem = new QTableWidgetItem(in_key);
    // Enabled only, so the cell can be neither selected nor edited.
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

void TValueListEditor::SetRowMarked(int in_row, bool in_marked, const QString& in_toolTip)
{
    // Both cells take the bold and the tooltip, and a row without a cell in a column skips that
    // column.
    for (int column = 0; column < 2; ++column) {
        QTableWidgetItem* cell = item(in_row, column);
        if (!cell) continue;
        QFont font = cell->font();
        font.setBold(in_marked);
        cell->setFont(font);
        cell->setToolTip(in_marked ? in_toolTip : QString());
    }
    // The icon is 4 pixels smaller than a line of text and drawn in the text colour.
    if (QTableWidgetItem* key = item(in_row, 0))
        key->setIcon(in_marked ? ChangeMarkIcon(palette().color(QPalette::Text), fontMetrics().height() - 4) : QIcon());
}

bool TValueListEditor::RowMarked(int in_row) const
{
    const QTableWidgetItem* key = item(in_row, 0);
    // The bold key font is the only record of the mark.
    return key && key->font().bold();
}

QString TValueListEditor::RowToolTip(int in_row) const
{
    const QTableWidgetItem* key = item(in_row, 0);
    return key ? key->toolTip() : QString();
}

QIcon TValueListEditor::ChangeMarkIcon(const QColor& in_color, int in_size)
{
    // Kept at 6 pixels or more, so a tiny font still gives a visible diamond.
    const int size = std::max(6, in_size);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(in_color);
    const qreal half = size / 2.0;
    // Corners sit at the middle of each edge, 0.5 pixels in so the antialiased edge stays inside
    // the pixmap. For size 12 they are (6, 0.5), (11.5, 6), (6, 11.5) and (0.5, 6).
    const QPointF diamond[] = {{half, 0.5}, {size - 0.5, half}, {half, size - 0.5}, {0.5, half}};
    painter.drawPolygon(diamond, 4);
    // The painter is ended before the pixmap goes into the icon.
    painter.end();
    return QIcon(pixmap);
}
