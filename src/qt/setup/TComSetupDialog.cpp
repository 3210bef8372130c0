#include "TComSetupDialog.h"

#include "ComPortSettingsTexts.h"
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

// Beside the bare name as text (Qt::UserRole), each entry keeps the name's bytes: a name that
// is not UTF-8 (from ComPort.ini or the system) would come back from a QString with its bytes
// replaced, and the port would no longer open.
constexpr int PortBytesRole = Qt::UserRole + 1;

QByteArray PortBytes(const std::string& in_port) { return QByteArray(in_port.data(), static_cast<qsizetype>(in_port.size())); }

void AddPort(QComboBox* ref_list, const QString& in_text, const std::string& in_port)
{
    ref_list->addItem(in_text, FromStd(in_port));
    ref_list->setItemData(ref_list->count() - 1, PortBytes(in_port), PortBytesRole);
}

} // namespace

TComSetupDialog::TComSetupDialog(TComPort& ref_comPort, QWidget* in_parent)
    : QDialog(in_parent), m_comPort(ref_comPort), m_scale(DesignScale())
{
    // A dialog does not take its owner's font by itself; the window's small font fits the rows.
    if (in_parent) setFont(in_parent->font());
    setWindowTitle(QStringLiteral("Setup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Scaled(231), Scaled(216));

    auto* group = new QGroupBox(QStringLiteral(" Settings "), this);
    group->setGeometry(Scaled(8), Scaled(8), Scaled(217), Scaled(169));

    cbPort = AddRow(group, 0, QStringLiteral("Port"), {}, -1);
    FillPortList();
    cbBaudRate = AddRow(group, 1, QStringLiteral("Baud rate"), ComPortSettingsTexts::BaudRates(), m_comPort.BaudRate());
    cbDataBits = AddRow(group, 2, QStringLiteral("Data bits"), ComPortSettingsTexts::DataBits(), m_comPort.DataBits());
    cbStopBits = AddRow(group, 3, QStringLiteral("Stop bits"), ComPortSettingsTexts::StopBits(), m_comPort.StopBits());
    cbParity = AddRow(group, 4, QStringLiteral("Parity"), ComPortSettingsTexts::Parities(), m_comPort.Parity.Bits);
    cbFlowControl = AddRow(group, 5, QStringLiteral("Flow control"), ComPortSettingsTexts::FlowControls(),
                           FlowControlSummary(m_comPort.FlowControl));

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setGeometry(Scaled(70), Scaled(184), Scaled(75), Scaled(25));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(Scaled(150), Scaled(184), Scaled(75), Scaled(25));

    ChainTabOrder({cbPort, cbBaudRate, cbDataBits, cbStopBits, cbParity, cbFlowControl, btnOK, btnCancel});

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    cbPort->setFocus();
}

int TComSetupDialog::Scaled(int in_pixels) const { return ScaledPixels(in_pixels, m_scale); }

QComboBox* TComSetupDialog::AddRow(QWidget* in_group, int in_row, const QString& in_label,
                                   const std::vector<std::string>& in_items, int in_current)
{
    // Rows are 24 pixels apart; the label sits level with its list's text.
    const int top = Scaled(20 + 24 * in_row);
    auto* label = new QLabel(in_label, in_group);
    label->setGeometry(Scaled(8), top + Scaled(3), Scaled(70), Scaled(16));
    auto* list = new QComboBox(in_group);
    list->setEditable(false);
    list->setGeometry(Scaled(80), top, Scaled(129), Scaled(21));
    for (const std::string& item : in_items) list->addItem(FromStd(item));
    list->setCurrentIndex(in_current);
    label->setBuddy(list);
    return list;
}

void TComSetupDialog::FillPortList()
{
    // Each entry shows the port with what the system calls it ("/dev/ttyUSB0 — FTDI FT232R
    // USB UART"); the entry's data is the bare name, which is what OK applies.
    for (const TComPortInfo& info : EnumComPortInfos()) {
        const QString name = FromStd(info.Port);
        const QString description = FromStd(info.Description);
        AddPort(cbPort, description.isEmpty() ? name : name + QStringLiteral(" \u2014 ") + description, info.Port);
        if (!description.isEmpty()) cbPort->setItemData(cbPort->count() - 1, description, Qt::ToolTipRole);
    }
    const std::string& current = m_comPort.Port();
    const auto indexOf = [this](const std::string& in_port) {
        for (int index = 0; index < cbPort->count(); ++index)
            if (cbPort->itemData(index, PortBytesRole).toByteArray() == PortBytes(in_port)) return index;
        return -1;
    };
    // A port that the system does not list (an adapter not plugged in) stays chosen, so
    // that OK does not replace the user's port with an empty name.
    if (!current.empty() && indexOf(current) < 0) AddPort(cbPort, FromStd(current), current);
    cbPort->setCurrentIndex(indexOf(current));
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

// The bare port name of the chosen entry, byte for byte; empty when none is chosen.
std::string TComSetupDialog::ChosenPort() const { return cbPort->currentData(PortBytesRole).toByteArray().toStdString(); }

void TComSetupDialog::ApplyChoices()
{
    m_comPort.SetPort(ChosenPort());
    m_comPort.SetBaudRate(static_cast<TBaudRate>(cbBaudRate->currentIndex()));
    m_comPort.SetDataBits(static_cast<TDataBits>(cbDataBits->currentIndex()));
    m_comPort.SetStopBits(static_cast<TStopBits>(cbStopBits->currentIndex()));
    m_comPort.Parity.Bits = static_cast<TParityBits>(cbParity->currentIndex());
    ApplyFlowControlSummary(static_cast<TFlowControlSummary>(cbFlowControl->currentIndex()), m_comPort.FlowControl);
}

void ShowComSetupDialog(QWidget* in_owner, TComPort& ref_comPort)
{
    TComSetupDialog dialog(ref_comPort, in_owner);
    if (const QScreen* screen = in_owner ? in_owner->screen() : QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    if (dialog.exec() == QDialog::Accepted) dialog.ApplyChoices();
}
