/*
 * Registers the label as its text model's view, so model changes reach ShowText. The destructor
 * unregisters it.
 */
#include "TLabel.h"

TLabel::TLabel(const QString& in_text, QWidget* in_parent)
    : QLabel(in_text, in_parent), m_ownModel(std::make_unique<TTextModel>(in_text.toStdString())), m_model(*m_ownModel)
{
    m_model.SetView(this);
}

TLabel::TLabel(TTextModel& ref_model, QWidget* in_parent)
    : QLabel(QString::fromStdString(ref_model.Text()), in_parent), m_model(ref_model)
{
    m_model.SetView(this);
}

TLabel::~TLabel() { m_model.SetView(nullptr); }
