#pragma once
// A check box shown from its model: every change of state raises OnClick, whether the user
// or the program made it, and also while the box is disabled.

#include "ControlEvents.h"
#include "presenter/FieldModels.h"

#include <QCheckBox>

class TCheckBox : public QCheckBox, private TCheckBoxView {
    Q_OBJECT
public:
    explicit TCheckBox(const QString& in_caption, QWidget* in_parent = nullptr);

    TCheckBoxModel& Model() { return m_model; }
    bool Checked() const { return m_model.Checked(); }
    // Raises OnClick before returning when the state changes; the same state raises nothing.
    void SetChecked(bool in_checked) { m_model.SetChecked(in_checked); }

    TControlEvent OnClick;

private:
    void ShowChecked(bool in_checked) override { setChecked(in_checked); }

    TCheckBoxModel m_model;
};
