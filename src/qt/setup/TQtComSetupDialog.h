#pragma once
// The port settings dialog as the layer describes it (presenter/ComSetupChoices.h): six
// drop-down lists (port, baud rate, data bits, stop bits, parity, flow control) whose choices
// are applied to the port only on OK.

#include "presenter/ComSetupChoices.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class TComPort;

class TQtComSetupDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog speaks in_language.
    TQtComSetupDialog(TComPort& ref_comPort, TLanguage in_language, QWidget* in_parent = nullptr);

    // Applies the six choices to the port as one update, in row order. Runs on OK.
    void ApplyChoices();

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
    QRect Placed(const TDesignRect& in_place) const;
    QComboBox* AddRow(QWidget* in_group, int in_row);
    void ShowPortDescriptions();

    TComPort& m_comPort;
    TComSetupChoices m_choices;
    double m_scale;
};

// Shows the dialog modally over in_owner; the port changes only when the user confirms.
void ShowComSetupDialog(QWidget* in_owner, TComPort& ref_comPort, TLanguage in_language);
