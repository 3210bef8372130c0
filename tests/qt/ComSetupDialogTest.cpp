// The port settings dialog's look and its lists.

#include "TComPort.h"
#include "setup/TQtComSetupDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Collects the entries in the order they are shown, so the comparison checks their order as well
// as their texts.
QStringList Items(const QComboBox* in_list)
{
    QStringList items;
    for (int index = 0; index < in_list->count(); ++index) items << in_list->itemText(index);
    return items;
}

// The widget that Tab moves to from in_widget.
QWidget* NextTabStop(QWidget* in_widget)
{
    // Follows the focus chain and skips widgets that do not take Tab focus; if none does, the loop
    // comes full circle and returns in_widget itself.
    QWidget* next = in_widget->nextInFocusChain();
    while (next != in_widget && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    return next;
}

class ComSetupDialogTest : public ::testing::Test {
protected:
    // The lister hands the ports over unsorted; the dialog is expected to list them sorted as
    // text, which puts COM10 before COM3.
    void SetUp() override { SetComPortLister([] { return std::vector<std::string>{"COM3", "COM10", "COM1"}; }); }
    // Resets the lister so no later test sees these ports.
    void TearDown() override { SetComPortLister(nullptr); }

    // The port's settings section is named "theComPort".
    TComPort port{"theComPort"};
};

} // namespace

TEST_F(ComSetupDialogTest, ShowsSixListsWithTheCurrentSettingsChosen)
{
    port.SetPort("COM10");
    port.SetBaudRate(br38400);
    port.SetStopBits(sbOne5StopBits);
    port.Parity.Bits = prMark;
    port.FlowControl.XonXoffIn = true; // a mix no summary names
    TQtComSetupDialog dialog(port, TLanguage::German);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Setup"));
    // The dialog, the group box and the buttons have fixed pixel sizes and positions.
    EXPECT_EQ(dialog.size(), QSize(231, 216));
    const auto* group = dialog.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral(" Settings "));
    EXPECT_EQ(group->geometry(), QRect(8, 8, 217, 169));
    EXPECT_EQ(dialog.btnOK->geometry(), QRect(70, 184, 75, 25));
    EXPECT_EQ(dialog.btnCancel->geometry(), QRect(150, 184, 75, 25));
    EXPECT_TRUE(dialog.btnOK->isDefault());

    struct TListCase {
        const QComboBox* list;
        QStringList items;
        QString chosen;
        int top;
    };
    // The lists start at a top of 20 and are spaced 24 pixels apart (20, 44, 68, 92, 116, 140);
    // the baud list starts with "Custom", and the flow list shows "Custom" because the flags set
    // above match no named setting.
    const TListCase cases[] = {
        {dialog.cbPort, {"COM1", "COM10", "COM3"}, "COM10", 20},
        {dialog.cbBaudRate,
         {"Custom", "110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600",
          "115200", "128000", "256000"},
         "38400", 44},
        {dialog.cbDataBits, {"5", "6", "7", "8"}, "8", 68},
        {dialog.cbStopBits, {"1", "1.5", "2"}, "1.5", 92},
        {dialog.cbParity, {"None", "Odd", "Even", "Mark", "Space"}, "Mark", 116},
        {dialog.cbFlowControl, {"Hardware", "Software", "None", "Custom"}, "Custom", 140},
    };
    for (const TListCase& list : cases) {
        EXPECT_EQ(Items(list.list), list.items);
        EXPECT_EQ(list.list->currentText(), list.chosen);
        // No list can be edited, so only the choices it offers can be picked.
        EXPECT_FALSE(list.list->isEditable());
        EXPECT_EQ(list.list->geometry().left(), 80);
        EXPECT_EQ(list.list->geometry().top(), list.top);
        EXPECT_EQ(list.list->width(), 129);
    }

    // Tab order: the lists top to bottom, then OK, then Cancel.
    std::vector<QWidget*> order = {dialog.cbPort, dialog.cbBaudRate, dialog.cbDataBits, dialog.cbStopBits,
                                   dialog.cbParity, dialog.cbFlowControl, dialog.btnOK, dialog.btnCancel};
    // Checks each step from one widget to the next, seven in all; the step from Cancel back round
    // to the first list is not checked.
    for (std::size_t index = 0; index + 1 < order.size(); ++index)
        EXPECT_EQ(NextTabStop(order[index]), order[index + 1]) << index;
}

// The flow flags set here form a mix that no named setting matches, so the flow list opens at
// "Custom".
TEST_F(ComSetupDialogTest, OkAppliesTheChoicesAndCustomFlowLeavesTheFlowFlags)
{
    port.SetPort("COM1");
    port.FlowControl.ControlRTS = rtsHandshake;
    port.FlowControl.OutCTSFlow = true;
    port.FlowControl.XonXoffIn = true;
    TQtComSetupDialog dialog(port, TLanguage::German);
    dialog.cbPort->setCurrentText(QStringLiteral("COM3"));
    dialog.cbBaudRate->setCurrentText(QStringLiteral("115200"));
    dialog.cbDataBits->setCurrentText(QStringLiteral("7"));
    dialog.cbStopBits->setCurrentText(QStringLiteral("2"));
    dialog.cbParity->setCurrentText(QStringLiteral("Odd"));
    EXPECT_EQ(dialog.cbFlowControl->currentText(), QStringLiteral("Custom"));
    // Called directly, the same step that OK performs, without clicking the button.
    dialog.ApplyChoices();

    EXPECT_EQ(port.Port(), "COM3");
    EXPECT_EQ(port.BaudRate(), br115200);
    EXPECT_EQ(port.DataBits(), dbSeven);
    EXPECT_EQ(port.StopBits(), sbTwoStopBits);
    EXPECT_EQ(port.Parity.Bits, prOdd);
    EXPECT_EQ(port.FlowControl.ControlRTS, rtsHandshake);
    EXPECT_TRUE(port.FlowControl.OutCTSFlow);
    EXPECT_TRUE(port.FlowControl.XonXoffIn);
    EXPECT_FALSE(port.FlowControl.XonXoffOut);

    // Choosing "Software" replaces every flow flag: RTS off, no CTS flow, and Xon/Xoff in both
    // directions.
    dialog.cbFlowControl->setCurrentText(QStringLiteral("Software"));
    dialog.ApplyChoices();
    EXPECT_EQ(port.FlowControl.ControlRTS, rtsDisable);
    EXPECT_FALSE(port.FlowControl.OutCTSFlow);
    EXPECT_TRUE(port.FlowControl.XonXoffIn);
    EXPECT_TRUE(port.FlowControl.XonXoffOut);
}
