#pragma once
// The comparison of the window's header with another one, as the layer describes it
// (presenter/Comparison.h): the summary line, one row per word, the differing rows marked and
// with a tick box before their word, "Übernehmen" closes it accepted (the caller takes what the
// model gives), "Schließen" rejected.

#include "presenter/Comparison.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

class TQtComparisonDialog : public QDialog, private TComparisonView {
    Q_OBJECT
public:
    // ref_model must outlive the dialog.
    explicit TQtComparisonDialog(TComparison& ref_model, QWidget* in_parent = nullptr);

    // Bold with the change mark (the difference not by colour alone).
    bool RowMarked(int in_row) const;
    // The row's tick box as shown: checked, unchecked, or none (nothing).
    std::optional<bool> RowTicked(int in_row) const;

    QLabel* lbSummary = nullptr;
    QTableWidget* tblWords = nullptr;
    QPushButton* btnTake = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void changeEvent(QEvent* in_event) override;

private:
    static bool HighContrast();
    int Scaled(int in_pixels) const;
    void FillRows();
    // Each row painted as the model says, in the system's scheme now.
    void ShowLooks();
    void ShowTicks();
    void Close(bool in_taken) override;

    TComparison& m_model;
    double m_scale;
};
