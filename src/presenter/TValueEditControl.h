#pragma once
// Keeps one spin edit of the window within its limits.

#include "ControlEvents.h"
#include "FieldModels.h"
#include "Texts.h"

#include <cstdint>

// Keeps one spin edit within a lower and an upper limit and shows that range in a label. It
// takes over the spin edit's enter, exit, click and key-up events; Enter acts like Tab.
class TValueEditControl {
public:
    // The range label speaks in_texts' language.
    TValueEditControl(TSpinEditModel& out_seValue, TTextModel& out_lbMinMax, const TTexts& in_texts);

    uint16_t MinValue() const { return FMinValue; }
    void SetMinValue(uint16_t in_value) { FMinValue = in_value; }
    uint16_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(uint16_t in_value) { FMaxValue = in_value; }
    uint16_t Increment() const { return FIncrement; }
    // Also the spin edit's own step.
    void SetIncrement(uint16_t in_value);

    // Pulls the spin edit's value into the limits and rewrites the range label.
    void Update();
    // The range label, marked when the field's value lies outside the limits (a file, an
    // earlier state or the device gave it, and it is not pulled in until the user edits it).
    void ShowRange(bool in_valueOutside);

    void OnChangeValue(TObject* Sender);
    void OnKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);

private:
    uint16_t FMinValue = 0;
    uint16_t FMaxValue = 0;
    uint16_t FIncrement = 0;
    TTextModel* m_lbMinMax;
    TSpinEditModel* m_seValue;
    const TTexts& m_texts;
};
