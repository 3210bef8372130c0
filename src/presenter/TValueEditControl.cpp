/*
 * Ties one spin edit's enter, exit, click and key-up events to clamping its value between the
 * stored minimum and maximum and rewriting the range label; Enter moves the focus like Tab before
 * clamping.
 */
#include "TValueEditControl.h"

#include <string>

TValueEditControl::TValueEditControl(TSpinEditModel& out_seValue, TTextModel& out_lbMinMax, const TTexts& in_texts)
    : m_lbMinMax(&out_lbMinMax), m_seValue(&out_seValue), m_texts(in_texts)
{
    // Each of these events clamps, so a typed or spun value is pulled into the limits as soon as
    // the user enters, leaves or clicks the field.
    m_seValue->OnEnter = [this](TObject* Sender) { OnChangeValue(Sender); };
    m_seValue->OnExit = [this](TObject* Sender) { OnChangeValue(Sender); };
    m_seValue->OnClick = [this](TObject* Sender) { OnChangeValue(Sender); };
    m_seValue->OnKeyUp = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) { OnKeyUp(Sender, Key, Shift); };
}

void TValueEditControl::SetIncrement(uint16_t in_value)
{
    FIncrement = in_value;
    m_seValue->SetIncrement(in_value);
}

void TValueEditControl::Update()
{
    // The low 16 bits, compared unsigned, the minimum first: inverted limits give the maximum.
    uint16_t value = static_cast<uint16_t>(m_seValue->Value());
    if (value < FMinValue) value = FMinValue;
    if (value > FMaxValue) value = FMaxValue;
    m_seValue->SetValue(value);
    // False because the value now lies within the limits, so the outside mark goes.
    ShowRange(false);
}

void TValueEditControl::ShowRange(bool in_valueOutside)
{
    m_lbMinMax->SetText(m_texts.FormatText(in_valueOutside ? TText::RangeOutside : TText::Range,
                                           {std::to_string(FMinValue), std::to_string(FMaxValue)}));
}

void TValueEditControl::OnChangeValue(TObject* /*Sender*/) { Update(); }

void TValueEditControl::OnKeyUp(TObject* /*Sender*/, uint16_t& Key, TShiftState Shift)
{
    if (Key != VirtualKeyEnter) return;
    m_seValue->MoveFocusAsTab(Shift);
    // The caller gets back a zero key; the focus moves first, then the value just typed is
    // clamped.
    Key = 0;
    Update();
}
