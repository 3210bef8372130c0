#pragma once
// What opening a port says: its error text, or "opened".

#include "TComPort.h"

#include <string>

inline std::string OpenError(TComPort& ref_port)
{
    try {
        ref_port.Open();
    } catch (const EComPort& error) {
        return error.what();
    }
    return "opened";
}
