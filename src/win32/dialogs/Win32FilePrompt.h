#pragma once
// The system's file prompts (GetOpenFileNameW, GetSaveFileNameW) as the window uses them.

#include "Win32.h"

#include <optional>
#include <string>

enum class TWin32PromptKind { Open, Save };

// in_filter as "Name|pattern|Name|pattern"; in_defaultExtension such as ".hdr", added to a
// name typed without one; in_suggestedName, when not empty, is offered; in_folder, when not
// empty, is where the prompt opens unless Windows remembers the program's last folder. An open prompt
// takes a name that does not exist (loading it then reports the error); a save prompt asks
// before it replaces a file. The chosen path (UTF-8), or nothing when the user cancelled.
std::optional<std::string> PromptFileName(HWND in_owner, TWin32PromptKind in_kind, const std::string& in_title,
                                          const std::string& in_filter, const std::string& in_defaultExtension,
                                          const std::string& in_suggestedName = {}, const std::string& in_folder = {});

// "Name|pattern|..." as the prompts take it: each part ended by a null, the whole by another.
std::wstring PromptFilter(const std::string& in_filter);
