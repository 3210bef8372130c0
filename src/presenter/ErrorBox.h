#pragma once
// The rules of the application's general error box, which every front end shows.

#include <string>

// The box's text: the message with a full stop added when its last character sorts after
// ".".
std::string ErrorBoxText(const std::string& in_message);

// The application title that the program's boxes carry, made from a program file's name:
// the name up to its first full stop, its first letter unchanged and the rest in lower case
// ("SettingsTool.exe" -> "Settingstool").
std::string ApplicationTitle(const std::string& in_programFileName);
// The same for the running program, which every front end's boxes carry.
std::string ApplicationTitle();
