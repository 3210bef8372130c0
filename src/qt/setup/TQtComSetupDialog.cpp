#include "TQtComSetupDialog.h"

#include "DesignPixels.h"
#include "TComPort.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

QString FromStd(const std::string& in_text) { return QString::fromStdString(in_text); }

} // namespace

TQtComSetupDialog::TQtComSetupDialog(TComPort& ref_comPort, TLanguage in_language, QWidget* in_parent)
    : QDialog(in_parent), m_comPort(ref_comPort), m_choices(ComSetupChoicesOf(ref_comPort, in_language)),
      m_scale(DesignScale())
{
    // A dialog does not take its owner's font by itself; the window's small font fits the rows.
    if (in_parent) setFont(in_parent->font());
    const TComSetupTexts texts = ComSetupTexts(in_language);
    setWindowTitle(FromStd(texts.Title));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Scaled(ComSetupClientWidth), Scaled(ComSetupClientHeight));

    auto* group = new QGroupBox(FromStd(texts.Group), this);
    group->setGeometry(Placed(ComSetupGroup));
    QComboBox** lists[TComSetupChoices::RowCount] = {&cbPort, &cbBaudRate, &cbDataBits,
                                                     &cbStopBits, &cbParity, &cbFlowControl};
    for (int row = 0; row < TComSetupChoices::RowCount; ++row) *lists[row] = AddRow(group, row);
    ShowPortDescriptions();

    btnOK = new QPushButton(FromStd(texts.OK), this);
    btnOK->setGeometry(Placed(ComSetupOK));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(FromStd(texts.Cancel), this);
    btnCancel->setGeometry(Placed(ComSetupCancel));

    ChainTabOrder({cbPort, cbBaudRate, cbDataBits, cbStopBits, cbParity, cbFlowControl, btnOK, btnCancel});

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    cbPort->setFocus();
}

int TQtComSetupDialog::Scaled(int in_pixels) const { return ScaledPixels(in_pixels, m_scale); }

QRect TQtComSetupDialog::Placed(const TDesignRect& in_place) const
{
    return QRect(Scaled(in_place.Left), Scaled(in_place.Top), Scaled(in_place.Width), Scaled(in_place.Height));
}

QComboBox* TQtComSetupDialog::AddRow(QWidget* in_group, int in_row)
{
    const TComSetupChoices::TList& choices = m_choices.Lists[static_cast<std::size_t>(in_row)];
    auto* label = new QLabel(FromStd(choices.Label), in_group);
    label->setGeometry(Placed(ComSetupLabelPlace(in_row)));
    auto* list = new QComboBox(in_group);
    list->setEditable(false);
    list->setGeometry(Placed(ComSetupListPlace(in_row)));
    for (const std::string& entry : choices.Entries) list->addItem(FromStd(entry));
    list->setCurrentIndex(choices.Chosen);
    label->setBuddy(list);
    return list;
}

void TQtComSetupDialog::ShowPortDescriptions()
{
    // Each entry keeps its bare name as data and its description as tooltip; OK applies the
    // layer's name by the entry's index, so a name that is not UTF-8 keeps its bytes.
    for (int index = 0; index < cbPort->count(); ++index) {
        const TComSetupChoices::TPortEntry& port = m_choices.Ports[static_cast<std::size_t>(index)];
        cbPort->setItemData(index, FromStd(port.Port));
        if (!port.Description.empty()) cbPort->setItemData(index, FromStd(port.Description), Qt::ToolTipRole);
    }
    // The list is narrow; its pop-up is as wide as the longest entry.
    int widest = 0;
    for (int index = 0; index < cbPort->count(); ++index)
        widest = std::max(widest, cbPort->fontMetrics().horizontalAdvance(cbPort->itemText(index)));
    cbPort->view()->setMinimumWidth(widest + Scaled(24));
    // The closed list is too narrow for a long port name or description: the chosen entry
    // is shown in full as its tooltip.
    const auto showChosen = [this] { cbPort->setToolTip(cbPort->currentText()); };
    connect(cbPort, &QComboBox::currentIndexChanged, this, showChosen);
    showChosen();
}

void TQtComSetupDialog::ApplyChoices()
{
    const QComboBox* lists[TComSetupChoices::RowCount] = {cbPort, cbBaudRate, cbDataBits,
                                                          cbStopBits, cbParity, cbFlowControl};
    for (int row = 0; row < TComSetupChoices::RowCount; ++row)
        m_choices.Lists[static_cast<std::size_t>(row)].Chosen = lists[row]->currentIndex();
    ApplyComSetupChoices(m_choices, m_comPort);
}

void ShowComSetupDialog(QWidget* in_owner, TComPort& ref_comPort, TLanguage in_language)
{
    TQtComSetupDialog dialog(ref_comPort, in_language, in_owner);
    if (const QScreen* screen = in_owner ? in_owner->screen() : QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    if (dialog.exec() == QDialog::Accepted) dialog.ApplyChoices();
}
