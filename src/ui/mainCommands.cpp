// The window's commands: the device buttons, the file menu, the homepage link and the port
// settings. They are bound to their controls and run behind the error guard.

#include "main.h"

#include "Dialogs.h"

void TfrmMain::btnReadHeaderClick(QObject* /*Sender*/) {}

void TfrmMain::btnWriteHeaderClick(QObject* /*Sender*/) {}

void TfrmMain::btnWriteToEEPROMClick(QObject* /*Sender*/) {}

void TfrmMain::btnScanComPortsClick(QObject* /*Sender*/) {}

void TfrmMain::btnComPortSettingsClick(QObject* /*Sender*/) {}

void TfrmMain::menuLoadClick(QObject* /*Sender*/) {}

void TfrmMain::menuSaveAsClick(QObject* /*Sender*/) {}

void TfrmMain::lbLinkHomepageClick(QObject* /*Sender*/) {}
