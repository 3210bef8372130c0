/*
 * Implements the file helpers on Windows. Reading opens only disk files, refusing folders, pipes
 * and devices, and reads in chunks up to a caller's limit. Saving normally writes a new temporary
 * file beside the target, flushes it, and then swaps it in with ReplaceFileW, or MoveFileExW when
 * the target is new. A hard-linked target, or an existing file in a folder where no new file can
 * be created, is instead overwritten in place. THandle owns every opened handle, so each path that
 * throws closes it.
 */
#include "FileAccessBackend.h"

// The file helpers on Windows.

#include "Utf16.h"
#include "Win32.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace fs = std::filesystem;
using namespace FileAccessDetail;

namespace {

// GetLastError is read first thing, before any other call could change it.
[[noreturn]] void ThrowLastError() { ThrowError({static_cast<int>(::GetLastError()), std::system_category()}); }

// Owns one Windows file handle.
class THandle {
public:
    explicit THandle(HANDLE in_handle) : m_handle(in_handle) {}
    // The moved-from object is left holding INVALID_HANDLE_VALUE, so its destructor closes
    // nothing; this is what lets OpenForReading return a THandle by value.
    THandle(THandle&& ref_other) noexcept : m_handle(ref_other.m_handle) { ref_other.m_handle = INVALID_HANDLE_VALUE; }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { Close(); }

    HANDLE Get() const { return m_handle; }

    // Closes now; false when the close itself failed (GetLastError says why).
    bool Close()
    {
        // Calling Close again is harmless, so an explicit Close followed by the destructor closes
        // the handle only once.
        if (m_handle == INVALID_HANDLE_VALUE) return true;
        const bool closed = ::CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

THandle OpenForReading(const fs::path& in_path)
{
    const DWORD attributes = ::GetFileAttributesW(in_path.c_str());
    // If the attributes cannot be read, the check is skipped and CreateFileW's own failure reports
    // the reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) ThrowErrno(EISDIR);
    // Others may read but not write while we read.
    THandle file(::CreateFileW(in_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) ThrowLastError();
    // A pipe or a device could keep ReadFile waiting for ever.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) ThrowError(TFileProblem::NotADiskFile);
    return file;
}


void WriteAll(const THandle& in_file, const std::string& in_bytes, TDurability in_durability = TDurability::Flushed)
{
    std::size_t written = 0;
    while (written < in_bytes.size()) {
        DWORD count = 0;
        // WriteFile takes a DWORD count, so at most 1 GiB (2^30 bytes) goes per call; for example,
        // 3 GiB takes three calls.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(in_bytes.size() - written, 1u << 30));
        if (!::WriteFile(in_file.Get(), in_bytes.data() + written, wanted, &count, nullptr)) ThrowLastError();
        // A call that succeeds but writes nothing would otherwise make this loop spin for ever.
        if (count == 0) ThrowError({ERROR_WRITE_FAULT, std::system_category()});
        written += count;
    }
    // Flushing before returning puts the bytes on disk before the caller renames or replaces
    // anything.
    if (in_durability == TDurability::Flushed && !::FlushFileBuffers(in_file.Get())) ThrowLastError();
}

void WriteInPlace(const fs::path& in_target, const std::string& in_bytes)
{
    // OPEN_EXISTING never creates a file, and a share mode of 0 keeps others from opening it while
    // it is rewritten.
    THandle file(::CreateFileW(in_target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) ThrowLastError();
    WriteAll(file, in_bytes);
    LARGE_INTEGER size;
    size.QuadPart = static_cast<LONGLONG>(in_bytes.size());
    // Cuts the file at the new length, so a shorter text leaves no tail of the old one; for
    // example, 100 bytes written over 150 leave a 100-byte file.
    if (!::SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.Get())) ThrowLastError();
    // The result of closing is checked, as a failed close counts as a failed save here.
    if (!file.Close()) ThrowLastError();
}

// Windows' own text for its error number, as UTF-8 (the narrow form would be in the ANSI
// code page); in in_language, else in the user's.
std::string WindowsErrorText(int in_errorNumber, DWORD in_language)
{
    wchar_t* buffer = nullptr;
    DWORD length = 0;
    // A language of 0 is the second try, so FormatMessageW chooses by its own rules when the asked
    // language has no text.
    for (const DWORD language : {in_language, DWORD{0}}) {
        length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, static_cast<DWORD>(in_errorNumber), language,
                                  reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        if (length != 0) break;
    }
    // When neither try finds a text, the standard library's message is used instead.
    if (length == 0) return std::system_category().message(in_errorNumber);
    const std::string text = Utf8FromUtf16(std::wstring_view(buffer, length));
    ::LocalFree(buffer);
    return text;
}
} // namespace

std::string FileAccessDetail::ReadUpTo(const fs::path& in_path, std::size_t in_maxBytes)
{
    THandle file = OpenForReading(in_path);
    std::string bytes;
    // The buffer is at most 64 KiB, or smaller when the limit is smaller; a limit of 0 gives an
    // empty result without any read.
    std::vector<char> chunk(std::min<std::size_t>(in_maxBytes, 65536));
    while (bytes.size() < in_maxBytes) {
        DWORD count = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(chunk.size(), in_maxBytes - bytes.size()));
        if (!::ReadFile(file.Get(), chunk.data(), wanted, &count, nullptr)) ThrowLastError();
        // A successful read of zero bytes is the end of the file.
        if (count == 0) break;
        bytes.append(chunk.data(), count);
    }
    return bytes;
}

void SaveFile(const fs::path& in_path, const std::string& in_bytes, TLeftoverSearch in_leftovers, TDurability in_durability)
{
    const fs::path& target = in_path;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // Only "file not found" means a new file is to be made; any other failure to read the
    // attributes raises.
    if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND) ThrowLastError();
    if (exists) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) ThrowErrno(EISDIR);
        if (attributes & FILE_ATTRIBUTE_READONLY) ThrowError({ERROR_ACCESS_DENIED, std::system_category()});
        // No access asked: this only looks at what the file is.
        THandle existing(::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (existing.Get() == INVALID_HANDLE_VALUE) ThrowLastError();
        if (::GetFileType(existing.Get()) != FILE_TYPE_DISK) ThrowError(TFileProblem::NotADiskFile);
        BY_HANDLE_FILE_INFORMATION information{};
        // With more than one link, swapping in a new file would leave the other names on the old
        // bytes, so the file is written in place. If the information cannot be read, the replace
        // path is taken.
        if (::GetFileInformationByHandle(existing.Get(), &information) && information.nNumberOfLinks > 1) {
            // The probe handle must be closed first, because WriteInPlace opens the file with no
            // sharing.
            existing.Close();
            WriteInPlace(target, in_bytes);
            return;
        }
    }

    if (in_leftovers == TLeftoverSearch::Always) RemoveLeftTemporaryFiles(target.parent_path());
    fs::path temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_FILE_EXISTS;
    // CREATE_NEW refuses a name that exists, so only that error retries with a fresh name, up to
    // 16 times; any other error ends the loop.
    for (int attempt = 0; attempt < 16 && error == ERROR_FILE_EXISTS; ++attempt) {
        temporary = TemporaryNameBeside(target);
        // No sharing while we write, as a settings file must not be read half-written.
        handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = handle == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    }
    // The folder refuses a new file but the target exists: the target is written over instead of
    // replaced.
    if (error == ERROR_ACCESS_DENIED && exists) {
        // A writable file in a folder that is not the user's: write the file itself.
        WriteInPlace(target, in_bytes);
        return;
    }
    // A failure after all 16 tries, or any other creation error, raises with Windows' error
    // number.
    if (error != ERROR_SUCCESS) ThrowError({static_cast<int>(error), std::system_category()});

    THandle file(handle);
    try {
        WriteAll(file, in_bytes, in_durability);
        // The temporary is closed before being moved, as it was opened with no sharing.
        if (!file.Close()) ThrowLastError();
        // ReplaceFileW keeps the replaced file's attributes and access rights.
        const BOOL moved = exists ? ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                                  : ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        if (!moved) ThrowLastError();
    } catch (...) {
        file.Close();
        ::DeleteFileW(temporary.c_str());
        throw;
    }
}

std::string FileAccessDetail::SystemMessage(const std::error_code& in_code, bool in_english)
{
    // Codes outside the system category, such as the file category, use their category's own text.
    if (in_code.category() != std::system_category()) return in_code.message();
    return WindowsErrorText(in_code.value(), in_english ? MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US) : 0);
}
