#include "TStatusBar.h"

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
    m_model.SetView(this);
}

TStatusBar::~TStatusBar() { m_model.SetView(nullptr); }

void TStatusBar::ShowText(const std::string& in_text) { m_text->setText(QString::fromStdString(in_text)); }
