#include "TSpinEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

namespace {

QToolButton* MakeArrowButton(QWidget* in_parent, Qt::ArrowType in_arrow)
{
    auto* button = new QToolButton(in_parent);
    button->setArrowType(in_arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400);
    button->setAutoRepeatInterval(100);
    return button;
}

// Focus changes that are no move between controls: a menu opening, the menu bar taking the
// keyboard (Alt, Alt+letter), or the window losing or regaining activation. The field is
// neither left nor entered by them.
bool IsControlFocusChange(const QFocusEvent* in_event)
{
    switch (in_event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::ActiveWindowFocusReason: return false;
    default: return true;
    }
}

// Shortcuts that the field carries out itself (copy, paste, undo, select all, ...). They may
// come with a printable text (a test's Ctrl+V carries "v") that is not typed.
bool IsStandardShortcut(const QKeyEvent* in_event)
{
    for (int key = QKeySequence::HelpContents; key <= QKeySequence::Backspace; ++key)
        if (in_event->matches(static_cast<QKeySequence::StandardKey>(key))) return true;
    return false;
}

} // namespace

uint16_t VirtualKeyCode(int in_qtKey)
{
    switch (in_qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VirtualKeyEnter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: break;
    }
    // Digits and capital letters share their codes with ASCII.
    if ((in_qtKey >= Qt::Key_0 && in_qtKey <= Qt::Key_9) || (in_qtKey >= Qt::Key_A && in_qtKey <= Qt::Key_Z))
        return static_cast<uint16_t>(in_qtKey);
    return 0;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers in_modifiers)
{
    TShiftState shift = 0;
    if (in_modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (in_modifiers & Qt::AltModifier) shift |= ssAlt;
    if (in_modifiers & Qt::ControlModifier) shift |= ssCtrl;
    return shift;
}

TSpinEdit::TSpinEdit(QWidget* in_parent)
    : QLineEdit(in_parent),
      m_upButton(MakeArrowButton(this, Qt::UpArrow)),
      m_downButton(MakeArrowButton(this, Qt::DownArrow)),
      m_ownModel(std::make_unique<TSpinEditModel>()),
      m_model(*m_ownModel)
{
    m_model.OnChange = [this](TObject*) {
        if (OnChange) OnChange(this);
    };
    Init();
}

TSpinEdit::TSpinEdit(TSpinEditModel& ref_model, QWidget* in_parent)
    : QLineEdit(in_parent),
      m_upButton(MakeArrowButton(this, Qt::UpArrow)),
      m_downButton(MakeArrowButton(this, Qt::DownArrow)),
      m_model(ref_model)
{
    Init();
}

TSpinEdit::~TSpinEdit()
{
    // QWidget's destructor clears the focus, which reports a focus change to a field that is
    // no longer a TSpinEdit.
    disconnect(m_focusChange);
    m_model.SetView(nullptr);
}

void TSpinEdit::Init()
{
    setText(QString::fromStdString(m_model.Text()));
    m_model.SetView(this);
    setMaxLength(MaxTextLength);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The field may lose the focus without an exit (the menu bar took the keyboard); when the
    // focus then moves on from there to another control of the window, that is the exit.
    m_focusChange = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* in_now) {
        if (!m_leftWithoutExit || in_now == nullptr || in_now == this) return;
        if (in_now->window() != window() || qobject_cast<QMenuBar*>(in_now)) return;
        m_leftWithoutExit = false;
        m_model.Exit();
    });
    // textEdited comes from the user's changes only; the model raises the program's itself.
    connect(this, &QLineEdit::textEdited, this, [this] { m_model.TextEdited(text().toStdString()); });
    connect(m_upButton, &QToolButton::pressed, this, [this] { m_model.ArrowClicked(1); });
    connect(m_downButton, &QToolButton::pressed, this, [this] { m_model.ArrowClicked(-1); });
}

void TSpinEdit::ShowText(const std::string& in_text) { setText(QString::fromStdString(in_text)); }

void TSpinEdit::MoveFocus(bool in_backward)
{
    // The window moves the focus as for a Tab key pressed there.
    if (QWidget* owner = window()) {
        QKeyEvent tab(QEvent::KeyPress, in_backward ? Qt::Key_Backtab : Qt::Key_Tab,
                      in_backward ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(owner, &tab);
    }
}

void TSpinEdit::ClearEvents()
{
    OnChange = nullptr;
    m_model.OnEnter = nullptr;
    m_model.OnExit = nullptr;
    m_model.OnClick = nullptr;
    m_model.OnKeyUp = nullptr;
}

void TSpinEdit::TakeFocus()
{
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
}

bool TSpinEdit::IsAcceptedText(const QString& in_text)
{
    return TSpinEditModel::IsAcceptedTypedText(in_text.toStdString(), QLocale().decimalPoint().toStdString());
}

void TSpinEdit::keyPressEvent(QKeyEvent* in_event)
{
    const int key = in_event->key();
    if (m_model.KeyDown(VirtualKeyCode(key))) {
        in_event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QApplication::beep();
        in_event->accept();
        return;
    }
    // Whatever the modifiers: Ctrl+Alt (AltGr on Windows) types "@" or "{", and Alt may
    // type too. Only the field's own shortcuts pass unfiltered.
    if (!IsStandardShortcut(in_event) && !IsAcceptedText(in_event->text())) {
        QApplication::beep();
        in_event->accept();
        return;
    }
    QLineEdit::keyPressEvent(in_event);
}

void TSpinEdit::inputMethodEvent(QInputMethodEvent* in_event)
{
    // What an input method commits is typed text: refused as a whole when it holds a
    // character that typing refuses. The composition shown meanwhile stays the method's.
    if (in_event->commitString().isEmpty() || IsAcceptedText(in_event->commitString())) {
        QLineEdit::inputMethodEvent(in_event);
        return;
    }
    QApplication::beep();
    QInputMethodEvent withoutCommit(in_event->preeditString(), in_event->attributes());
    QLineEdit::inputMethodEvent(&withoutCommit);
}

void TSpinEdit::keyReleaseEvent(QKeyEvent* in_event)
{
    QLineEdit::keyReleaseEvent(in_event);
    // A held key repeats its press, and with some systems its release too: one release counts.
    if (in_event->isAutoRepeat()) return;
    m_model.KeyUp(VirtualKeyCode(in_event->key()), ShiftStateOf(in_event->modifiers()));
}

void TSpinEdit::focusInEvent(QFocusEvent* in_event)
{
    QLineEdit::focusInEvent(in_event);
    // Back from a menu or another window: the field was never left. The window's first
    // activation, which brings the focus it starts with, enters it.
    const bool returning = m_leftWithoutExit && !IsControlFocusChange(in_event);
    m_leftWithoutExit = false;
    if (returning) return;
    m_model.Enter(in_event->reason() != Qt::MouseFocusReason);
}

void TSpinEdit::focusOutEvent(QFocusEvent* in_event)
{
    QLineEdit::focusOutEvent(in_event);
    if (!IsControlFocusChange(in_event)) {
        m_leftWithoutExit = true;
        return;
    }
    m_model.Exit();
}

void TSpinEdit::mouseReleaseEvent(QMouseEvent* in_event)
{
    QLineEdit::mouseReleaseEvent(in_event);
    if (in_event->button() == Qt::LeftButton && rect().contains(in_event->position().toPoint()))
        m_model.Click();
}

void TSpinEdit::resizeEvent(QResizeEvent* in_event)
{
    QLineEdit::resizeEvent(in_event);
    const int buttonWidth = std::max(12, height() * 2 / 3);
    const int upHeight = height() / 2;
    m_upButton->setGeometry(width() - buttonWidth, 0, buttonWidth, upHeight);
    m_downButton->setGeometry(width() - buttonWidth, upHeight, buttonWidth, height() - upHeight);
    setTextMargins(0, 0, buttonWidth, 0);
}

void TSpinEdit::SetArrowsName(const QString& in_name)
{
    m_upButton->setAccessibleName(in_name);
    m_downButton->setAccessibleName(in_name);
}
