/*
 * Runs the system's open or save prompt from UTF-8 arguments and returns the chosen path.
 */
#include "Win32FilePrompt.h"

#include "SystemFunction.h"
#include "Utf16.h"

#include <commdlg.h>

#include <vector>

// For example, "Text|*.txt" becomes "Text\0*.txt\0\0", and c_str adds one more null after that.
std::wstring PromptFilter(const std::string& in_filter)
{
    std::wstring filter = Utf16FromUtf8(in_filter);
    for (wchar_t& character : filter)
        if (character == L'|') character = L'\0';
    return filter + std::wstring(2, L'\0');
}

std::optional<std::string> PromptFileName(HWND in_owner, TWin32PromptKind in_kind, const std::string& in_title,
                                          const std::string& in_filter, const std::string& in_defaultExtension,
                                          const std::string& in_suggestedName, const std::string& in_folder)
{
    const std::wstring title = Utf16FromUtf8(in_title), filter = PromptFilter(in_filter);
    std::wstring extension = Utf16FromUtf8(in_defaultExtension);
    // The prompt takes the default extension without its dot, so ".hdr" becomes "hdr".
    if (!extension.empty() && extension.front() == L'.') extension.erase(0, 1);
    // Room for a long path; the suggested name goes in first.
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring suggested = Utf16FromUtf8(in_suggestedName);
    // At most size - 1 characters are copied, so the buffer always stays null-terminated.
    suggested.copy(file.data(), std::min(suggested.size(), file.size() - 1));

    const std::wstring folder = Utf16FromUtf8(in_folder);

    OPENFILENAMEW prompt{};
    prompt.lStructSize = sizeof prompt;
    prompt.hwndOwner = in_owner;
    prompt.lpstrFilter = filter.c_str();
    prompt.nFilterIndex = 1;
    prompt.lpstrFile = file.data();
    prompt.nMaxFile = static_cast<DWORD>(file.size());
    prompt.lpstrTitle = title.c_str();
    prompt.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    prompt.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    prompt.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (in_kind == TWin32PromptKind::Save) prompt.Flags |= OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    using TPrompt = BOOL(WINAPI*)(OPENFILENAMEW*);
    // Both functions are looked up once, on the first call, and kept for later ones.
    static const auto save = SystemFunction<TPrompt>(L"comdlg32.dll", "GetSaveFileNameW");
    static const auto open = SystemFunction<TPrompt>(L"comdlg32.dll", "GetOpenFileNameW");
    const BOOL chosen = (in_kind == TWin32PromptKind::Save ? save : open)(&prompt);
    // Zero covers both cancelling and a failing prompt; both give no path.
    if (!chosen) return std::nullopt;
    return Utf8FromUtf16(file.data());
}
