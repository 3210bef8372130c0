#pragma once
// A pseudo-terminal whose other side never reads: once its buffers are full nothing more
// goes out, as on a line whose peer never asserts CTS.

#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

class TUnreadTerminal {
public:
    TUnreadTerminal() : m_master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
            if (m_master >= 0) ::close(m_master);
            throw std::runtime_error("no pseudo-terminal");
        }
        m_slavePath = ::ptsname(m_master);
    }
    ~TUnreadTerminal() { ::close(m_master); }
    TUnreadTerminal(const TUnreadTerminal&) = delete;
    TUnreadTerminal& operator=(const TUnreadTerminal&) = delete;

    // The name a port opens.
    const std::string& SlavePath() const { return m_slavePath; }

private:
    int m_master;
    std::string m_slavePath;
};
