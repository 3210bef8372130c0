#pragma once
// Identifiers of the resources that every Windows program of the window carries
// (SettingsTool.rc.in); shared by the resource script and the code.

#define IDI_PROGRAM 1
#define IDB_LOGO 101
// The logo at twice its shown size, for screens above 96 dpi.
#define IDB_LOGO_2X 102
