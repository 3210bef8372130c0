#pragma once
// A two-column key/value table for display: the key column is fixed, values may be typed
// over, nothing reads them back. Not reached with Tab.

#include <QTableWidget>

class TValueListEditor : public QTableWidget {
    Q_OBJECT
public:
    TValueListEditor(const QString& in_keyTitle, const QString& in_valueTitle, QWidget* in_parent = nullptr);

    // Removes every row.
    void Clear();
    // Adds one row at the end.
    void AppendRow(const QString& in_key, const QString& in_value);

    int RowCount() const { return rowCount(); }
    QString Key(int in_row) const;
    QString ValueText(int in_row) const;

protected:
    void changeEvent(QEvent* in_event) override;

private:
    void FitRowsToFont();
};
