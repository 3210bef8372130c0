/*
 * Shows the window's header next to another header, one row per word, and marks the rows whose
 * words differ. The constructor counts the differences for the summary, builds the table with
 * fixed column widths, and fills it in FillRows. It then sizes the table to show every row and
 * sets up the two buttons. The mark is kept only in the cells' styling, so RowMarked reads it back
 * from the bold font. ShowOtherSource puts the source in front of the saved summary.
 */
#include "TCompareDialog.h"

#include "DesignPixels.h"
#include "QtTexts.h"
#include "WordTexts.h"
#include "controls/TValueListEditor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Differing rows: bold, dark red on a light amber. In grey-scale the text still reads as
// dark on a visibly tinted row, and the bold face and the mark carry it alone.
const QColor MarkedText(150, 0, 0);
const QColor MarkedBackground(255, 221, 160);

} // namespace

TCompareDialog::TCompareDialog(const QString& in_title, const QString& in_otherName, const TSettingsHeader& in_window,
                               const TSettingsHeader& in_other, QWidget* in_parent)
    : QDialog(in_parent), m_scale(DesignScale())
{
    // Takes the parent's font, so row heights and the mark size follow the main window.
    if (in_parent) setFont(in_parent->font());
    setObjectName(QStringLiteral("dlgCompare"));
    setWindowTitle(in_title);

    // The summary is kept apart so that ShowOtherSource can prefix it again without stacking
    // earlier prefixes.
    m_summary = QString::fromStdString(ComparisonSummary(CompareHeaders(in_window, in_other).size()));
    lbSummary = new QLabel(m_summary, this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    // A long path wraps instead of widening the dialog.
    lbSummary->setWordWrap(true);
    QFont summaryFont = lbSummary->font();
    summaryFont.setBold(true);
    lbSummary->setFont(summaryFont);

    // The row count is fixed at the header's word count; FillRows fills every one of them.
    tblWords = new QTableWidget(TSettingsHeader::WordCount, ColumnCount, this);
    tblWords->setObjectName(QStringLiteral("tblWords"));
    tblWords->setHorizontalHeaderLabels(
        {QtText(TText::TableKeyTitle), QtText(TText::CompareColumnField), QtText(TText::CompareColumnWindow), in_otherName});
    tblWords->verticalHeader()->hide();
    tblWords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblWords->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblWords->setSelectionMode(QAbstractItemView::SingleSelection);
    tblWords->setTabKeyNavigation(false);
    tblWords->verticalHeader()->setMinimumSectionSize(1);
    // Row height comes from the dialog's font metrics plus a scaled gap of 4.
    tblWords->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + Scaled(4));
    tblWords->setColumnWidth(ColumnWord, Scaled(78));
    tblWords->setColumnWidth(ColumnField, Scaled(140));
    tblWords->setColumnWidth(ColumnWindow, Scaled(190));
    tblWords->horizontalHeader()->setStretchLastSection(true);
    FillRows(in_window, in_other);

    // All sixteen rows at once, without scrolling.
    const int tableHeight = tblWords->horizontalHeader()->sizeHint().height()
        + TSettingsHeader::WordCount * tblWords->verticalHeader()->defaultSectionSize() + 2 * tblWords->frameWidth();
    // The minimum width is the three fixed columns plus 190 for the other side; at scale 1 that is
    // 598 plus both frames. For example, a 24-pixel header, 16 rows of 20 pixels and a frame of 1
    // give a height of 346.
    tblWords->setMinimumSize(Scaled(78 + 140 + 190 + 190) + 2 * tblWords->frameWidth(), tableHeight);

    btnTake = new QPushButton(QtText(TText::CompareTake), this);
    btnTake->setObjectName(QStringLiteral("btnTake"));
    btnClose = new QPushButton(QtText(TText::CompareClose), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* button : {btnTake, btnClose}) button->setMinimumSize(Scaled(90), Scaled(25));
    // Enter closes; taking the other values needs a deliberate choice. With nothing to take,
    // taking is not offered.
    btnClose->setDefault(true);
    // Without auto-default, Enter still presses Close while Take has the focus.
    btnTake->setAutoDefault(false);
    // The headers are compared again; with no differing word, Take stays disabled.
    btnTake->setEnabled(!CompareHeaders(in_window, in_other).empty());
    // Take accepts and Close rejects; the caller reads which one ended the dialog.
    connect(btnTake, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTake);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Scaled(8), Scaled(8), Scaled(8), Scaled(8));
    layout->setSpacing(Scaled(6));
    layout->addWidget(lbSummary);
    layout->addWidget(tblWords);
    layout->addLayout(buttons);

    ChainTabOrder({tblWords, btnTake, btnClose});
    // Close starts with the focus, although the table comes first in the tab order.
    btnClose->setFocus();
}

int TCompareDialog::Scaled(int in_pixels) const { return ScaledPixels(in_pixels, m_scale); }

void TCompareDialog::FillRows(const TSettingsHeader& in_window, const TSettingsHeader& in_other)
{
    // The same diamond as the value list's change mark, in the dark red of marked rows.
    const QIcon mark = TValueListEditor::ChangeMarkIcon(MarkedText, fontMetrics().height() - Scaled(4));
    // Header words are numbered from 1 and table rows from 0, so word 1 is row 0.
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index) {
        const int row = index - 1;
        // Rows differ by their raw header words, not by the texts shown.
        const bool differs = in_window.getHeaderWord(index) != in_other.getHeaderWord(index);
        const QString texts[ColumnCount] = {WordKeyText(index), FieldLabelText(index),
                                            WordWithFieldText(in_window, index), WordWithFieldText(in_other, index)};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* cell = new QTableWidgetItem(texts[column]);
            // Cells can be selected but not edited.
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (differs) {
                QFont font = tblWords->font();
                font.setBold(true);
                cell->setFont(font);
                // Fixed colours rather than palette colours, so a marked row looks the same under
                // any scheme.
                cell->setForeground(MarkedText);
                cell->setBackground(MarkedBackground);
            }
            tblWords->setItem(row, column, cell);
        }
        // Only the word column carries the icon.
        if (differs) tblWords->item(row, ColumnWord)->setIcon(mark);
    }
}

void TCompareDialog::ShowOtherSource(const QString& in_source)
{
    // The source replaces any earlier one, since m_summary holds only the count text.
    lbSummary->setText(in_source + QStringLiteral(": ") + m_summary);
}

bool TCompareDialog::RowMarked(int in_row) const
{
    const QTableWidgetItem* cell = tblWords->item(in_row, ColumnWord);
    // A row is marked when its word cell is bold; a row outside the table has no item and reads as
    // unmarked.
    return cell && cell->font().bold();
}
