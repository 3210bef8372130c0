#pragma once
// The UUCP lock file that serial programs on POSIX systems share: LCK..NAME in the lock
// folder, holding the holder's process id as ten ASCII characters and a line end.

#include <string>

class TComPortLockFile {
public:
    // Locks the device in_devicePath (its real path names the lock, so every link to one
    // device shares it) in in_folder. Raises EComPort("Unable to open com port", EBUSY) when
    // a live process holds the lock; removes a stale one, whose process is gone, and the
    // temporary files (LCK..NAME.XXXXXX) that killed processes left in in_folder. When the
    // folder cannot be written or the device cannot be named, the port goes without a lock.
    TComPortLockFile(const std::string& in_folder, const std::string& in_devicePath);
    ~TComPortLockFile(); // removes the file while it is still this process's
    TComPortLockFile(const TComPortLockFile&) = delete;
    TComPortLockFile& operator=(const TComPortLockFile&) = delete;

    bool Held() const { return m_held; }
    const std::string& Path() const { return m_path; }

private:
    // Creates the file complete or not at all; false when it exists already. Raises
    // nothing: any other failure leaves the port unlocked.
    bool TryCreate();

    std::string m_path;
    bool m_held = false;
};

// Where the system keeps the lock files: /run/lock, else /var/lock.
std::string ComPortLockFolder();
