/*
 * Radio buttons in a group box, with the checked item mirrored in m_itemIndex. User clicks go
 * through ButtonClicked and program changes through SetItemIndex. Either raises OnClick only when
 * the index changes to an item. Each button's id in the QButtonGroup equals its position in
 * m_buttons.
 */
#include "TRadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

TRadioGroup::TRadioGroup(const QString& in_caption, const QStringList& in_items, QWidget* in_parent)
    : QGroupBox(in_caption, in_parent), m_group(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 2);
    layout->setSpacing(0);
    for (const QString& item : in_items) {
        auto* button = new QRadioButton(item, this);
        // The index is the button's position, captured by the click handler below.
        const int index = static_cast<int>(m_buttons.size());
        m_group->addButton(button, index);
        m_buttons.push_back(button);
        layout->addWidget(button);
        // clicked comes from the user only (mouse, keyboard, accelerator).
        connect(button, &QRadioButton::clicked, this, [this, index] { ButtonClicked(index); });
    }
}

QRadioButton* TRadioGroup::Button(int in_index) const
{
    return in_index >= 0 && in_index < Count() ? m_buttons[static_cast<size_t>(in_index)] : nullptr;
}

void TRadioGroup::SetItemIndex(int in_index)
{
    // Clamps out-of-range indexes: 7 with three items becomes 2, and -5 becomes -1.
    const int index = std::clamp(in_index, -1, Count() - 1);
    if (index == m_itemIndex) return;
    m_itemIndex = index;
    // Clearing the choice raises no OnClick.
    if (index < 0) {
        // An exclusive group cannot uncheck its last button.
        m_group->setExclusive(false);
        for (QRadioButton* button : m_buttons) button->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    // setChecked does not emit clicked, so OnClick is raised once, here.
    m_buttons[static_cast<size_t>(index)]->setChecked(true);
    FireControlEvent(OnClick, this);
}

void TRadioGroup::ButtonClicked(int in_index)
{
    // A click on the button already on changes nothing and raises nothing.
    if (in_index == m_itemIndex) return;
    m_itemIndex = in_index;
    FireControlEvent(OnClick, this);
}
