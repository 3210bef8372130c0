#!/usr/bin/python3
# The smallest read of the header with pyserial: open, "I", 32 bytes, close.
import sys

import serial

port = serial.Serial(sys.argv[1], 38400, rtscts=True, timeout=5.032)
port.write(b"I")
answer = port.read(32)
port.close()
sys.exit(0 if len(answer) == 32 else 3)
