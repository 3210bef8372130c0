#pragma once
// A check box shown from its model: every change of state raises OnClick, whether the user
// or the program made it, and also while the box is disabled.

#include "QtControlEvent.h"
#include "presenter/FieldModels.h"

#include <QCheckBox>

#include <memory>

class TCheckBox : public QCheckBox, private TCheckBoxView {
    Q_OBJECT
public:
    // A box with a model of its own, whose clicks this control raises as OnClick.
    explicit TCheckBox(const QString& in_caption, QWidget* in_parent = nullptr);
    // A box that shows ref_model; its events stay the model's.
    explicit TCheckBox(TCheckBoxModel& ref_model, QWidget* in_parent = nullptr);
    ~TCheckBox() override;

    TCheckBoxModel& Model() { return m_model; }
    bool Checked() const { return m_model.Checked(); }
    // Raises OnClick before returning when the state changes; the same state raises nothing.
    void SetChecked(bool in_checked) { m_model.SetChecked(in_checked); }

    TControlEvent OnClick;

private:
    void ShowChecked(bool in_checked) override { setChecked(in_checked); }

    void Init();

    std::unique_ptr<TCheckBoxModel> m_ownModel; // none when the control shows another's model
    TCheckBoxModel& m_model;
};
