"""Buffer files both ways with numpy 1.24 and Python's csv: what numpy and a spreadsheet write, the
panel reads; what the panel writes, numpy reads, values equal and widths and signs kept."""
import csv

import numpy as np
import pytest

WIDTHS = (16, 32, 64)


def bits_of(values, width):
    return [int(value) & ((1 << width) - 1) for value in values]


def corners(width, signed):
    """Values that reach the ends of a view, and some in between."""
    if signed:
        low, high = -(1 << (width - 1)), (1 << (width - 1)) - 1
    else:
        low, high = 0, (1 << width) - 1
    return [low, low + 1, 0, 1, 12345, high - 1, high]


def dtype_of(width, signed, order="<"):
    return np.dtype(f"{order}{'i' if signed else 'u'}{width // 8}")


# np.savetxt as people call it. Its default format is %.18e: integers in float notation,
# exact up to 2^53, so the default rows keep to values a double holds.
SAVETXT_CASES = [
    ("default, 1-D", "txt", {}, False),
    ("fmt=%d, 1-D", "txt", {"fmt": "%d"}, False),
    ("delimiter=',', 1-D", "csv", {"delimiter": ","}, False),
    ("fmt=%d, delimiter=',', index and value", "csv", {"fmt": "%d", "delimiter": ","}, True),
    ("default, 2-D: index and value", "txt", {}, True),
    ("header, comments=''", "csv", {"fmt": "%d", "delimiter": ",", "header": "index,value", "comments": ""}, True),
    ("header as a comment", "txt", {"fmt": "%d", "header": "taken on card 3"}, False),
]


@pytest.mark.parametrize("name,suffix,options,indexed", SAVETXT_CASES, ids=[case[0] for case in SAVETXT_CASES])
def test_savetxt_is_read(fifofile, tmp_path, name, suffix, options, indexed):
    values = np.array([-32768, -1, 0, 1, 4660, 32767], dtype=np.int64)
    path = tmp_path / f"saved.{suffix}"
    data = np.c_[np.arange(values.size), values] if indexed else values
    np.savetxt(path, data, **options)
    elements, notice = fifofile.load(path, 16)
    assert elements == bits_of(values, 16)
    assert notice == ""


@pytest.mark.parametrize("width", WIDTHS)
def test_savetxt_integers_at_every_width(fifofile, tmp_path, width):
    values = corners(width, True) + corners(width, False)[-2:]
    path = tmp_path / "wide.csv"
    np.savetxt(path, np.array(values, dtype=object), fmt="%d", delimiter=",")
    assert fifofile.load(path, width)[0] == bits_of(values, width)


def test_savetxt_fraction_is_refused(fifofile, tmp_path):
    path = tmp_path / "fraction.txt"
    np.savetxt(path, np.array([1.0, 2.5]))
    assert fifofile.refusal(path, 16) == (
        "fraction.txt, line 2: \"2.500000000000000000e+00\" is not an integer (numpy writes integers with fmt='%d')")


def test_spreadsheet_csv_is_read(fifofile, tmp_path):
    path = tmp_path / "sheet.csv"
    with open(path, "w", newline="") as sheet:
        writer = csv.writer(sheet, delimiter=";", quoting=csv.QUOTE_ALL)
        writer.writerow(["Index", "Sample"])
        for index, value in enumerate([7, -7, 300]):
            writer.writerow([index, value, ""])
    assert fifofile.load(path, 16)[0] == bits_of([7, -7, 300], 16)


NPY_TYPES = [f"{order}{kind}{size}" for order in "<>" for kind in "iu" for size in (2, 4, 8)]


@pytest.mark.parametrize("descr", NPY_TYPES)
def test_np_save_is_read(fifofile, tmp_path, descr):
    dtype = np.dtype(descr)
    width = dtype.itemsize * 8
    values = corners(width, dtype.kind == "i")
    path = tmp_path / "saved.npy"
    np.save(path, np.array(values, dtype=dtype))
    assert fifofile.load(path, width) == (bits_of(values, width), "")


def test_np_save_int64_into_a_narrower_view_is_converted(fifofile, tmp_path):
    path = tmp_path / "default.npy"
    np.save(path, np.arange(-3, 4))  # numpy's default integer: int64
    assert fifofile.load(path, 16) == (bits_of(range(-3, 4), 16), "default.npy: int64 elements converted to 16 bits")
    np.save(path, np.array([0, 70000]))
    assert fifofile.refusal(path, 16) == "default.npy: element 1 holds 70000, which does not fit in 16 bits"


def text_reader(style, dtype):
    """np.loadtxt's reading of one text column in the style the panel wrote it."""
    if style == "hex":
        return {"dtype": dtype, "converters": lambda text: int(text, 16)}
    return {"dtype": dtype}


@pytest.mark.parametrize("width", WIDTHS)
@pytest.mark.parametrize("style", ["signed", "unsigned", "hex"])
def test_panel_files_are_read_by_numpy(fifofile, tmp_path, width, style):
    signed = style == "signed"
    values = corners(width, signed)
    dtype = dtype_of(width, signed)
    bits = bits_of(values, width)

    fifofile.save(tmp_path / "out.csv", width, style, bits)
    table = np.loadtxt(tmp_path / "out.csv", delimiter=",", skiprows=1, usecols=1, **text_reader(style, dtype))
    assert table.dtype == dtype and table.tolist() == values
    indexes = np.loadtxt(tmp_path / "out.csv", delimiter=",", skiprows=1, usecols=0, dtype=np.int64)
    assert indexes.tolist() == list(range(len(values)))

    fifofile.save(tmp_path / "out.txt", width, style, bits)
    column = np.loadtxt(tmp_path / "out.txt", **text_reader(style, dtype))
    assert column.dtype == dtype and column.tolist() == values

    fifofile.save(tmp_path / "out.bin", width, style, bits)
    raw = np.fromfile(tmp_path / "out.bin", dtype=dtype)
    assert raw.tolist() == values

    fifofile.save(tmp_path / "out.npy", width, style, bits)
    array = np.load(tmp_path / "out.npy")
    stored = dtype_of(width, signed)
    assert array.dtype == stored and array.shape == (len(values),)
    assert array.tolist() == (values if signed else bits)


def test_panel_npy_reads_back(fifofile, tmp_path):
    """Saved and loaded by the panel: the .npy file carries what the buffer needs."""
    bits = bits_of(corners(64, True), 64)
    fifofile.save(tmp_path / "round.npy", 64, "signed", bits)
    assert fifofile.load(tmp_path / "round.npy", 64) == (bits, "")


def test_names_that_are_no_utf8_reach_the_file_system(fifofile, tmp_path):
    path = bytes(tmp_path) + b"/caf\xe9 \xff.npy"
    fifofile.save(path, 32, "unsigned", [1, 2, 3])
    assert np.load(path).tolist() == [1, 2, 3]
    assert fifofile.load(path, 32) == ([1, 2, 3], "")
