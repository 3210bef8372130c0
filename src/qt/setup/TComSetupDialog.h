#pragma once
// The port settings dialog: six drop-down lists (port, baud rate, data bits, stop bits,
// parity, flow control) whose choices are applied to the port only on OK.

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class TComPort;

class TComSetupDialog : public QDialog {
    Q_OBJECT
public:
    TComSetupDialog(TComPort& ref_comPort, QWidget* in_parent = nullptr);

    // Applies the six choices to the port as one update, in row order. Runs on OK.
    void ApplyChoices();
    // The bare name of the port chosen in the list (entries show descriptions too), with
    // the bytes it came with.
    std::string ChosenPort() const;

    QComboBox* cbPort;
    QComboBox* cbBaudRate;
    QComboBox* cbDataBits;
    QComboBox* cbStopBits;
    QComboBox* cbParity;
    QComboBox* cbFlowControl;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    int Scaled(int in_pixels) const;
    QComboBox* AddRow(QWidget* in_group, int in_row, const QString& in_label, const std::vector<std::string>& in_items,
                      int in_current);
    void FillPortList();

    TComPort& m_comPort;
    double m_scale;
};

// Shows the dialog modally over in_owner; the port changes only when the user confirms.
void ShowComSetupDialog(QWidget* in_owner, TComPort& ref_comPort);
