"""Buffered I/O and the formatted-I/O buffer attributes, through pyvisa's own
bindings of viSetBuf, viBufWrite, viFlush and viBufRead and its constants."""
import pytest
from pyvisa import constants
from pyvisa.errors import VisaIOError

METER = "GPIB0::9::INSTR"
IDENTITY = b"Simulated,Bench meter,0,1.0\n"


@pytest.fixture
def meter(rm):
    """The meter's bare session: (library, session)."""
    session, _ = rm.open_bare_resource(METER)
    rm.visalib.set_attribute(session, constants.VI_ATTR_TMO_VALUE, 50)
    yield rm.visalib, session
    rm.visalib.close(session)


def attribute(lib, session, attribute_id):
    value, status = lib.get_attribute(session, attribute_id)
    assert status == constants.StatusCode.success
    return value


def test_buffered_write_goes_out_on_flush_and_reads_back_in_pieces(meter):
    lib, session = meter
    assert lib.buffer_write(session, b"*IDN?\n") == (6, constants.StatusCode.success)
    assert lib.flush(session, constants.BufferOperation.flush_write_buffer) == constants.StatusCode.success
    first, status = lib.buffer_read(session, 9)
    assert (first, status) == (IDENTITY[:9], constants.StatusCode.success_max_count_read)
    rest, status = lib.buffer_read(session, 100)
    assert (first + rest, status) == (IDENTITY, constants.StatusCode.success)


def test_buffer_attributes_have_the_standard_defaults_and_follow_set_buffer(meter):
    lib, session = meter
    assert attribute(lib, session, constants.VI_ATTR_RD_BUF_OPER_MODE) == constants.VI_FLUSH_DISABLE
    assert attribute(lib, session, constants.VI_ATTR_WR_BUF_OPER_MODE) == constants.VI_FLUSH_WHEN_FULL
    assert lib.set_buffer(session, constants.VI_READ_BUF | constants.VI_WRITE_BUF, 64) == constants.StatusCode.success
    assert attribute(lib, session, constants.VI_ATTR_RD_BUF_SIZE) == 64
    assert attribute(lib, session, constants.VI_ATTR_WR_BUF_SIZE) == 64
    assert lib.set_buffer(session, constants.VI_IO_IN_BUF, 64) == constants.StatusCode.warning_nonsupported_buffer


def test_a_bad_flush_mask_is_refused(meter):
    lib, session = meter
    mask = constants.VI_READ_BUF | constants.VI_READ_BUF_DISCARD
    with pytest.raises(VisaIOError) as refusal:
        lib.flush(session, mask)
    assert refusal.value.error_code == constants.StatusCode.error_invalid_mask
