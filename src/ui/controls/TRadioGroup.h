#pragma once
// A captioned group of radio buttons with one item index (-1: none on). A change of the item
// that is on raises OnClick, whether the user or the program made it.

#include "ControlEvents.h"

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& in_caption, const QStringList& in_items, QWidget* in_parent = nullptr);

    int ItemIndex() const { return m_itemIndex; }
    // Limits in_index to -1..(items - 1). Turning on an item while another or none was on
    // raises OnClick before returning; the item already on raises nothing.
    void SetItemIndex(int in_index);

    QRadioButton* Button(int in_index) const;
    int Count() const { return static_cast<int>(m_buttons.size()); }

    TControlEvent OnClick;

private:
    void ButtonClicked(int in_index);

    std::vector<QRadioButton*> m_buttons;
    QButtonGroup* m_group;
    int m_itemIndex = -1;
};
