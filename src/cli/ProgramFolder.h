#pragma once
// The folder that holds the running program file, where "ComPort.ini" and "settings.ini" live.

#include <filesystem>

std::filesystem::path ProgramFolder();
