#pragma once
// A captioned group of radio buttons shown from its model, with one item index (-1: none
// on). A change of the item that is on raises OnClick, whether the user or the program made
// it.

#include "QtControlEvent.h"
#include "presenter/FieldModels.h"

#include <QGroupBox>
#include <QStringList>

#include <memory>
#include <vector>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox, private TRadioGroupView {
    Q_OBJECT
public:
    // A group with a model of its own, whose clicks this control raises as OnClick.
    TRadioGroup(const QString& in_caption, const QStringList& in_items, QWidget* in_parent = nullptr);
    // A group of ref_model's items that shows it; its events stay the model's.
    TRadioGroup(TRadioGroupModel& ref_model, QWidget* in_parent = nullptr);
    ~TRadioGroup() override;

    TRadioGroupModel& Model() { return m_model; }
    int ItemIndex() const { return m_model.ItemIndex(); }
    // Limits in_index to -1..(items - 1). Turning on an item while another or none was on
    // raises OnClick before returning; the item already on raises nothing.
    void SetItemIndex(int in_index) { m_model.SetItemIndex(in_index); }

    QRadioButton* Button(int in_index) const;
    int Count() const { return static_cast<int>(m_buttons.size()); }

    TControlEvent OnClick;

private:
    void ShowItemIndex(int in_index) override;

    std::vector<QRadioButton*> m_buttons;
    QButtonGroup* m_group;
    void Init(const QStringList& in_items);

    std::unique_ptr<TRadioGroupModel> m_ownModel; // none when the control shows another's model
    TRadioGroupModel& m_model;
};
