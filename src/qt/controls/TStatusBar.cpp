#include "TStatusBar.h"

#include <QAccessible>
#include <QLabel>

TStatusBar::TStatusBar(QWidget* in_parent)
    : QStatusBar(in_parent), m_text(new QLabel(this)), m_ownModel(std::make_unique<TTextModel>()), m_model(*m_ownModel)
{
    // A permanent label is not cleared by the menus' status tips, as a temporary message is.
    addWidget(m_text, 1);
    m_model.SetView(this);
}

TStatusBar::TStatusBar(TTextModel& ref_model, QWidget* in_parent)
    : QStatusBar(in_parent), m_text(new QLabel(QString::fromStdString(ref_model.Text()), this)), m_model(ref_model)
{
    addWidget(m_text, 1);
    setAccessibleName(m_text->text());
    m_model.SetView(this);
}

TStatusBar::~TStatusBar() { m_model.SetView(nullptr); }

void TStatusBar::ShowText(const std::string& in_text)
{
    const QString text = QString::fromStdString(in_text);
    m_text->setText(text);
    // The status line's name is its text, and a screen reader hears each new one (Qt 6.4 raises
    // no event for a new accessible name itself).
    setAccessibleName(text);
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}
