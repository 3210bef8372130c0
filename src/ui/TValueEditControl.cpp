#include "TValueEditControl.h"

#include "controls/TSpinEdit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

TValueEditControl::TValueEditControl(TSpinEdit* out_seValue, QLabel* out_lbMinMax)
    : m_lbMinMax(out_lbMinMax), m_seValue(out_seValue)
{
    m_seValue->OnEnter = [this](QObject* Sender) { OnChangeValue(Sender); };
    m_seValue->OnExit = [this](QObject* Sender) { OnChangeValue(Sender); };
    m_seValue->OnClick = [this](QObject* Sender) { OnChangeValue(Sender); };
    m_seValue->OnKeyUp = [this](QObject* Sender, uint16_t& Key, unsigned Shift) { OnKeyUp(Sender, Key, Shift); };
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
    m_seValue->SetValue(value);
    m_lbMinMax->setText(QString::asprintf("( %d .. %d )", int{FMinValue}, int{FMaxValue}));
}

void TValueEditControl::OnChangeValue(QObject* /*Sender*/) { Update(); }

void TValueEditControl::OnKeyUp(QObject* /*Sender*/, uint16_t& Key, unsigned Shift)
{
    if (Key != 13) return;
    // Enter moves on as Tab does: the window handles a Tab key (Shift+Tab while Shift is
    // held; with Ctrl or Alt the window moves nothing).
    if (QWidget* window = m_seValue->window()) {
        const Qt::KeyboardModifiers modifiers = (Shift & ssShift ? Qt::ShiftModifier : Qt::NoModifier)
            | (Shift & ssCtrl ? Qt::ControlModifier : Qt::NoModifier)
            | (Shift & ssAlt ? Qt::AltModifier : Qt::NoModifier);
        QKeyEvent tab(QEvent::KeyPress, Shift & ssShift ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
        QCoreApplication::sendEvent(window, &tab);
    }
    Key = 0;
    Update();
}

