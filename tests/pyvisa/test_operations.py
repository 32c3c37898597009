"""Basic operations, time-outs and names through an independent VISA client.

Each operation a script calls through pyvisa exists in the library (a missing one would
raise AttributeError, which an `except VisaIOError` does not catch) and answers as the
VISA standard says.
"""
import ctypes
import inspect
import re
import time

import pyvisa
import pytest
from pyvisa import constants
from pyvisa.ctwrapper import functions

NETWORK = "TCPIP0::192.168.10.22::inst0::INSTR"


def test_every_operation_pyvisa_binds_is_exported(library):
    named = set(re.findall(r"\b(vi[A-Z][A-Za-z0-9]+)\b", inspect.getsource(functions)))
    exported = ctypes.CDLL(library)
    # "viMoveIn816" is a misspelling in pyvisa's own source, not a VISA operation.
    missing = sorted(name for name in named - {"viMoveIn816"} if not hasattr(exported, name))
    assert missing == []


def test_clear_and_status_byte(rm):
    instr = rm.open_resource(NETWORK, read_termination="\n")
    instr.timeout = 0
    assert instr.read_stb() == 0
    instr.write("*IDN?")
    assert instr.read_stb() & 0x10  # message available
    instr.clear()
    assert instr.read_stb() == 0
    with pytest.raises(pyvisa.errors.VisaIOError) as error:
        instr.read()
    assert error.value.error_code == constants.StatusCode.error_timeout
    instr.close()


def test_read_waits_its_time_out(rm):
    instr = rm.open_resource(NETWORK)
    instr.timeout = 80
    start = time.monotonic()
    with pytest.raises(pyvisa.errors.VisaIOError) as error:
        instr.read()
    assert error.value.error_code == constants.StatusCode.error_timeout
    assert time.monotonic() - start >= 0.08
    instr.close()


def test_gpib_by_pyvisa_s_own_name(rm):
    # pyvisa names GPIB0::9::INSTR GPIB0::9::0::INSTR; the described device has no secondary address.
    instr = rm.open_resource("GPIB0::9::INSTR", read_termination="\n")
    assert instr.query("*IDN?") != ""
    instr.control_ren(constants.RENLineOperation.asrt_address_llo)
    assert instr.get_visa_attribute(constants.VI_ATTR_GPIB_REN_STATE) == constants.LineState.asserted
    instr.assert_trigger()
    instr.close()


def test_names_parse_whether_present_or_not(rm):
    info = rm.resource_info("VXI7::3::INSTR")
    assert (info.interface_type, info.interface_board_number, info.resource_class) == (
        constants.InterfaceType.vxi, 7, "INSTR")
    assert rm.resource_info("vxi0::16::backplane").resource_name == "VXI0::16::BACKPLANE"
    with pytest.raises(pyvisa.errors.VisaIOError) as error:
        rm.resource_info("GPIB9::7::65535::INSTR")
    assert error.value.error_code == constants.StatusCode.error_invalid_resource_name


def test_values_outside_an_attribute_s_type_are_refused(rm):
    # pyvisa 1.11 passes attribute values as 32 bits, so only narrower attributes can overflow here.
    instr = rm.open_resource(NETWORK)
    for attribute, value in ((constants.VI_ATTR_TERMCHAR, 0x10A), (constants.VI_ATTR_TERMCHAR_EN, 2),
                             (constants.VI_ATTR_SEND_END_EN, 0x10001)):
        before = rm.visalib.get_attribute(instr.session, attribute)[0]
        with pytest.raises(pyvisa.errors.VisaIOError) as error:
            rm.visalib.set_attribute(instr.session, attribute, value)
        assert error.value.error_code == constants.StatusCode.error_nonsupported_attribute_state
        assert rm.visalib.get_attribute(instr.session, attribute)[0] == before
    instr.close()


def test_serial_settings_at_open(rm):
    serial = rm.open_resource("ASRL1::INSTR", baud_rate=115200, data_bits=7,
                              parity=constants.Parity.even, stop_bits=constants.StopBits.two)
    assert (serial.baud_rate, serial.data_bits) == (115200, 7)
    assert serial.parity == constants.Parity.even and serial.stop_bits == constants.StopBits.two
    # pyvisa checks the data bits itself; the library refuses them too when asked directly.
    with pytest.raises(pyvisa.errors.VisaIOError) as error:
        rm.visalib.set_attribute(serial.session, constants.VI_ATTR_ASRL_DATA_BITS, 9)
    assert error.value.error_code == constants.StatusCode.error_nonsupported_attribute_state
    assert serial.data_bits == 7
    serial.close()
