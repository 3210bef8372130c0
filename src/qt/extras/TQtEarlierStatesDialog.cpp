/*
 * Shows the model's list of earlier states in a table with Compare, Take and Close buttons, and
 * becomes the model's view once SetView runs at the end of the constructor. The user's row choice,
 * double-clicks and button clicks go to the model. The model answers through ShowSummary,
 * ShowRows, ShowChosen, EnableCommands, Confirm and Close. The m_showing flag covers the stretches
 * in which the dialog itself moves the current cell, so the model is not told of a choice it made.
 * The destructor takes the view back from the model.
 */
#include "TQtEarlierStatesDialog.h"

#include "DesignPixels.h"
#include "DialogTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& in_text) { return QString::fromStdString(in_text); }

} // namespace

TQtEarlierStatesDialog::TQtEarlierStatesDialog(TEarlierStates& ref_model, QWidget* in_parent)
    : QDialog(in_parent), m_model(ref_model), m_scale(DesignScale())
{
    if (in_parent) setFont(in_parent->font());
    setObjectName(QStringLiteral("dlgEarlierStates"));
    setWindowTitle(Q(m_model.Title()));

    lbSummary = new QLabel(this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    // A long folder wraps instead of widening the dialog.
    lbSummary->setWordWrap(true);

    int tableWidth = 0;
    // The table starts with no rows; its rows come through ShowRows.
    tblEntries = MakeDialogTable(this, m_model.Columns(), 0, m_scale, &tableWidth);
    tblEntries->setObjectName(QStringLiteral("tblEntries"));
    // Keeps each row one line high; the full differences text is in the cell's tooltip.
    tblEntries->setWordWrap(false);
    // The minimum height is fixed at 260 design pixels, since the number of rows is not known yet.
    tblEntries->setMinimumSize(tableWidth, Scaled(260));

    btnCompare = new QPushButton(Q(m_model.CompareText()), this);
    btnCompare->setObjectName(QStringLiteral("btnCompare"));
    btnTake = new QPushButton(Q(m_model.TakeText()), this);
    btnTake->setObjectName(QStringLiteral("btnTake"));
    btnClose = new QPushButton(Q(m_model.CloseText()), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* button : {btnCompare, btnTake, btnClose}) {
        button->setMinimumSize(Scaled(90), Scaled(25));
        button->setAutoDefault(false);
    }
    // Enter goes to Close rather than to whichever button has the focus.
    btnClose->setDefault(true);

    // What the model calls of the window runs behind the window's guard.
    connect(tblEntries, &QTableWidget::currentCellChanged, this, [this](int in_row) {
        // currentCellChanged also fires when ShowRows or ShowChosen moves the current cell; the
        // flag keeps those moves from coming back as Choose.
        if (!m_showing) m_model.Choose(in_row);
    });
    connect(tblEntries, &QTableWidget::cellDoubleClicked, this, [this](int in_row) { m_model.DoubleClick(in_row); });
    connect(btnCompare, &QPushButton::clicked, this, [this] { m_model.CompareClick(); });
    connect(btnTake, &QPushButton::clicked, this, [this] { m_model.TakeClick(); });
    // Close rejects directly without asking the model, unlike Compare and Take.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCompare);
    buttons->addWidget(btnTake);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Scaled(8), Scaled(8), Scaled(8), Scaled(8));
    layout->setSpacing(Scaled(6));
    layout->addWidget(lbSummary);
    layout->addWidget(tblEntries);
    layout->addLayout(buttons);

    ChainTabOrder({tblEntries, btnCompare, btnTake, btnClose});
    // Registered last, because every view method touches the widgets built above, so they must
    // exist before the model can call them.
    m_model.SetView(this);
    tblEntries->setFocus();
}

// Clears the model's view, so it is not left pointing at this dialog once it is gone.
TQtEarlierStatesDialog::~TQtEarlierStatesDialog() { m_model.SetView(nullptr); }

int TQtEarlierStatesDialog::Scaled(int in_pixels) const { return ScaledPixels(in_pixels, m_scale); }

void TQtEarlierStatesDialog::ShowSummary(const std::string& in_text) { lbSummary->setText(Q(in_text)); }

void TQtEarlierStatesDialog::ShowRows(const std::vector<TEarlierStateRow>& in_rows)
{
    m_showing = true;
    // Resizing the table can move the current cell, which the flag keeps from the model; each cell
    // is then replaced with a read-only item.
    tblEntries->setRowCount(static_cast<int>(in_rows.size()));
    for (int row = 0; row < tblEntries->rowCount(); ++row) {
        const TEarlierStateRow& entry = in_rows[static_cast<std::size_t>(row)];
        // The field pointers are listed in the table's column order, so reordering the columns
        // means reordering this list.
        const std::string* texts[TEarlierStates::ColumnCount] = {&entry.Time, &entry.Port, &entry.Kind,
                                                                 &entry.Differences};
        for (int column = 0; column < TEarlierStates::ColumnCount; ++column) {
            auto* cell = new QTableWidgetItem(QString::fromStdString(*texts[column]));
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // A long list of differences is read in full from its tooltip.
            if (column == TEarlierStates::ColumnDifferences) cell->setToolTip(cell->text());
            tblEntries->setItem(row, column, cell);
        }
    }
    m_showing = false;
}

void TQtEarlierStatesDialog::ShowChosen(int in_row)
{
    m_showing = true;
    // A negative row clears the selection and sets the current cell to (-1, -1), so no row is
    // chosen; otherwise the first column of that row becomes current.
    if (in_row < 0) tblEntries->clearSelection();
    tblEntries->setCurrentCell(in_row, in_row < 0 ? -1 : 0);
    m_showing = false;
}

void TQtEarlierStatesDialog::EnableCommands(bool in_compare, bool in_take)
{
    btnCompare->setEnabled(in_compare);
    btnTake->setEnabled(in_take);
}

bool TQtEarlierStatesDialog::Confirm(const std::string& in_question)
{
    // No is the default button, so Enter alone does not confirm; only Yes returns true.
    QMessageBox box(QMessageBox::Question, windowTitle(), Q(in_question), QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The model closes the dialog as accepted, whereas the Close button rejects it.
void TQtEarlierStatesDialog::Close() { accept(); }
