/*
 * A dialog that only shows what its TEarlierStates model pushes and reports clicks back to it. The
 * model fills it through ShowSummary, ShowRows, ShowChosen, EnableCommands and Close. The dialog
 * answers with Choose, CompareClick and TakeClick. The m_showing flag marks model-driven table
 * changes, so a current-cell change made for the model is not reported back to it as a choice. The
 * dialog registers as the model's view once every widget exists, and unregisters in its
 * destructor.
 */
#include "THistoryDialog.h"

#include "DesignPixels.h"
#include "QtTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

THistoryDialog::THistoryDialog(TEarlierStates& ref_model, QWidget* in_parent)
    : QDialog(in_parent), m_model(ref_model), m_scale(DesignScale())
{
    // Takes the parent's font, so row heights follow the main window.
    if (in_parent) setFont(in_parent->font());
    setObjectName(QStringLiteral("dlgEarlierStates"));
    setWindowTitle(QtText(TText::EarlierStatesTitle));

    lbSummary = new QLabel(this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    // A long folder wraps instead of widening the dialog.
    lbSummary->setWordWrap(true);

    tblEntries = new QTableWidget(0, ColumnCount, this);
    tblEntries->setObjectName(QStringLiteral("tblEntries"));
    tblEntries->setHorizontalHeaderLabels(
        {QtText(TText::EarlierStatesColumnTime), QtText(TText::EarlierStatesColumnPort),
         QtText(TText::EarlierStatesColumnKind), QtText(TText::EarlierStatesColumnDifferences)});
    tblEntries->verticalHeader()->hide();
    tblEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    tblEntries->setTabKeyNavigation(false);
    // Lines stay on one line; the differences column gets its full text as a tooltip instead.
    tblEntries->setWordWrap(false);
    tblEntries->verticalHeader()->setMinimumSectionSize(1);
    tblEntries->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + Scaled(4));
    tblEntries->setColumnWidth(ColumnTime, Scaled(130));
    tblEntries->setColumnWidth(ColumnPort, Scaled(110));
    tblEntries->setColumnWidth(ColumnKind, Scaled(140));
    tblEntries->horizontalHeader()->setStretchLastSection(true);
    // The minimum width is the three fixed columns plus 300 for the differences.
    tblEntries->setMinimumSize(Scaled(130 + 110 + 140 + 300), Scaled(260));

    btnCompare = new QPushButton(QtText(TText::EarlierStatesCompare), this);
    btnCompare->setObjectName(QStringLiteral("btnCompare"));
    btnTake = new QPushButton(QtText(TText::CompareTake), this);
    btnTake->setObjectName(QStringLiteral("btnTake"));
    btnClose = new QPushButton(QtText(TText::CompareClose), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* button : {btnCompare, btnTake, btnClose}) {
        button->setMinimumSize(Scaled(90), Scaled(25));
        // No button becomes default by taking the focus, so only Close answers Enter.
        button->setAutoDefault(false);
    }
    // As in the comparison: Enter closes; taking an earlier state needs a deliberate choice.
    btnClose->setDefault(true);

    // What the model calls of the window runs behind the window's guard.
    connect(tblEntries, &QTableWidget::currentCellChanged, this, [this](int in_row) {
        // Only the new row of the signal is used; changes made while showing the model's state are
        // not reported back.
        if (!m_showing) m_model.Choose(in_row);
    });
    // A double-click on a row acts like the Compare button.
    connect(tblEntries, &QTableWidget::cellDoubleClicked, this, [this] { m_model.CompareClick(); });
    connect(btnCompare, &QPushButton::clicked, this, [this] { m_model.CompareClick(); });
    connect(btnTake, &QPushButton::clicked, this, [this] { m_model.TakeClick(); });
    // Close rejects directly, without going through the model.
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
    // Registration comes after every widget exists, since the Show methods use them.
    m_model.SetView(this);
    tblEntries->setFocus();
}

THistoryDialog::~THistoryDialog() { m_model.SetView(nullptr); }

int THistoryDialog::Scaled(int in_pixels) const { return ScaledPixels(in_pixels, m_scale); }

void THistoryDialog::ShowSummary(const std::string& in_text) { lbSummary->setText(QString::fromStdString(in_text)); }

void THistoryDialog::ShowRows(const std::vector<TEarlierStateRow>& in_rows)
{
    // Setting the row count can move the current cell and raise currentCellChanged, so the guard
    // is set first.
    m_showing = true;
    tblEntries->setRowCount(static_cast<int>(in_rows.size()));
    for (int row = 0; row < tblEntries->rowCount(); ++row) {
        const TEarlierStateRow& entry = in_rows[static_cast<std::size_t>(row)];
        const std::string* texts[ColumnCount] = {&entry.Time, &entry.Port, &entry.Kind, &entry.Differences};
        for (int column = 0; column < ColumnCount; ++column) {
            // Each cell is made new; setItem replaces any item left from an earlier call.
            auto* cell = new QTableWidgetItem(QString::fromStdString(*texts[column]));
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // A long list of differences is read in full from its tooltip.
            if (column == ColumnDifferences) cell->setToolTip(cell->text());
            tblEntries->setItem(row, column, cell);
        }
    }
    // From here on, a change of the current cell is the user's and goes to the model.
    m_showing = false;
}

void THistoryDialog::ShowChosen(int in_row)
{
    m_showing = true;
    // A negative row means no choice: the selection is cleared and the current cell becomes -1,
    // -1.
    if (in_row < 0) tblEntries->clearSelection();
    // A valid row is made current at its time column.
    tblEntries->setCurrentCell(in_row, in_row < 0 ? -1 : ColumnTime);
    m_showing = false;
}

void THistoryDialog::EnableCommands(bool in_compare, bool in_take)
{
    btnCompare->setEnabled(in_compare);
    btnTake->setEnabled(in_take);
}

// When the model closes the dialog it ends accepted, unlike the Close button, which rejects.
void THistoryDialog::Close() { accept(); }
