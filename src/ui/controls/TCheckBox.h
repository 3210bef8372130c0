#pragma once
// A check box whose every change of state raises OnClick, whether the user or the program
// made it, and also while the box is disabled.

#include "ControlEvents.h"

#include <QCheckBox>

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(const QString& in_caption, QWidget* in_parent = nullptr);

    bool Checked() const { return isChecked(); }
    // Raises OnClick before returning when the state changes; the same state raises nothing.
    void SetChecked(bool in_checked);

    TControlEvent OnClick;
};
