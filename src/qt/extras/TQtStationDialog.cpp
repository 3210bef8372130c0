/*
 * Shows a TStationDialog: the recipe source, ticked lists of ports and kept fields, the serial
 * mode and field, the operator, the report folder, a grid of tiles, and Start, Retry and Close.
 * The widgets start from the model's values, and each user edit goes straight to the model. After
 * SetView, the model drives the dialog back through the Show methods, ShowMessage and Close. Wake,
 * set here, queues the model's Poll onto this dialog's thread. The destructor clears both the view
 * and Wake.
 */
#include "TQtStationDialog.h"

#include "DesignPixels.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& in_text) { return QString::fromStdString(in_text); }

// Formats a colour as a style-sheet value; for example red 255, green 0, blue 0 gives
// rgb(255,0,0).
QString Css(const TRgb& in_colour)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(in_colour.Red).arg(in_colour.Green).arg(in_colour.Blue);
}

// A ticked list of the model's choices; a tick goes to in_tick with the line's index.
QListWidget* ChoiceList(QWidget* in_parent, const std::vector<TStationChoice>& in_choices,
                        std::function<void(std::size_t, bool)> in_tick)
{
    // Items get their check states before the connect below, so the starting ticks never reach
    // in_tick. Any later itemChanged, whether a tick or another change, sends the item's row and
    // its current state.
    auto* list = new QListWidget(in_parent);
    for (const TStationChoice& choice : in_choices) {
        auto* item = new QListWidgetItem(Q(choice.Text), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(choice.Ticked ? Qt::Checked : Qt::Unchecked);
    }
    QObject::connect(list, &QListWidget::itemChanged, list, [list, in_tick](QListWidgetItem* in_item) {
        in_tick(static_cast<std::size_t>(list->row(in_item)), in_item->checkState() == Qt::Checked);
    });
    return list;
}

} // namespace

TQtStationDialog::TQtStationDialog(TStationDialog& ref_model, QWidget* in_parent)
    : QDialog(in_parent), m_model(ref_model), m_scale(DesignScale())
{
    // Every caption is the model's label for a text key.
    const auto L = [this](TText in_key) { return Q(m_model.Label(in_key)); };
    if (in_parent) setFont(in_parent->font());
    setObjectName(QStringLiteral("dlgStation"));
    setWindowTitle(L(TText::StationTitle));

    // The recipe.
    rbRecipeWindow = new QRadioButton(L(TText::StationRecipeWindow), this);
    rbRecipeFile = new QRadioButton(L(TText::StationRecipeFile), this);
    edRecipeFile = new QLineEdit(Q(m_model.RecipeFile()), this);
    edRecipeFile->setObjectName(QStringLiteral("edRecipeFile"));
    btnRecipeFile = new QPushButton(L(TText::StationRecipeChoose), this);
    btnRecipeFile->setObjectName(QStringLiteral("btnRecipeFile"));
    (m_model.RecipeFromWindow() ? rbRecipeWindow : rbRecipeFile)->setChecked(true);
    // Connected after the starting check, so setup sends nothing; toggled fires on both checking
    // and unchecking, so picking the file option reports UseWindowRecipe(false).
    connect(rbRecipeWindow, &QRadioButton::toggled, this, [this](bool in_on) { m_model.UseWindowRecipe(in_on); });
    // textEdited fires only for user typing, not for setText, so ShowRecipeFile does not echo the
    // model's path back into SetRecipeFile; typing a path also selects the file option.
    connect(edRecipeFile, &QLineEdit::textEdited, this, [this](const QString& in_text) {
        m_model.SetRecipeFile(in_text.toStdString());
        rbRecipeFile->setChecked(true);
    });
    connect(btnRecipeFile, &QPushButton::clicked, this, [this] {
        m_model.ChooseRecipeFileClick();
        // The model decides the recipe source; the file option is checked only once the model no
        // longer uses the window.
        if (!m_model.RecipeFromWindow()) rbRecipeFile->setChecked(true);
    });
    auto* recipe = new QGroupBox(L(TText::StationRecipe), this);
    auto* recipeLayout = new QGridLayout(recipe);
    recipeLayout->addWidget(rbRecipeWindow, 0, 0, 1, 3);
    recipeLayout->addWidget(rbRecipeFile, 1, 0);
    recipeLayout->addWidget(edRecipeFile, 1, 1);
    recipeLayout->addWidget(btnRecipeFile, 1, 2);

    // The ports and the kept fields, ticked.
    auto* portsLabel = new QLabel(L(TText::StationPorts), this);
    // A tick goes to the model with its line index, which is the position of that choice in
    // Ports().
    lstPorts = ChoiceList(this, m_model.Ports(), [this](std::size_t in_index, bool in_ticked) { m_model.TickPort(in_index, in_ticked); });
    lstPorts->setObjectName(QStringLiteral("lstPorts"));
    portsLabel->setBuddy(lstPorts);
    auto* keepLabel = new QLabel(L(TText::StationKeep), this);
    lstKeep = ChoiceList(this, m_model.KeptFields(),
                         [this](std::size_t in_index, bool in_ticked) { m_model.TickKeptField(in_index, in_ticked); });
    lstKeep->setObjectName(QStringLiteral("lstKeep"));
    keepLabel->setBuddy(lstKeep);
    for (QListWidget* list : {lstPorts, lstKeep}) list->setMinimumSize(Scaled(200), Scaled(120));

    // Who and where.
    cbSerialMode = new QComboBox(this);
    cbSerialMode->setObjectName(QStringLiteral("cbSerialMode"));
    for (const std::string& mode : m_model.SerialModeTexts()) cbSerialMode->addItem(Q(mode));
    // The combo's index is the TStationSerialMode value, so SerialModeTexts must list the modes in
    // the enum's order.
    cbSerialMode->setCurrentIndex(static_cast<int>(m_model.SerialMode()));
    // activated fires only on a user choice, not on the setCurrentIndex above.
    connect(cbSerialMode, qOverload<int>(&QComboBox::activated), this,
            [this](int in_index) { m_model.SetSerialMode(static_cast<TStationSerialMode>(in_index)); });
    // The serial field's label and text stay empty until the model calls ShowSerialField.
    lbSerial = new QLabel(this);
    edSerial = new QLineEdit(this);
    edSerial->setObjectName(QStringLiteral("edSerial"));
    lbSerial->setBuddy(edSerial);
    // Each keystroke sends the text so far; Enter, below, sends it as entered.
    connect(edSerial, &QLineEdit::textEdited, this, [this](const QString& in_text) { m_model.SetSerialText(in_text.toStdString()); });
    // A scanner types the number and Enter.
    connect(edSerial, &QLineEdit::returnPressed, this, [this] { m_model.SerialEntered(edSerial->text().toStdString()); });
    edOperator = new QLineEdit(Q(m_model.Operator()), this);
    edOperator->setObjectName(QStringLiteral("edOperator"));
    connect(edOperator, &QLineEdit::textEdited, this, [this](const QString& in_text) { m_model.SetOperator(in_text.toStdString()); });
    edReportFolder = new QLineEdit(Q(m_model.ReportFolder()), this);
    edReportFolder->setObjectName(QStringLiteral("edReportFolder"));
    connect(edReportFolder, &QLineEdit::textEdited, this,
            [this](const QString& in_text) { m_model.SetReportFolder(in_text.toStdString()); });
    auto* form = new QFormLayout;
    auto* serialsLabel = new QLabel(L(TText::StationSerials), this);
    serialsLabel->setBuddy(cbSerialMode);
    form->addRow(serialsLabel, cbSerialMode);
    form->addRow(lbSerial, edSerial);
    auto* operatorLabel = new QLabel(L(TText::StationOperator), this);
    operatorLabel->setBuddy(edOperator);
    form->addRow(operatorLabel, edOperator);
    auto* folderLabel = new QLabel(L(TText::StationReportFolder), this);
    folderLabel->setBuddy(edReportFolder);
    form->addRow(folderLabel, edReportFolder);

    auto* lists = new QGridLayout;
    lists->addWidget(portsLabel, 0, 0);
    lists->addWidget(lstPorts, 1, 0);
    lists->addWidget(keepLabel, 0, 1);
    lists->addWidget(lstKeep, 1, 1);
    // The form sits beside the two lists, in a third column.
    lists->addLayout(form, 1, 2);

    // Starts empty; ShowTiles adds one label per tile.
    tileGrid = new QGridLayout;
    tileGrid->setSpacing(Scaled(6));
    lbSummary = new QLabel(this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    lbSummary->setWordWrap(true);
    // The summary can be selected and copied with the mouse but not edited.
    lbSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnStart = new QPushButton(L(TText::StationStart), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnRetry = new QPushButton(L(TText::StationRetry), this);
    btnRetry->setObjectName(QStringLiteral("btnRetry"));
    btnClose = new QPushButton(L(TText::StationClose), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Enter belongs to the serial field (the scanner's), never to a button.
    for (QPushButton* button : {btnRecipeFile, btnStart, btnRetry, btnClose}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    for (QPushButton* button : {btnStart, btnRetry, btnClose}) button->setMinimumSize(Scaled(90), Scaled(25));
    connect(btnStart, &QPushButton::clicked, this, [this] { m_model.StartClick(); });
    connect(btnRetry, &QPushButton::clicked, this, [this] { m_model.RetryClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { m_model.CloseClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStart);
    buttons->addWidget(btnRetry);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Scaled(8), Scaled(8), Scaled(8), Scaled(8));
    layout->setSpacing(Scaled(6));
    layout->addWidget(recipe);
    layout->addLayout(lists);
    layout->addLayout(tileGrid);
    layout->addWidget(lbSummary);
    layout->addLayout(buttons);

    // These are the widgets that ShowCommands enables or disables together. edSerial is left out
    // because ShowSerialField sets its state, and the three bottom buttons are handled on their
    // own.
    m_choices = {rbRecipeWindow, rbRecipeFile, edRecipeFile, btnRecipeFile, lstPorts, lstKeep, cbSerialMode, edOperator, edReportFolder};
    ChainTabOrder({rbRecipeWindow, rbRecipeFile, edRecipeFile, btnRecipeFile, lstPorts, lstKeep, cbSerialMode, edSerial,
                   edOperator, edReportFolder, btnStart, btnRetry, btnClose});

    // The run's threads wake the model on this dialog's thread; a wake that comes after the
    // dialog went is dropped with it.
    m_model.Wake = [this] { QMetaObject::invokeMethod(this, [this] { m_model.Poll(); }, Qt::QueuedConnection); };
    // SetView comes after every widget exists, since the Show methods touch them.
    m_model.SetView(this);
    // The scanner types into the field that has the focus.
    if (m_model.SerialMode() == TStationSerialMode::Scan) edSerial->setFocus();
}

TQtStationDialog::~TQtStationDialog()
{
    // Both are cleared, so the model neither calls this view nor queues work onto it once it is
    // gone.
    m_model.SetView(nullptr);
    m_model.Wake = nullptr;
}

int TQtStationDialog::Scaled(int in_pixels) const { return ScaledPixels(in_pixels, m_scale); }

void TQtStationDialog::ShowTiles(const std::vector<TStationTile>& in_tiles)
{
    // Surplus labels are removed from the end, so the remaining tiles keep their grid cells.
    while (tiles.size() > in_tiles.size()) {
        delete tiles.back();
        tiles.pop_back();
    }
    while (tiles.size() < in_tiles.size()) {
        auto* tile = new QLabel(this);
        tile->setObjectName(QStringLiteral("tile%1").arg(tiles.size()));
        tile->setAlignment(Qt::AlignCenter);
        tile->setWordWrap(true);
        tile->setMinimumSize(Scaled(180), Scaled(110));
        tile->setTextFormat(Qt::RichText);
        // The grid has four columns; the tile at index 5 goes to row 5 / 4 = 1, column 5 % 4 = 1.
        const int columns = 4;
        tileGrid->addWidget(tile, static_cast<int>(tiles.size()) / columns, static_cast<int>(tiles.size()) % columns);
        tiles.push_back(tile);
    }
    for (std::size_t index = 0; index < in_tiles.size(); ++index) {
        const TStationTile& tile = in_tiles[index];
        // The labels render rich text, so every model string is HTML-escaped; a port text
        // containing < or & shows exactly as written.
        QString text = Q(tile.Port).toHtmlEscaped();
        if (!tile.Serial.empty()) text += QStringLiteral("<br>") + Q(tile.Serial).toHtmlEscaped();
        // The word large, so that it reads from afar without the colour.
        text += QStringLiteral("<br><span style=\"font-size:%1px; font-weight:bold\">%2</span>")
                    .arg(Scaled(28))
                    .arg(Q(tile.Word).toHtmlEscaped());
        if (!tile.Detail.empty()) text += QStringLiteral("<br>") + Q(tile.Detail).toHtmlEscaped();
        if (!tile.Next.empty()) text += QStringLiteral("<br><i>") + Q(tile.Next).toHtmlEscaped() + QStringLiteral("</i>");
        tiles[index]->setText(text);
        // The border takes the text colour.
        tiles[index]->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %2; padding: 6px; }")
                                        .arg(Css(tile.Background), Css(tile.Foreground)));
        // Screen readers get the tile as plain words, without markup and without the next-step
        // line.
        tiles[index]->setAccessibleName(Q(tile.Port + " " + tile.Serial + " " + tile.Word + " " + tile.Detail));
    }
}

void TQtStationDialog::ShowCommands(bool in_choicesEnabled, bool in_startEnabled, bool in_retryEnabled)
{
    // Only the listed setup widgets follow in_choicesEnabled; Close is not touched here.
    for (QWidget* choice : m_choices) choice->setEnabled(in_choicesEnabled);
    btnStart->setEnabled(in_startEnabled);
    btnRetry->setEnabled(in_retryEnabled);
}

void TQtStationDialog::ShowSerialField(const std::string& in_label, const std::string& in_text, bool in_enabled)
{
    lbSerial->setText(Q(in_label));
    edSerial->setText(Q(in_text));
    // setText here does not raise textEdited, so the model is not told of the text it just set.
    edSerial->setEnabled(in_enabled);
}

void TQtStationDialog::ShowRecipeFile(const std::string& in_path) { edRecipeFile->setText(Q(in_path)); }

void TQtStationDialog::ShowSummary(const std::string& in_text) { lbSummary->setText(Q(in_text)); }

void TQtStationDialog::ShowMessage(const std::string& in_text)
{
    // Modal: returns only after the user dismisses the message.
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), Q(in_text), QMessageBox::Ok, this);
    box.exec();
}

// Calls QDialog::accept directly, bypassing the reject override, so a close by the model ends the
// dialog as accepted.
void TQtStationDialog::Close() { QDialog::accept(); }

// Escape and the window's close button reach reject and go to the model's CloseClick; the dialog
// stays open until the model calls Close.
void TQtStationDialog::reject() { m_model.CloseClick(); }
