#pragma once
// A two-column key/value table for display, shown from its model: the key column is fixed,
// nothing edits the values. Not reached with Tab; once clicked, the arrows, Home and End
// move in it.

#include "presenter/FieldModels.h"

#include "TRowTable.h"

#include <QIcon>

#include <memory>

class TValueListEditor : public TRowTable, private TValueListView {
    Q_OBJECT
public:
    TValueListEditor(const QString& in_keyTitle, const QString& in_valueTitle, QWidget* in_parent = nullptr);
    // A table that shows ref_model (its rows so far too); the column titles come later.
    explicit TValueListEditor(TValueListModel& ref_model, QWidget* in_parent = nullptr);
    ~TValueListEditor() override;

    TValueListModel& Model() { return m_model; }
    // Removes every row.
    void Clear() { m_model.Clear(); }
    // Adds one row at the end.
    void AppendRow(const QString& in_key, const QString& in_value);

    int RowCount() const { return m_model.RowCount(); }
    QString Key(int in_row) const;
    QString ValueText(int in_row) const;

    // Marks a row as changed (bold, the change mark before its key, in_toolTip on both cells)
    // or takes the mark away. Styling only: the row keeps its texts.
    void SetRowMarked(int in_row, bool in_marked, const QString& in_toolTip = QString());
    bool RowMarked(int in_row) const;
    QString RowToolTip(int in_row) const;

    // The change mark: a small filled diamond in the text colour, so it reads in grey-scale.
    static QIcon ChangeMarkIcon(const QColor& in_color, int in_size);

protected:
    void changeEvent(QEvent* in_event) override;

private:
    void RowsCleared() override;
    void RowAppended(const std::string& in_key, const std::string& in_value) override;
    void RowMarkChanged(int in_row, bool in_marked, const std::string& in_toolTip) override;
    void FitRowsToFont();

    void Init();

    std::unique_ptr<TValueListModel> m_ownModel; // none when the control shows another's model
    TValueListModel& m_model;
};
