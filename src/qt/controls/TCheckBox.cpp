/*
 * Binds a QCheckBox to a TCheckBoxModel. The model shows its state through ShowChecked, and the
 * user's clicks go back to it through Clicked.
 */
#include "TCheckBox.h"

TCheckBox::TCheckBox(const QString& in_caption, QWidget* in_parent)
    : QCheckBox(in_caption, in_parent), m_ownModel(std::make_unique<TCheckBoxModel>()), m_model(*m_ownModel)
{
    // Only a box with its own model passes the model's click on as this control's OnClick.
    m_model.OnClick = [this](TObject*) {
        if (OnClick) OnClick(this);
    };
    Init();
}

TCheckBox::TCheckBox(TCheckBoxModel& ref_model, QWidget* in_parent) : QCheckBox(in_parent), m_model(ref_model)
{
    Init();
}

TCheckBox::~TCheckBox() { m_model.SetView(nullptr); }

void TCheckBox::Init()
{
    setChecked(m_model.Checked());
    m_model.SetView(this);
    // clicked comes from the user only; the model raises the program's changes itself.
    connect(this, &QCheckBox::clicked, this, [this] { m_model.Clicked(isChecked()); });
}
