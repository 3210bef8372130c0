#pragma once
// The comparison of the window's header with another one (the device's or a file's): one
// row per word with its field, both values, and the rows that differ marked. "Übernehmen"
// closes it accepted (the caller takes the other header), "Schließen" rejected.

#include "presenter/HeaderComparison.h"
#include "uSettingsHeader.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

class TCompareDialog : public QDialog {
    Q_OBJECT
public:
    // in_title: "Vergleich mit dem Gerät" or "Vergleich mit Datei"; in_otherName: the other
    // side's column title ("Gerät", "Datei").
    TCompareDialog(const QString& in_title, const QString& in_otherName, const TSettingsHeader& in_window,
                   const TSettingsHeader& in_other, QWidget* in_parent = nullptr);

    // Columns of tblWords.
    enum { ColumnWord, ColumnField, ColumnWindow, ColumnOther, ColumnCount };

    bool RowMarked(int in_row) const;
    // Names where the other side came from in the line above the table, before the count
    // ("Datei /home/me/unit17.hdr: 3 Wörter unterscheiden sich.").
    void ShowOtherSource(const QString& in_source);

    QLabel* lbSummary;
    QTableWidget* tblWords;
    QPushButton* btnTake;
    QPushButton* btnClose;

private:
    int Scaled(int in_pixels) const;
    void FillRows(const TSettingsHeader& in_window, const TSettingsHeader& in_other);

    double m_scale;
    QString m_summary;
};
