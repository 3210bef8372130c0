#include "QtExchangeRunner.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace {

// Input as the user gives it: mouse, keys, wheel, touch, tablet, hover and the context menu
// (all QInputEvent), and what Qt makes of keys and drags.
bool IsUserInput(QEvent* in_event)
{
    switch (in_event->type()) {
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return in_event->isInputEvent();
    }
}

} // namespace

TQtExchangeRunner::TQtExchangeRunner(QWidget* in_window, std::function<void()> in_cancel,
                                     std::function<void()> in_reset)
    : TThreadedExchangeRunner(std::move(in_cancel), std::move(in_reset)), m_window(in_window)
{
}

void TQtExchangeRunner::WaitPainting(const std::function<bool()>& in_finished)
{
    // The filter drops the user's input as it arrives. The loop's own flag for that
    // (ExcludeUserInputEvents) would not do: it holds input back to act after the wait, and
    // the window system's close request with it, so a close could not cancel the exchange.
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Not a nested QEventLoop: an application that is asked to quit meanwhile ends every
    // running loop at once, and this one must last until the work ended.
    while (!in_finished()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Input that came in the last moment may still be on its way through the window
    // system's queues; it is dropped too, not left to act after the command.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
}

void TQtExchangeRunner::WakeUp()
{
    // Any posted event ends the loop's wait.
    QMetaObject::invokeMethod(this, [] {}, Qt::QueuedConnection);
}

void TQtExchangeRunner::CloseAfterAbandon()
{
    QMetaObject::invokeMethod(m_window, &QWidget::close, Qt::QueuedConnection);
}

bool TQtExchangeRunner::eventFilter(QObject* in_watched, QEvent* in_event)
{
    if (in_watched == m_window && in_event->type() == QEvent::Close) {
        DeferClose();
        in_event->ignore();
        return true;
    }
    return IsUserInput(in_event);
}
