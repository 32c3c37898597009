"""Debian's python3-pymeasure driver classes, unchanged, driving described instruments.

Each instrument kind has its example description in docs/examples; each module-scoped bench loads
its own copy of the simulator library, as test_instrument_scripting.py explains, and pymeasure's
VISAAdapter opens it by path as it would open a vendor's VISA library.
"""
import os
import pathlib
import shutil

import pytest

pymeasure = pytest.importorskip(
    "pymeasure", reason="python3-pymeasure is not installed (scripts/install-deps installs it)")

from pymeasure.adapters import VISAAdapter  # noqa: E402
from pymeasure.instruments.agilent import Agilent33220A, Agilent34410A  # noqa: E402
from pymeasure.instruments.keithley import Keithley2000  # noqa: E402
from pymeasure.instruments.keysight import KeysightN5767A  # noqa: E402
from pymeasure.instruments.razorbill import razorbillRP100  # noqa: E402

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "docs" / "examples"
GENERATOR = "TCPIP0::192.168.10.41::inst0::INSTR"
SUPPLY = "TCPIP0::192.168.10.42::inst0::INSTR"
MULTIMETER = "TCPIP0::192.168.10.43::inst0::INSTR"


def bench_library(library, directory, description, resource):
    """A copy of the simulator library whose installation is the given example; opening its
    resource once makes the copy read the description while KX4700_SIM_CONFIG names it."""
    copy = directory / "libkx4700sim-pymeasure.so"
    shutil.copyfile(library, copy)
    before = os.environ.get("KX4700_SIM_CONFIG")
    os.environ["KX4700_SIM_CONFIG"] = str(EXAMPLES / description)
    try:
        VISAAdapter(resource, visa_library=str(copy)).connection.close()
    finally:
        if before is None:
            del os.environ["KX4700_SIM_CONFIG"]
        else:
            os.environ["KX4700_SIM_CONFIG"] = before
    return str(copy)


class ConfigurableAdapter(VISAAdapter):
    """pymeasure 0.9's N5767A and Keithley 2000 drivers call an adapter.config() that its own
    VISAAdapter lacks; a no-op stands in for it, the driver classes stay as Debian ships them."""

    def config(self, **kwargs):
        pass


def adapter(library, resource):
    return ConfigurableAdapter(resource, visa_library=library, read_termination="\n", write_termination="\n",
                               timeout=500)


@pytest.fixture(scope="module")
def generator_library(library, tmp_path_factory):
    return bench_library(library, tmp_path_factory.mktemp("generator"), "function_generator.json", GENERATOR)


@pytest.fixture(scope="module")
def supply_library(library, tmp_path_factory):
    return bench_library(library, tmp_path_factory.mktemp("supply"), "dc_supply.json", SUPPLY)


@pytest.fixture(scope="module")
def multimeter_library(library, tmp_path_factory):
    return bench_library(library, tmp_path_factory.mktemp("multimeter"), "multimeter.json", MULTIMETER)


@pytest.fixture
def generator(generator_library):
    instrument = Agilent33220A(adapter(generator_library, GENERATOR))
    instrument.reset()
    instrument.clear()
    yield instrument
    instrument.adapter.connection.close()


@pytest.fixture
def supply(supply_library):
    instrument = KeysightN5767A(adapter(supply_library, SUPPLY))
    instrument.reset()
    instrument.clear()
    yield instrument
    instrument.adapter.connection.close()


@pytest.fixture
def meter(multimeter_library):
    instrument = Keithley2000(adapter(multimeter_library, MULTIMETER))
    instrument.reset()
    yield instrument
    instrument.adapter.connection.close()


def test_generator_identity_reset_and_clear(generator):
    assert generator.id == "Zentrio,FG-33,SIM00041,1.4.0"
    generator.frequency = 12345
    generator.write("FREQ 1 V")  # a wrong unit leaves an error behind
    assert int(generator.ask("*STB?")) & 0x04
    generator.clear()
    assert generator.check_errors() == []
    generator.reset()
    assert generator.frequency == 1000


def test_generator_properties_read_back_what_the_driver_set(generator):
    generator.frequency = 2.5e6
    generator.amplitude = 2.0
    generator.offset = 0.25
    generator.shape = "SQUARE"
    generator.output = True
    generator.burst_state = True
    generator.burst_ncycles = 12
    generator.burst_mode = "GATED"
    generator.trigger_source = "BUS"
    generator.amplitude_unit = "VRMS"
    assert generator.frequency == 2.5e6
    assert generator.amplitude == 2.0
    assert generator.offset == 0.25
    assert generator.shape == "SQU"
    assert generator.output is True
    assert generator.burst_state is True
    assert generator.burst_ncycles == 12
    assert generator.burst_mode == "GAT"
    assert generator.trigger_source == "BUS"
    assert generator.amplitude_unit == "VRMS"
    assert generator.check_errors() == []


def test_generator_high_and_low_follow_amplitude_and_offset(generator):
    generator.amplitude = 3.0
    generator.offset = -0.5
    assert generator.voltage_high == pytest.approx(1.0)
    assert generator.voltage_low == pytest.approx(-2.0)


def test_generator_commands_without_query_and_refused_values(generator):
    generator.beep()
    generator.trigger()
    generator.remote_local_state = "REMOTE"
    assert generator.check_errors() == []
    generator.write("FREQ 30 MHZ")
    errors = generator.check_errors()
    assert len(errors) == 1 and "-222" in errors[0]
    assert generator.frequency == 1000


def test_supply_measures_what_is_set(supply):
    assert supply.id == "Zentrio,PS-60,SIM00042,3.0.2"
    supply.voltage_range = 12
    supply.current_range = 2
    assert supply.voltage_range == 12
    assert supply.current_range == 2
    assert not supply.is_enabled()
    assert supply.voltage == pytest.approx(0, abs=0.01)
    supply.enable()
    assert supply.is_enabled()
    # 12 V on the 10 ohm load draws 1.2 A, below the 2 A limit.
    assert supply.voltage == pytest.approx(12, abs=0.01)
    assert supply.current == pytest.approx(1.2, abs=0.001)
    supply.current_range = 0.5  # the limit now holds the current: 5 V across the load
    assert supply.current == pytest.approx(0.5, abs=0.001)
    assert supply.voltage == pytest.approx(5, abs=0.01)
    supply.disable()
    assert supply.current == pytest.approx(0, abs=0.001)
    supply.check_errors()
    assert supply.ask(":SYST:ERR?").startswith("0,")


def test_supply_channels_through_a_two_output_driver(supply_library):
    supply = razorbillRP100(adapter(supply_library, SUPPLY))
    supply.reset()
    supply.voltage_1 = 5
    supply.voltage_2 = 7
    supply.output_2 = True
    assert (supply.voltage_1, supply.voltage_2) == (5, 7)
    assert (supply.output_1, supply.output_2) == (False, True)
    assert supply.contact_voltage_1 == pytest.approx(0, abs=0.01)
    assert supply.contact_voltage_2 == pytest.approx(7, abs=0.01)
    assert supply.instant_voltage_2 == 7
    assert supply.contact_current_2 == pytest.approx(0.7, abs=0.001)
    supply.adapter.connection.close()


def test_multimeter_measurement_functions(multimeter_library):
    meter = Agilent34410A(adapter(multimeter_library, MULTIMETER))
    meter.reset()
    meter.clear()
    assert meter.id == "Zentrio,DM-65,SIM00043,2.3.1"
    assert meter.voltage_dc == pytest.approx(1.2345, abs=1e-5)
    assert meter.voltage_ac == 0.5
    assert meter.current_dc == 0.001
    assert meter.resistance == 4700
    assert meter.resistance_4w == 4700
    meter.write("SIM:INP:VOLT 250 MV")
    assert meter.voltage_dc == pytest.approx(0.25, abs=1e-5)
    assert meter.ask("SYST:ERR?").startswith("0,")
    meter.adapter.connection.close()


def test_multimeter_ranges(meter):
    assert meter.id == "Zentrio,DM-65,SIM00043,2.3.1"
    meter.voltage_range = 10
    meter.current_range = 0.1
    meter.resistance_range = 1e4
    assert meter.voltage_range == 10
    assert meter.current_range == 0.1
    assert meter.resistance_range == 1e4
    assert meter.ask(":SENS:VOLT:RANG:AUTO?") == "0"
    assert meter.voltage == pytest.approx(1.2345)
    meter.write("SIM:INP:VOLT 20")
    assert meter.voltage == 9.9e37  # overload on the fixed 10 V range
    meter.auto_range("voltage")
    assert meter.voltage == 20
    meter.beep(440, 0.5)
    assert meter.check_errors() is None
    assert meter.ask(":SYST:ERR?").startswith("0,")


def test_multimeter_measurement_function_follows_the_configure_commands(meter):
    assert meter.mode == "voltage"
    meter.measure_current(max_current=0.01, ac=True)
    assert meter.mode == "current ac"
    meter.measure_resistance(wires=4)
    assert meter.mode == "resistance 4W"
    meter.measure_voltage(max_voltage=10)
    assert meter.mode == "voltage"
    assert meter.voltage_range == 10
    assert meter.ask(":SYST:ERR?").startswith("0,")


def test_multimeter_reset_returns_to_defaults(meter):
    meter.voltage_range = 10
    meter.mode = "frequency"
    meter.reset()
    assert meter.voltage_range == 1000
    assert meter.mode == "voltage"
