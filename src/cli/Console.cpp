/*
 * Gives the command-line program its arguments and console output as UTF-8. On Windows,
 * ProgramArguments reads the command line again as UTF-16 and converts each argument, falling back
 * to argv. There, PrepareConsoleOutput gives std::cout and std::cerr a buffer that turns UTF-8
 * into UTF-16 for WriteConsoleW, but only where the handle is a real console, so redirected output
 * stays as bytes. Text written before that call goes through the original buffers. Elsewhere
 * arguments pass through unchanged and output is left alone.
 */
#include "Console.h"

#include <cstdio>

#ifdef _WIN32

#include <io.h>
#include <iostream>
#include <streambuf>

#include "Win32.h"
#include <shellapi.h>

#include "Utf16.h"

namespace {

std::string Utf8Of(const wchar_t* in_text) { return Utf8FromUtf16(in_text); }

// Collects UTF-8 and writes whole characters to the console as UTF-16.
class TConsoleBuffer : public std::streambuf {
public:
    explicit TConsoleBuffer(HANDLE in_console) : m_console(in_console) {}

protected:
    // Line by line, as a console shows the output of other programs.
    int_type overflow(int_type in_char) override
    {
        // End-of-file passed to overflow counts as success and writes nothing.
        if (traits_type::eq_int_type(in_char, traits_type::eof())) return traits_type::not_eof(in_char);
        const char text = traits_type::to_char_type(in_char);
        return xsputn(&text, 1) == 1 ? in_char : traits_type::eof();
    }
    std::streamsize xsputn(const char* in_text, std::streamsize in_count) override
    {
        m_pending.append(in_text, static_cast<std::size_t>(in_count));
        // Text goes to the console only once a newline is pending. A failed sync reports zero
        // characters taken, which the stream sees as a short write.
        if (m_pending.find('\n') != std::string::npos && sync() != 0) return 0;
        return in_count;
    }
    int sync() override
    {
        // A character cut between two writes waits for its remaining bytes.
        std::size_t complete = m_pending.size();
        // Looks back at most four bytes for the last lead byte. E.g. a pending text ending in a
        // three-byte lead 0xE2 and one continuation byte: back 0 is the continuation, back 1 gives
        // length 3 > 2, so those two bytes stay pending.
        for (std::size_t back = 0; back < 4 && back < m_pending.size(); ++back) {
            const unsigned char byte = static_cast<unsigned char>(m_pending[m_pending.size() - 1 - back]);
            if ((byte & 0xC0) == 0x80) continue;
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (length > back + 1) complete = m_pending.size() - 1 - back;
            break;
        }
        // Nothing complete yet counts as success, and the bytes stay pending.
        if (complete == 0) return 0;
        const int size = ::MultiByteToWideChar(CP_UTF8, 0, m_pending.data(), static_cast<int>(complete), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, m_pending.data(), static_cast<int>(complete), wide.data(), size);
        DWORD written = 0;
        const bool ok = ::WriteConsoleW(m_console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
        // The written part is dropped whether or not the write succeeded, so failed text is never
        // sent again.
        m_pending.erase(0, complete);
        return ok ? 0 : -1;
    }

private:
    HANDLE m_console;
    std::string m_pending;
};

void UseConsoleFor(std::ostream& ref_stream, DWORD in_handle)
{
    const HANDLE handle = ::GetStdHandle(in_handle);
    DWORD mode = 0;
    // A pipe, a file or a missing handle keeps the stream's own buffer.
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !::GetConsoleMode(handle, &mode)) return;
    // Never freed: the streams flush into it until the very end of the process.
    ref_stream.rdbuf(new TConsoleBuffer(handle));
}

} // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // If the command line cannot be split, the narrow argv is used as given.
    if (!arguments) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> result;
    for (int index = 0; index < count; ++index) result.push_back(Utf8Of(arguments[index]));
    ::LocalFree(arguments);
    return result;
}

void PrepareConsoleOutput()
{
    UseConsoleFor(std::cout, STD_OUTPUT_HANDLE);
    UseConsoleFor(std::cerr, STD_ERROR_HANDLE);
}

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

#else

#include <unistd.h>

std::vector<std::string> ProgramArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

void PrepareConsoleOutput() {}

bool StandardErrorIsTerminal() { return isatty(fileno(stderr)) != 0; }

#endif
