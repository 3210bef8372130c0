/*
 * Mirrors a value-list model in a two-column table. The model holds each row's key, value, mark
 * and tooltip. It reports changes through RowsCleared, RowAppended and RowMarkChanged, which build
 * or restyle the QTableWidget items. The public getters and setters go to the model rather than to
 * the cells. Both constructors register the table as the model's view in Init, and the destructor
 * takes it away again. Key backgrounds and marks are drawn from the palette and font, so
 * changeEvent reapplies them when either changes.
 */
#include "TValueListEditor.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

TValueListEditor::TValueListEditor(const QString& in_keyTitle, const QString& in_valueTitle, QWidget* in_parent)
    : TRowTable(0, 2, in_parent), m_ownModel(std::make_unique<TValueListModel>()), m_model(*m_ownModel)
{
    Init();
    setHorizontalHeaderLabels({in_keyTitle, in_valueTitle});
}

TValueListEditor::TValueListEditor(TValueListModel& ref_model, QWidget* in_parent)
    : TRowTable(0, 2, in_parent), m_model(ref_model)
{
    Init();
    setHorizontalHeaderLabels({QString(), QString()});
    // The shared model may already hold rows that this table never received, so they are built
    // here in order, with their marks.
    for (int row = 0; row < m_model.RowCount(); ++row) {
        const TValueListModel::TRow& shown = m_model.Row(row);
        RowAppended(shown.Key, shown.Value);
        if (shown.Marked) RowMarkChanged(row, true, shown.ToolTip);
    }
}

// Unregisters so that the model no longer holds a pointer to this table once it is destroyed.
TValueListEditor::~TValueListEditor() { m_model.SetView(nullptr); }

void TValueListEditor::Init()
{
    m_model.SetView(this);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // Reached by a click only, and Tab leaves it instead of walking its cells.
    setFocusPolicy(Qt::ClickFocus);
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Read-only as in the other front end: nothing would read a typed value back.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    FitRowsToFont();
}

void TValueListEditor::FitRowsToFont()
{
    // Rows as high as a line of text, so all sixteen words fit the table's height at once.
    verticalHeader()->setMinimumSectionSize(1);
    // Lowering the minimum first lets the default height go below the style's usual minimum; with
    // a 16-pixel font height each row is 20 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void TValueListEditor::changeEvent(QEvent* in_event)
{
    TRowTable::changeEvent(in_event);
    // The base class handles the event first; a new font changes the row height.
    if (in_event->type() == QEvent::FontChange) FitRowsToFont();
    // A new palette (a high-contrast scheme): the key column and the marks take its colours.
    if (in_event->type() == QEvent::PaletteChange)
        for (int row = 0; row < rowCount(); ++row) {
            // The key background was copied from the old palette when the item was made, so it is
            // taken again.
            if (QTableWidgetItem* key = item(row, 0)) key->setBackground(palette().button());
            const TValueListModel::TRow& shown = m_model.Row(row);
            // The mark icon was painted in the old text colour, so marked rows are drawn again.
            if (shown.Marked) RowMarkChanged(row, true, shown.ToolTip);
        }
}

void TValueListEditor::AppendRow(const QString& in_key, const QString& in_value)
{
    // Only the model is changed here; the cells themselves are made in RowAppended.
    m_model.AppendRow(in_key.toStdString(), in_value.toStdString());
}

// Reads from the model, not from the cell, so the text is the model's own string.
QString TValueListEditor::Key(int in_row) const { return QString::fromStdString(m_model.Row(in_row).Key); }

QString TValueListEditor::ValueText(int in_row) const { return QString::fromStdString(m_model.Row(in_row).Value); }

void TValueListEditor::SetRowMarked(int in_row, bool in_marked, const QString& in_toolTip)
{
    m_model.SetRowMarked(in_row, in_marked, in_toolTip.toStdString());
}

bool TValueListEditor::RowMarked(int in_row) const { return m_model.Row(in_row).Marked; }

QString TValueListEditor::RowToolTip(int in_row) const { return QString::fromStdString(m_model.Row(in_row).ToolTip); }

// Setting the row count to zero deletes every item in the table.
void TValueListEditor::RowsCleared() { setRowCount(0); }

void TValueListEditor::RowAppended(const std::string& in_key, const std::string& in_value)
{
    // The new row goes at the end, so its index is the row count before insertion.
    const int row = rowCount();
    insertRow(row);
    auto* keyItem = new QTableWidgetItem(QString::fromStdString(in_key));
    // With only the enabled flag, the key cell cannot be selected or edited.
    keyItem->setFlags(Qt::ItemIsEnabled);
    // The fixed column looks like a header.
    keyItem->setBackground(palette().button());
    setItem(row, 0, keyItem);
    setItem(row, 1, new QTableWidgetItem(QString::fromStdString(in_value)));
}

void TValueListEditor::RowMarkChanged(int in_row, bool in_marked, const std::string& in_toolTip)
{
    const QString toolTip = QString::fromStdString(in_toolTip);
    // Both cells get the bold state and tooltip; a missing cell is skipped.
    for (int column = 0; column < 2; ++column) {
        QTableWidgetItem* cell = item(in_row, column);
        if (!cell) continue;
        QFont font = cell->font();
        font.setBold(in_marked);
        cell->setFont(font);
        cell->setToolTip(toolTip);
    }
    // Only the key cell carries the icon, sized four pixels under the font height (16 gives 12).
    if (QTableWidgetItem* key = item(in_row, 0))
        key->setIcon(in_marked ? ChangeMarkIcon(palette().color(QPalette::Text), fontMetrics().height() - 4) : QIcon());
}

QIcon TValueListEditor::ChangeMarkIcon(const QColor& in_color, int in_size)
{
    // Never smaller than 6 pixels, so a font height of 8 (giving 4) still yields 6.
    const int size = std::max(6, in_size);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(in_color);
    const qreal half = size / 2.0;
    // The corners sit at the middle of each edge, inset half a pixel against antialias clipping;
    // size 12 gives (6,0.5), (11.5,6), (6,11.5) and (0.5,6).
    const QPointF diamond[] = {{half, 0.5}, {size - 0.5, half}, {half, size - 0.5}, {0.5, half}};
    painter.drawPolygon(diamond, 4);
    // Painting is ended before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}
