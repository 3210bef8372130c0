#include "ComPortFailure.h"

#ifdef _WIN32
#include "Win32.h"
#else
#include <cerrno>
#endif

TPortOpenFailure PortOpenFailure(int in_errorNumber)
{
#ifdef _WIN32
    switch (in_errorNumber) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
        return TPortOpenFailure::NotFound;
    // A serial port is opened exclusively: Windows answers a second open with "access denied".
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return TPortOpenFailure::InUse;
    default:
        return TPortOpenFailure::Other;
    }
#else
    switch (in_errorNumber) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return TPortOpenFailure::NotFound;
    case EBUSY:
    case EWOULDBLOCK: // the lock another process holds on the device
        return TPortOpenFailure::InUse;
    case EACCES:
    case EPERM:
        return TPortOpenFailure::Refused;
    default:
        return TPortOpenFailure::Other;
    }
#endif
}
