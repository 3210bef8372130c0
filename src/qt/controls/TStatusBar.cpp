#include "TStatusBar.h"

#include <QLabel>

TStatusBar::TStatusBar(QWidget* in_parent) : QStatusBar(in_parent), m_text(new QLabel(this))
{
    // A permanent label is not cleared by the menus' status tips, as a temporary message is.
    addWidget(m_text, 1);
    m_model.SetView(this);
}

void TStatusBar::ShowText(const std::string& in_text) { m_text->setText(QString::fromStdString(in_text)); }
