#include "TCheckBox.h"

TCheckBox::TCheckBox(const QString& in_caption, QWidget* in_parent) : QCheckBox(in_caption, in_parent)
{
    // clicked comes from the user only; SetChecked raises OnClick itself.
    connect(this, &QCheckBox::clicked, this, [this] { FireControlEvent(OnClick, this); });
}

void TCheckBox::SetChecked(bool in_checked)
{
    if (in_checked == isChecked()) return;
    setChecked(in_checked);
    FireControlEvent(OnClick, this);
}
