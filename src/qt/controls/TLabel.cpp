#include "TLabel.h"

TLabel::TLabel(const QString& in_text, QWidget* in_parent) : QLabel(in_text, in_parent), m_model(in_text.toStdString())
{
    m_model.SetView(this);
}
