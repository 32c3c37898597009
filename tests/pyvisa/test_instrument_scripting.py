"""A described instrument scripted through pyvisa, as a user rehearses a script without the instrument.

The installation is the example description docs/examples/signal_generator.json. The other
modules of this folder share one process and expect the built-in lab, so this module loads its own
copy of the simulator library: a second copy has its own installation, which reads
KX4700_SIM_CONFIG on its first call.
"""
import pathlib

import pyvisa
import pytest
from pyvisa import constants

from conftest import installation_of

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "docs" / "examples" / "signal_generator.json"
GENERATOR = "TCPIP0::192.168.10.40::inst0::INSTR"
IDENTITY = "Zentrio,SG-20,SIM00040,2.1.0"


@pytest.fixture(scope="module")
def bench(library, tmp_path_factory):
    manager = installation_of(library, tmp_path_factory.mktemp("bench"), EXAMPLE)
    yield manager
    manager.close()


@pytest.fixture
def generator(bench):
    instrument = bench.open_resource(GENERATOR, read_termination="\n", write_termination="\n", timeout=200)
    instrument.write("*RST;*CLS;*ESE 0;*SRE 0")
    yield instrument
    instrument.close()


def errors(instrument):
    found = []
    while True:
        entry = instrument.query("SYST:ERR?")
        if entry.startswith("0,"):
            return found
        found.append(entry)


def test_dialogues_and_identity(generator):
    assert generator.query("*IDN?") == IDENTITY
    assert generator.query("SYST:VERS?") == "1999.0"
    assert float(generator.query("meas:temp?")) == 36.5


def test_properties_keep_what_is_set_within_range(generator):
    generator.write("FREQ 1.5E6")
    generator.write("FUNC ramp")
    assert float(generator.query("FREQ?")) == 1.5e6
    assert generator.query("FUNC?") == "RAMP"
    generator.write("FREQ 25E6")
    assert float(generator.query("FREQ?")) == 1.5e6
    assert errors(generator) == ['-222,"Data out of range"']
    generator.write("*RST")
    assert generator.query("FREQ?") == "1000"


def test_unknown_commands_go_to_the_error_queue(generator):
    generator.write("OUTP:LOAD 50")
    generator.write("FREQ")
    assert errors(generator) == ['-113,"Undefined header"', '-109,"Missing parameter"']
    assert int(generator.query("*ESR?")) == 0x20


def test_several_commands_give_one_response(generator):
    assert generator.query("*IDN?;*OPC?") == IDENTITY + ";1"
    assert generator.query("VOLT 2.5;VOLT?;OUTP ON;OUTP?") == "2.5;ON"


def test_status_byte_through_the_query_and_a_serial_poll(generator):
    generator.write("*ESE 1;*SRE 32")
    assert int(generator.query("*STB?")) == 0
    generator.write("*OPC")
    assert int(generator.query("*STB?")) == 0x20 | 0x40
    assert generator.read_stb() == 0x20 | 0x40
    assert generator.read_stb() == 0x20, "the poll took the request back; the event summary stays"
    generator.query("*ESR?")
    assert generator.read_stb() == 0


def no_service_request(instrument):
    try:
        instrument.wait_on_event(constants.EventType.service_request, 50)
    except pyvisa.errors.VisaIOError as error:
        return error.error_code == constants.StatusCode.error_timeout
    return False


def test_service_request_on_operation_complete(bench, generator):
    """Every session on the instrument that waits for service requests gets one."""
    other = bench.open_resource(GENERATOR)
    sessions = (generator, other)
    for session in sessions:
        session.enable_event(constants.EventType.service_request, constants.EventMechanism.queue)
    try:
        generator.write("*ESE 1;*OPC")
        assert all(no_service_request(session) for session in sessions), "no request without *SRE"
        generator.write("*ESR?;*SRE 32")
        generator.read()
        generator.write("*OPC")
        for session in sessions:
            response = session.wait_on_event(constants.EventType.service_request, 1000)
            assert response.event.event_type == constants.EventType.service_request
        assert generator.read_stb() == 0x20 | 0x40
    finally:
        for session in sessions:
            session.disable_event(constants.EventType.service_request, constants.EventMechanism.queue)
        other.close()


def test_settings_belong_to_the_instrument(bench, generator):
    generator.write("FREQ 42")
    other = bench.open_resource(GENERATOR, read_termination="\n", write_termination="\n")
    try:
        assert other.query("FREQ?") == "42"
    finally:
        other.close()
