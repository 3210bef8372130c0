#pragma once
// "Frühere Stände": a thin view of the layer's list of the device history's entries. The
// user's choice and buttons go to the model; what to show comes from it.

#include "presenter/EarlierStates.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class TQtEarlierStatesDialog : public QDialog, public TEarlierStatesView {
    Q_OBJECT
public:
    TQtEarlierStatesDialog(TEarlierStates& ref_model, QWidget* in_parent = nullptr);
    ~TQtEarlierStatesDialog() override;

    void ShowSummary(const std::string& in_text) override;
    void ShowRows(const std::vector<TEarlierStateRow>& in_rows) override;
    void ShowChosen(int in_row) override;
    void EnableCommands(bool in_compare, bool in_take) override;
    bool Confirm(const std::string& in_question) override;
    void Close() override;

    QLabel* lbSummary;
    QTableWidget* tblEntries;
    QPushButton* btnCompare;
    QPushButton* btnTake;
    QPushButton* btnClose;

private:
    int Scaled(int in_pixels) const;

    TEarlierStates& m_model;
    double m_scale;
    bool m_showing = false; // a choice the model made is not reported back to it
};
