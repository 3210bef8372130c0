/*
 * Binds a spin edit to a range shown in a label. Entering, leaving or clicking the field, and
 * pressing Enter, all run Update. Update pulls the value into FMinValue..FMaxValue, writes it back
 * and renews the range text.
 */
#include "TValueEditControl.h"

#include "controls/TSpinEdit.h"

#include <QLabel>

TValueEditControl::TValueEditControl(TSpinEdit* out_seValue, QLabel* out_lbMinMax)
    : m_lbMinMax(out_lbMinMax), m_seValue(out_seValue)
{
    TSpinEditModel& field = m_seValue->Model();
    // These assignments replace any handler the field had for these events.
    field.OnEnter = [this](TObject* Sender) { OnChangeValue(Sender); };
    field.OnExit = [this](TObject* Sender) { OnChangeValue(Sender); };
    field.OnClick = [this](TObject* Sender) { OnChangeValue(Sender); };
    field.OnKeyUp = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) { OnKeyUp(Sender, Key, Shift); };
}

void TValueEditControl::SetIncrement(uint16_t in_value)
{
    FIncrement = in_value;
    m_seValue->SetIncrement(in_value);
}

void TValueEditControl::Update()
{
    uint16_t value = static_cast<uint16_t>(m_seValue->Value());
    if (value < FMinValue) value = FMinValue;
    if (value > FMaxValue) value = FMaxValue;
    // Writes the limited value back. The field raises OnChange only when the text differs, so a
    // value already in range raises nothing.
    m_seValue->SetValue(value);
    m_lbMinMax->setText(QString::asprintf("( %d .. %d )", int{FMinValue}, int{FMaxValue}));
}

void TValueEditControl::OnChangeValue(TObject* /*Sender*/) { Update(); }

void TValueEditControl::OnKeyUp(TObject* /*Sender*/, uint16_t& Key, TShiftState Shift)
{
    if (Key != VirtualKeyEnter) return;
    // Enter moves on as Tab does (back with Shift; with Ctrl or Alt the focus stays).
    m_seValue->Model().MoveFocusAsTab(Shift);
    // A Key of 0 tells the field the key is handled.
    Key = 0;
    Update();
}
