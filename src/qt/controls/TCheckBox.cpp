#include "TCheckBox.h"

TCheckBox::TCheckBox(const QString& in_caption, QWidget* in_parent) : QCheckBox(in_caption, in_parent)
{
    m_model.SetView(this);
    m_model.OnClick = [this](TObject*) {
        if (OnClick) OnClick(this);
    };
    // clicked comes from the user only; the model raises the program's changes itself.
    connect(this, &QCheckBox::clicked, this, [this] { m_model.Clicked(isChecked()); });
}
