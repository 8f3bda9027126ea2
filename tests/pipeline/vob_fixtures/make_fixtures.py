#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the small VOB files the video format tests read.

Made with:  python3 tests/pipeline/vob_fixtures/make_fixtures.py
(run from anywhere; the files are written beside this script).

Each file is laid out as the start of a DVD's VOB file: 2048-byte packs, each opening with a
program stream pack header. The first is a navigation pack (system header and the two private
stream 2 packets), then the video pack whose packet opens the MPEG video stream with its
sequence header; a padding packet fills each pack to its full length. Only the sequence header
matters to the reader; the rest is there so that it has to find it among what a VOB holds.
"""

import pathlib
import random

PACK = 2048
FOLDER = pathlib.Path(__file__).resolve().parent

# Frame-rate codes of the MPEG video sequence header.
RATE_23_976, RATE_25, RATE_29_97 = 1, 3, 4
# Aspect-ratio codes: MPEG-2 display aspect 4:3 and 16:9; MPEG-1 pel aspect for 525-line video.
ASPECT_4_3, ASPECT_16_9, ASPECT_MPEG1_525 = 2, 3, 12


def start_code(code):
    return bytes([0, 0, 1, code])


def pack_header(scr):
    """The pack header of an MPEG-2 program stream, at 10.08 Mbit/s, without stuffing."""
    bits = (0b01 << 46 | (scr >> 30 & 7) << 43 | 1 << 42 | (scr >> 15 & 0x7FFF) << 27
            | 1 << 26 | (scr & 0x7FFF) << 11 | 1 << 10 | 1)
    mux_rate = 25200  # in units of 50 bytes per second
    return (start_code(0xBA) + bits.to_bytes(6, "big")
            + (mux_rate << 2 | 3).to_bytes(3, "big") + bytes([0xF8]))


def packet(stream_id, payload):
    return start_code(stream_id) + len(payload).to_bytes(2, "big") + payload


def padded(pack):
    """The pack filled to its full length with a padding packet."""
    left = PACK - len(pack)
    assert left == 0 or left >= 6, left
    return pack + (packet(0xBE, b"\xff" * (left - 6)) if left else b"")


def navigation_pack():
    system_header = packet(0xBB, bytes.fromhex(
        "80c4e1 04e1 ff"            # rate bound, audio and video bounds, flags
        "b9e0e8 b8c000 bde03a bfe002"))  # buffer bounds of the video, audio and private streams
    pci = packet(0xBF, b"\x00" + bytes(979))
    dsi = packet(0xBF, b"\x01" + bytes(1017))
    pack = pack_header(0) + system_header + pci + dsi
    assert len(pack) == PACK, len(pack)
    return pack


def sequence_header(width, height, aspect, rate, bit_rate, vbv, mpeg1=False):
    bits = (width << 52 | height << 40 | aspect << 36 | rate << 32 | bit_rate << 14 | 1 << 13
            | vbv << 3 | (1 if mpeg1 else 0) << 2)
    return start_code(0xB3) + bits.to_bytes(8, "big")


def sequence_extension():
    # Main profile at main level, interlaced, 4:2:0, no size or rate extension.
    return start_code(0xB5) + bytes.fromhex("148200010000")


def group_and_picture():
    gop = start_code(0xB8) + bytes.fromhex("00080040")  # closed group at 00:00:00:00
    picture = start_code(0x00) + bytes.fromhex("000ffff8")  # an I picture
    return gop + picture


def pts_header(pts):
    bits = (0b0010 << 36 | (pts >> 30 & 7) << 33 | 1 << 32 | (pts >> 15 & 0x7FFF) << 17
            | 1 << 16 | (pts & 0x7FFF) << 1 | 1)
    return bytes([0x81, 0x80, 5]) + bits.to_bytes(5, "big")


def video_pack(elementary):
    return padded(pack_header(1000) + packet(0xE0, pts_header(90000) + elementary))


def vob(*packs):
    return navigation_pack() + b"".join(packs)


def mpeg2_start(width, height, aspect, rate):
    return (sequence_header(width, height, aspect, rate, 24500, 112) + sequence_extension()
            + group_and_picture())


def audio_pack_with_start_code_inside():
    """An AC-3 pack whose payload happens to hold the bytes of a sequence header's start code,
    followed by bytes that make no sense as one (a size of 0 and a forbidden rate code)."""
    payload = bytes([0x80, 0x01, 0x00, 0x01]) + bytes.fromhex("0b77") + start_code(0xB3) + bytes(8)
    return padded(pack_header(500) + packet(0xBD, bytes([0x81, 0x80, 5])
                                        + bytes.fromhex("2100054bf1") + payload))


def random_bytes():
    data = random.Random(15).randbytes(2 * PACK)
    assert start_code(0xB3) not in data
    return data


FIXTURES = {
    "pal_720x576_25.vob": vob(video_pack(mpeg2_start(720, 576, ASPECT_16_9, RATE_25))),
    "ntsc_720x480_29.97.vob": vob(video_pack(mpeg2_start(720, 480, ASPECT_16_9, RATE_29_97))),
    "ntsc_704x480_29.97.vob": vob(video_pack(mpeg2_start(704, 480, ASPECT_4_3, RATE_29_97))),
    "mpeg1_352x240_29.97.vob": vob(video_pack(
        sequence_header(352, 240, ASPECT_MPEG1_525, RATE_29_97, 2875, 20, mpeg1=True)
        + group_and_picture())),
    "film_720x480_23.976.vob": vob(video_pack(mpeg2_start(720, 480, ASPECT_16_9, RATE_23_976))),
    "start_code_in_audio.vob": vob(audio_pack_with_start_code_inside(),
                                   video_pack(mpeg2_start(720, 480, ASPECT_4_3, RATE_29_97))),
    "truncated_header.vob": navigation_pack() + pack_header(1000) + start_code(0xE0)
    + bytes.fromhex("07ec") + pts_header(90000) + start_code(0xB3) + bytes.fromhex("2d01e0"),
    "bad_frame_rate.vob": vob(video_pack(mpeg2_start(720, 480, ASPECT_4_3, 9))),
    "random_bytes.vob": random_bytes(),
    "empty.vob": b"",
}

for name, content in FIXTURES.items():
    (FOLDER / name).write_bytes(content)
