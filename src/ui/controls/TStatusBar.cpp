#include "TStatusBar.h"

#include <QLabel>

TStatusBar::TStatusBar(QWidget* in_parent) : QStatusBar(in_parent), m_text(new QLabel(this))
{
    // A permanent label is not cleared by the menus' status tips, as a temporary message is.
    addWidget(m_text, 1);
}

QString TStatusBar::SimpleText() const { return m_text->text(); }

void TStatusBar::SetSimpleText(const QString& in_text)
{
    if (in_text != m_text->text()) m_text->setText(in_text);
}
