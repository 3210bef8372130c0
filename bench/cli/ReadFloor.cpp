// The least a read of the header costs as a process, the floor under "settingsctl read": open
// the port, make it raw at 38400 baud with hardware flow control, send "I", read 32 bytes,
// close. No lock, no look for other holders, no settings file, no history, no output; a
// measure, not a tool. read_floor PORT; exit 0 with 32 bytes, else 3.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const int fd = ::open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 3;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B38400);
    tio.c_cflag |= CRTSCTS | CLOCAL;
    ::tcsetattr(fd, TCSANOW, &tio);
    ::tcflush(fd, TCIOFLUSH);
    if (::write(fd, "I", 1) != 1) return 3;
    char header[32];
    int received = 0;
    while (received < 32) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 5032) <= 0) return 3;
        const ssize_t count = ::read(fd, header + received, sizeof header - received);
        if (count <= 0) return 3;
        received += static_cast<int>(count);
    }
    ::close(fd);
    return 0;
}
