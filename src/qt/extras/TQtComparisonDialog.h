#pragma once
// The comparison of the window's header with another one, as the layer describes it
// (presenter/Comparison.h): the summary line, one row per word, the differing rows marked,
// "Übernehmen" closes it accepted (the caller takes the other header), "Schließen" rejected.

#include "presenter/Comparison.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class TQtComparisonDialog : public QDialog, private TComparisonView {
    Q_OBJECT
public:
    // ref_model must outlive the dialog.
    explicit TQtComparisonDialog(const TComparison& ref_model, QWidget* in_parent = nullptr);

    bool RowMarked(int in_row) const;

    QLabel* lbSummary;
    QTableWidget* tblWords;
    QPushButton* btnTake;
    QPushButton* btnClose;

private:
    int Scaled(int in_pixels) const;
    void FillRows();
    void Close(bool in_taken) override;

    const TComparison& m_model;
    double m_scale;
};
