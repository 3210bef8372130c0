/*
 * Shows a TComparison as a modal table of words and lets the user tick the differing rows before
 * taking them. The constructor fills the table once from the model's rows. Each tick goes to the
 * model through Tick, and ShowTicks then redraws every box and the Take button from the model's
 * state, so the view keeps no selection of its own. ShowLooks paints colours, bold and the change
 * mark, and runs again whenever the palette changes. The buttons hand the dialog to the model's
 * TakeClick or CloseClick, and Close ends it as accepted or rejected.
 */
#include "TQtComparisonDialog.h"

#include "DesignPixels.h"
#include "DialogTable.h"
#include "controls/TValueListEditor.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QColor ColourOf(const TRgb& in_colour) { return QColor(in_colour.Red, in_colour.Green, in_colour.Blue); }

QString Q(const std::string& in_text) { return QString::fromStdString(in_text); }

} // namespace

TQtComparisonDialog::TQtComparisonDialog(TComparison& ref_model, QWidget* in_parent)
    : QDialog(in_parent), m_model(ref_model), m_scale(DesignScale())
{
    // Takes the parent's font, so the summary and table match the window that opened the dialog.
    if (in_parent) setFont(in_parent->font());
    setObjectName(QStringLiteral("dlgCompare"));
    setWindowTitle(Q(m_model.Title()));

    lbSummary = new QLabel(Q(m_model.Summary()), this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    // A long path wraps instead of widening the dialog.
    lbSummary->setWordWrap(true);
    QFont summaryFont = lbSummary->font();
    summaryFont.setBold(true);
    lbSummary->setFont(summaryFont);

    int tableWidth = 0;
    // The table gets one row per model row, and tableWidth comes back filled for the minimum size
    // set below.
    tblWords = MakeDialogTable(this, m_model.Columns(), static_cast<int>(m_model.Rows().size()), m_scale, &tableWidth);
    tblWords->setObjectName(QStringLiteral("tblWords"));
    FillRows();

    // All rows at once, without scrolling.
    const int tableHeight = tblWords->horizontalHeader()->sizeHint().height() +
                            tblWords->rowCount() * tblWords->verticalHeader()->defaultSectionSize() +
                            2 * tblWords->frameWidth();
    // For a 24-pixel header, 5 rows of 22 pixels and a 1-pixel frame, the minimum height is 24 +
    // 110 + 2 = 136.
    tblWords->setMinimumSize(tableWidth, tableHeight);

    btnTake = new QPushButton(Q(m_model.TakeText()), this);
    btnTake->setObjectName(QStringLiteral("btnTake"));
    btnClose = new QPushButton(Q(m_model.CloseText()), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* button : {btnTake, btnClose}) button->setMinimumSize(Scaled(90), Scaled(25));
    // Enter closes the dialog rather than taking the words, because Take is neither default nor
    // auto-default.
    btnClose->setDefault(true);
    btnTake->setAutoDefault(false);
    // Must run after btnTake exists, since ShowTicks enables it from the model; it also sets the
    // first check states.
    ShowTicks();
    connect(tblWords, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* in_cell) {
        // Only the word column carries a tick box, so changes to other cells are not ticks.
        if (in_cell->column() != TComparison::ColumnWord) return;
        // Table rows follow the model's rows in order, so the cell's row is the model's row index;
        // ShowTicks then shows whatever the model now holds, which can differ from the click.
        m_model.Tick(in_cell->row(), in_cell->checkState() == Qt::Checked);
        ShowTicks();
    });
    connect(btnTake, &QPushButton::clicked, this, [this] { m_model.TakeClick(*this); });
    connect(btnClose, &QPushButton::clicked, this, [this] { m_model.CloseClick(*this); });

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
    btnClose->setFocus();
}

// Uses the design scale read once in the constructor, so every size in this dialog uses the same
// factor.
int TQtComparisonDialog::Scaled(int in_pixels) const { return ScaledPixels(in_pixels, m_scale); }

// Creates one read-only cell per row and column from the row's Texts, in model order. Only the
// word cell of a differing row is checkable, which RowTicked and the tick handler rely on. Ends by
// painting the looks, which needs the cells to exist.
void TQtComparisonDialog::FillRows()
{
    int row = 0;
    for (const TComparisonRow& words : m_model.Rows()) {
        for (int column = 0; column < TComparison::ColumnCount; ++column) {
            auto* cell = new QTableWidgetItem(Q(words.Texts[static_cast<std::size_t>(column)]));
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                           (words.Differs && column == TComparison::ColumnWord ? Qt::ItemIsUserCheckable
                                                                               : Qt::NoItemFlags));
            tblWords->setItem(row, column, cell);
        }
        ++row;
    }
    ShowLooks();
}

// Any difference between the application's palette and the style's standard one counts as high
// contrast, including a palette the application sets itself.
bool TQtComparisonDialog::HighContrast()
{
    // Qt names no high-contrast scheme; where the desktop gives one (a high-contrast theme), the
    // application's palette holds it instead of the style's own colours.
    return QApplication::palette() != QApplication::style()->standardPalette();
}

void TQtComparisonDialog::ShowLooks()
{
    if (!tblWords || !tblWords->item(0, 0)) return; // a palette change before the rows exist
    const bool highContrast = HighContrast();
    QFont bold = tblWords->font();
    bold.setBold(true);
    // Blocks itemChanged while fonts, colours and icons change; otherwise each change to a word
    // cell would reach the tick handler and resend that cell's current check state to the model.
    const QSignalBlocker quiet(tblWords);
    int row = 0;
    for (const TComparisonRow& words : m_model.Rows()) {
        const TComparisonRowLook look = TComparison::RowLook(words, highContrast);
        for (int column = 0; column < TComparison::ColumnCount; ++column) {
            QTableWidgetItem* cell = tblWords->item(row, column);
            cell->setFont(look.Bold ? bold : tblWords->font());
            cell->setForeground(look.Text ? QBrush(ColourOf(*look.Text)) : QBrush());
            cell->setBackground(look.Background ? QBrush(ColourOf(*look.Background)) : QBrush());
        }
        // The mark takes the row's text colour, or the palette's text colour where the look sets
        // none, so it matches the row's words.
        const QColor markColour = look.Text ? ColourOf(*look.Text) : palette().color(QPalette::Text);
        // The icon height follows the font: with a 16-pixel line and Scaled(4) giving 4, the mark
        // is 12 pixels high.
        tblWords->item(row, TComparison::ColumnWord)
            ->setIcon(look.Mark ? TValueListEditor::ChangeMarkIcon(markColour, fontMetrics().height() - Scaled(4))
                                : QIcon());
        ++row;
    }
}

void TQtComparisonDialog::changeEvent(QEvent* in_event)
{
    // The base class handles the event first; a palette change then repaints every row in the new
    // scheme.
    QDialog::changeEvent(in_event);
    // The desktop changed its scheme while the dialog is open.
    if (in_event->type() == QEvent::PaletteChange) ShowLooks();
}

// Sets the box of each differing row from the model's Ticked flag and enables Take by TakeEnabled.
// Rows that do not differ get no check state and so show no box.
void TQtComparisonDialog::ShowTicks()
{
    // Setting a box reports itemChanged again; the model then hears what it already holds.
    const QSignalBlocker quiet(tblWords);
    int row = 0;
    for (const TComparisonRow& words : m_model.Rows()) {
        if (words.Differs)
            tblWords->item(row, TComparison::ColumnWord)->setCheckState(words.Ticked ? Qt::Checked : Qt::Unchecked);
        ++row;
    }
    btnTake->setEnabled(m_model.TakeEnabled());
}

std::optional<bool> TQtComparisonDialog::RowTicked(int in_row) const
{
    const QTableWidgetItem* cell = tblWords->item(in_row, TComparison::ColumnWord);
    // A missing cell, or one without the checkable flag, is a row with no box, reported as nullopt
    // rather than false.
    if (!cell || !(cell->flags() & Qt::ItemIsUserCheckable)) return std::nullopt;
    return cell->checkState() == Qt::Checked;
}

// Ends the modal loop: Accepted when the words were taken, Rejected otherwise.
void TQtComparisonDialog::Close(bool in_taken) { done(in_taken ? QDialog::Accepted : QDialog::Rejected); }

bool TQtComparisonDialog::RowMarked(int in_row) const
{
    const QTableWidgetItem* cell = tblWords->item(in_row, TComparison::ColumnWord);
    // True only when the word cell has both the bold font and the change-mark icon; either one
    // alone does not count.
    return cell && cell->font().bold() && !cell->icon().isNull();
}
