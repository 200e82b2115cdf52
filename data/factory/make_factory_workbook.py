#!/usr/bin/python3
"""Writes factory.xls, the workbook the factory database Factory.VELTRA is
converted from at build time (veltra-image convert).

Run it with Debian's interpreter, which has python3-xlwt:
    /usr/bin/python3 data/factory/make_factory_workbook.py [OUT.xls]
The generated factory.xls is kept in the repository, so the build needs no
Python.

The choices, and why:
- Equaliser flat: every band at 0 dB, so a new amplifier passes the signal
  unchanged. The eleven bands sit on octave centres from 31.5 Hz up, like a
  graphic equaliser, so each band's handle is where an operator looks for it.
  The frequencies are entries of the amplifier's frequency scale, so they read
  back exactly as written: 2018 Hz is the scale's nearest entry to 2 kHz, and
  the eleventh band takes 12640 Hz between 8 and 16 kHz because 20 kHz lies at
  the very end of the scale, where the conversion's logarithm gives 256, one
  beyond the last index. Q byte 14 (shown 1.65) is about an octave wide.
- Crossovers present but bypassed: high-pass at its lowest corner (20 Hz),
  low-pass at its highest (6000 Hz), both -12 dB/Oct, fourth byte 3 as every
  edit of the program writes it. Switching one on then starts from the edge of
  the range instead of cutting into the music.
- Limiter bypassed (off flag 1) with a harmless set-up should someone switch it
  on: threshold 0 dB, ratio 10:1, attack 10 ms, release 100 ms, hard knee.
- Volumes: outputs at 80, the top of their scale, so the master volume alone
  sets the level; master volume 60 of 80, so the first sound of a new
  amplifier is not its loudest; master-volume limit 80, so the operator can
  still reach the full level.
- Pink-noise generators bypassed (a test signal must never be on by itself),
  their level at -20 dB for when they are switched on.
- CH1 selected, CH1 and CH2 not linked, no current preset; delay 0, phase "+".
- Slot 0 (the current settings) and presets 1 to 10 all hold the same neutral
  set; the two unused channel groups of each slot hold it too.
"""
import sys

import xlwt

SHEET_COUNT = 12
GROUPS = 4

# Sheet 1, column B, rows 13 to 30: system block addresses 0 to 17.
HEADER = {
    1: 0,  # current preset: none
    7: 0,  # selected group: CH1
    8: 0,  # CH1+CH2 link off
    9: 60,  # master volume
    10: 80,  # master-volume limit
    12: 1,  # pink noise 1: bypass
    13: 1,  # pink noise 2: bypass
    14: 40,  # pink-noise level: 40 - 60 = -20 dB
}
HEADER_NAMES = {
    1: "current preset",
    3: "start-up byte",
    7: "selected group (0 = CH1)",
    8: "CH1+CH2 link",
    9: "master volume",
    10: "master-volume limit",
    12: "pink noise 1 (1 = bypass)",
    13: "pink noise 2 (1 = bypass)",
    14: "pink-noise level (value - 60 dB)",
}

BAND_HZ = [31.5, 63, 125, 250, 500, 1000, 2018, 4000, 8000, 12640, 16000]
BAND_GAIN_DB = 0
BAND_Q_CELL = 1.4  # the conversion stores 10 x cell: Q byte 14

HIGH_PASS = (0, -12, 1, 3)  # corner index, slope dB/Oct, bypass, fourth byte
LOW_PASS = (29, -12, 1, 3)
EQ_BYPASS = 0
DELAY_MS = 0.0
OUTPUT_VOLUME = 80.0
PHASE = 0
GROUP_EXTRA = 0
LIMITER = (75, 20, 9, 9, 0, 1)  # threshold, ratio, attack, release, knee, off
BYPASS_FIFTH = 0  # row 25 of the bypass column


def system_cells():
    """{(row, column): value} of sheet 1, rows and columns counted from 1."""
    return {(13 + a, 2): HEADER.get(a, 0) for a in range(18)}


def slot_cells():
    """{(row, column): value} of one slot sheet."""
    cells = {}
    for g in range(GROUPS):
        for b, hz in enumerate(BAND_HZ):
            cells[(3 + g, 2 + 3 * b)] = BAND_GAIN_DB
            cells[(3 + g, 3 + 3 * b)] = hz
            cells[(3 + g, 4 + 3 * b)] = BAND_Q_CELL
        row = 21 + g
        for i, v in enumerate(HIGH_PASS):
            cells[(row, 2 + i)] = v
        for i, v in enumerate(LOW_PASS):
            cells[(row, 7 + i)] = v
        cells[(row, 12)] = DELAY_MS
        cells[(row, 15)] = OUTPUT_VOLUME
        cells[(row, 18)] = PHASE
        cells[(row, 21)] = GROUP_EXTRA
        cells[(row, 24)] = EQ_BYPASS
        for i, v in enumerate(LIMITER):
            cells[(row, 27 + i)] = v
    cells[(25, 24)] = BYPASS_FIFTH
    return cells


def factory_sheets():
    """The twelve sheets as (name, cells, labels)."""
    system_labels = {(13 + a, 1): HEADER_NAMES.get(a, "address %d" % a) for a in range(18)}
    system_labels[(12, 2)] = "value"
    slot_labels = {}
    for g in range(GROUPS):
        slot_labels[(3 + g, 1)] = "CH%d" % (g + 1)
        slot_labels[(21 + g, 1)] = "CH%d" % (g + 1)
    for b in range(len(BAND_HZ)):
        slot_labels[(2, 2 + 3 * b)] = "PEQ%d dB" % (b + 1)
        slot_labels[(2, 3 + 3 * b)] = "Hz"
        slot_labels[(2, 4 + 3 * b)] = "Q x10"
    for column, text in {2: "HP corner", 3: "HP dB/Oct", 4: "HP bypass", 5: "HP 4th",
                         7: "LP corner", 8: "LP dB/Oct", 9: "LP bypass", 10: "LP 4th",
                         12: "delay ms", 15: "volume", 18: "phase", 21: "extra",
                         24: "EQ bypass", 27: "threshold", 28: "ratio", 29: "attack",
                         30: "release", 31: "knee", 32: "limiter off"}.items():
        slot_labels[(20, column)] = text
    sheets = [("System", system_cells(), system_labels)]
    for n in range(11):
        name = "Current" if n == 0 else "Preset %d" % n
        sheets.append((name, slot_cells(), slot_labels))
    return sheets


def write_workbook(path, sheets):
    """sheets: (name, cells, labels) tuples; rows and columns count from 1.
    A value of None leaves the cell empty."""
    book = xlwt.Workbook()
    for name, cells, labels in sheets:
        sheet = book.add_sheet(name)
        for (row, column), text in labels.items():
            sheet.write(row - 1, column - 1, text)
        for (row, column), value in cells.items():
            if value is not None:
                sheet.write(row - 1, column - 1, value)
    book.save(path)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else __file__.rsplit("/", 1)[0] + "/factory.xls"
    write_workbook(out, factory_sheets())
