#!/usr/bin/env python3
"""Writes the built-in default ringtone (and the short test beep) as MP3.

The tone is synthesised here and encoded with the GStreamer MP3 encoder (gstreamer1.0-plugins-good),
so no recording of anyone else is involved:
    tools/assetgen/ringtone.py src/assets/core/sounds/ringtone.mp3 tests/fixtures/sound/beep.mp3
"""
import ctypes
import math
import os
import struct
import sys
import tempfile
import wave

RATE = 22050


def ring():
    """Two short bursts of a soft two-tone chord, then a pause: about 2 s."""
    out = []
    for burst in range(2):
        n = int(RATE * 0.4)
        for i in range(n):
            t = i / RATE
            env = min(1.0, i / (RATE * 0.01), (n - i) / (RATE * 0.05))
            v = 0.5 * math.sin(2 * math.pi * 660 * t) + 0.35 * math.sin(2 * math.pi * 880 * t)
            out.append(0.55 * env * v)
        out.extend([0.0] * int(RATE * 0.2))
    out.extend([0.0] * int(RATE * 0.8))
    return out


def beep():
    n = int(RATE * 0.3)
    return [0.4 * min(1.0, (n - i) / (RATE * 0.02)) * math.sin(2 * math.pi * 1000 * i / RATE) for i in range(n)]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


def encode(wav, mp3):
    g = ctypes.CDLL("libgstreamer-1.0.so.0")
    g.gst_init(None, None)
    g.gst_parse_launch.restype = ctypes.c_void_p
    g.gst_parse_launch.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
    g.gst_element_set_state.argtypes = [ctypes.c_void_p, ctypes.c_int]
    g.gst_element_get_bus.restype = ctypes.c_void_p
    g.gst_element_get_bus.argtypes = [ctypes.c_void_p]
    g.gst_bus_timed_pop_filtered.restype = ctypes.c_void_p
    g.gst_bus_timed_pop_filtered.argtypes = [ctypes.c_void_p, ctypes.c_uint64, ctypes.c_int]
    pipe = g.gst_parse_launch(
        ("filesrc location=%s ! wavparse ! audioconvert ! lamemp3enc target=bitrate bitrate=48 cbr=true "
         "! filesink location=%s" % (wav, mp3)).encode(), None)
    if not pipe:
        sys.exit("ringtone.py: no GStreamer pipeline (is gstreamer1.0-plugins-good installed?)")
    bus = g.gst_element_get_bus(pipe)
    g.gst_element_set_state(pipe, 4)  # playing
    g.gst_bus_timed_pop_filtered(bus, 0xFFFFFFFFFFFFFFFF, 1 | 2)  # end of stream or error
    g.gst_element_set_state(pipe, 1)  # null


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    for path, samples in ((sys.argv[1], ring()), (sys.argv[2], beep())):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as tmp:
            wav = tmp.name
        try:
            write_wav(wav, samples)
            encode(wav, os.path.abspath(path))
        finally:
            os.unlink(wav)
        if os.path.getsize(path) == 0:
            sys.exit("ringtone.py: encoding %s failed" % path)


if __name__ == "__main__":
    main()
