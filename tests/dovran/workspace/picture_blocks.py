#!/usr/bin/python3
"""Reads and sets a few values of an acoustic picture file in its bytes, as the camera lays them out.

  picture_blocks.py display FILE
      prints how the file asks to be shown:
      "maximum=<dB> lower=<dB> palette=<file code> opacity=<percent> grey=<0|1>"
  picture_blocks.py band FILE MODE UPPER_HZ
      sets the upper band frequency of detection mode MODE (0 partial discharge, 1 gas leak) in place

The file ends with the 44-byte identify trailer; the block directory "HIDR" before it holds its own
total length (directory and blocks) at byte 8, so it is the "HIDR" from which that length reaches
the trailer. Entry k of the directory lies at 12 + 12 k: type, length at 4, offset from the
directory at 8; every block has a 28-byte header. Entry 0 is the acoustic configuration "HPRH"
(one 820-byte section per detection mode from byte 16, its upper band frequency first), entry 7 the
image configuration "MCIA" (grey, palette code, opacity in its first three bytes), entry 9 the
algorithm block "JDRA", whose head holds the maximum level and the lower display limit as 16.16
fixed-point words at 40 and 44.

Independent of the workstation's loader on purpose: the end-to-end scripts check what a run stored.
"""
import struct
import sys

TRAILER = 44
BLOCK_HEADER = 28


def u32(data, at):
    return struct.unpack_from("<I", data, at)[0]


def directory_of(data):
    if data[-TRAILER:-TRAILER + 4] != b"HMIP":
        raise SystemExit("no identify trailer")
    at = data.rfind(b"HIDR")
    while at >= 0:
        if at + u32(data, at + 8) == len(data) - TRAILER:
            return at
        at = data.rfind(b"HIDR", 0, at)
    raise SystemExit("no block directory ends at the trailer")


def payload(data, entry, magic):
    directory = directory_of(data)
    block = directory + u32(data, directory + 12 + 12 * entry + 8)
    if data[block:block + 4] != magic:
        raise SystemExit(f"entry {entry} is not {magic.decode()}")
    return block + BLOCK_HEADER


def display(path):
    with open(path, "rb") as f:
        data = f.read()
    image = payload(data, 7, b"MCIA")
    maximum, lower = struct.unpack_from("<ii", data, payload(data, 9, b"JDRA") + 40)
    print(f"maximum={maximum / 65536:g} lower={lower / 65536:g} palette={data[image + 1]} "
          f"opacity={data[image + 2]} grey={data[image]}")


def band(path, mode, upper):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    struct.pack_into("<i", data, payload(data, 0, b"HPRH") + 16 + 820 * mode, upper)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    if sys.argv[1] == "display":
        display(sys.argv[2])
    elif sys.argv[1] == "band":
        band(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        raise SystemExit(f"unknown command {sys.argv[1]}")
