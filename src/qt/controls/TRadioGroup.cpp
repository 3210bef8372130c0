/*
 * Builds one radio button per item in a vertical layout, grouped in a QButtonGroup whose ids are
 * the item indexes. User clicks go to the model as ItemClicked. The model shows its index back
 * through ShowItemIndex, and the destructor detaches the view.
 */
#include "TRadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& in_caption, const QStringList& in_items, QWidget* in_parent)
    : QGroupBox(in_caption, in_parent),
      m_group(new QButtonGroup(this)),
      m_ownModel(std::make_unique<TRadioGroupModel>(static_cast<int>(in_items.size()))),
      m_model(*m_ownModel)
{
    m_model.OnClick = [this](TObject*) {
        if (OnClick) OnClick(this);
    };
    Init(in_items);
}

TRadioGroup::TRadioGroup(TRadioGroupModel& ref_model, QWidget* in_parent)
    : QGroupBox(in_parent), m_group(new QButtonGroup(this)), m_model(ref_model)
{
    // One button per model item, each starting with an empty caption.
    Init(QStringList(ref_model.Count(), QString()));
}

TRadioGroup::~TRadioGroup() { m_model.SetView(nullptr); }

void TRadioGroup::Init(const QStringList& in_items)
{
    m_model.SetView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 2);
    layout->setSpacing(0);
    for (const QString& item : in_items) {
        auto* button = new QRadioButton(item, this);
        // Read before push_back, so the first button is 0 and each id matches the model's item
        // index.
        const int index = static_cast<int>(m_buttons.size());
        m_group->addButton(button, index);
        m_buttons.push_back(button);
        layout->addWidget(button);
        // clicked comes from the user only (mouse, keyboard, accelerator).
        connect(button, &QRadioButton::clicked, this, [this, index] { m_model.ItemClicked(index); });
    }
}

QRadioButton* TRadioGroup::Button(int in_index) const
{
    return in_index >= 0 && in_index < Count() ? m_buttons[static_cast<size_t>(in_index)] : nullptr;
}

void TRadioGroup::ShowItemIndex(int in_index)
{
    // An index outside 0..Count()-1, such as -1, falls through and turns every button off.
    if (QRadioButton* button = Button(in_index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button.
    m_group->setExclusive(false);
    for (QRadioButton* button : m_buttons) button->setChecked(false);
    m_group->setExclusive(true);
}
