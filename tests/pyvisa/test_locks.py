"""Locks through an independent VISA client: exclusive and shared, with keys and time-outs."""
import time

import pyvisa
import pytest
from pyvisa import constants

DEVICE = "VXI0::16::INSTR"
A16 = constants.AddressSpace.a16


def test_exclusive_lock_keeps_others_out(rm):
    owner, other = rm.open_resource(DEVICE), rm.open_resource(DEVICE)
    owner.lock_excl(timeout=0)
    assert other.lock_state == constants.AccessModes.exclusive_lock
    with pytest.raises(pyvisa.errors.VisaIOError) as error:
        other.read_memory(A16, 0x00, 16)
    assert error.value.error_code == constants.StatusCode.error_resource_locked
    start = time.monotonic()
    with pytest.raises(pyvisa.errors.VisaIOError) as error:
        other.lock_excl(timeout=50)
    assert error.value.error_code == constants.StatusCode.error_timeout
    assert time.monotonic() - start >= 0.05
    owner.read_memory(A16, 0x00, 16)
    owner.unlock()
    other.read_memory(A16, 0x00, 16)
    with pytest.raises(pyvisa.errors.VisaIOError) as error:
        owner.unlock()
    assert error.value.error_code == constants.StatusCode.error_session_not_locked
    owner.close()
    other.close()


def test_shared_lock_by_key(rm):
    first, second, outsider = (rm.open_resource(DEVICE) for _ in range(3))
    key = first.lock(timeout=0)
    assert key
    assert second.lock(timeout=0, requested_key=key) == key
    second.read_memory(A16, 0x00, 16)
    with pytest.raises(pyvisa.errors.VisaIOError) as error:
        outsider.read_memory(A16, 0x00, 16)
    assert error.value.error_code == constants.StatusCode.error_resource_locked
    second.unlock()
    with first.lock_context(timeout=0, requested_key="exclusive"):
        assert first.lock_state == constants.AccessModes.exclusive_lock
    assert first.lock_state == constants.AccessModes.shared_lock
    for session in (first, second, outsider):
        session.close()


def test_open_with_a_lock(rm):
    locked = rm.open_resource(DEVICE, access_mode=constants.AccessModes.exclusive_lock)
    assert locked.lock_state == constants.AccessModes.exclusive_lock
    with pytest.raises(pyvisa.errors.VisaIOError) as error:
        rm.open_resource(DEVICE, access_mode=constants.AccessModes.exclusive_lock, open_timeout=20)
    assert error.value.error_code == constants.StatusCode.error_resource_locked
    with pytest.raises(pyvisa.errors.VisaIOError) as error:
        rm.visalib.open(rm.session, DEVICE, 0x99)
    assert error.value.error_code == constants.StatusCode.error_invalid_access_mode
    locked.close()


NETWORK = "TCPIP0::192.168.10.21::inst0::INSTR"
SERIAL = "ASRL1::INSTR"
OPERATIONS = [
    # resource, operation on another session, refused while the resource is locked
    (NETWORK, lambda s: s.write("*CLS"), True),
    (NETWORK, lambda s: s.read_raw(), True),
    (NETWORK, lambda s: s.clear(), True),
    (NETWORK, lambda s: s.read_stb(), True),
    (NETWORK, lambda s: s.assert_trigger(), True),
    (DEVICE, lambda s: s.write_memory(A16, 0x20, 1, 16), True),
    (DEVICE, lambda s: s.move_in(A16, 0x00, 2, 16), True),
    (DEVICE, lambda s: s.visalib.map_address(s.session, A16, 0x00, 0x40), True),
    (SERIAL, lambda s: setattr(s, "baud_rate", 19200), True),
    (NETWORK, lambda s: setattr(s, "timeout", 0), False),
    (SERIAL, lambda s: setattr(s, "read_termination", "\r"), False),
    (NETWORK, lambda s: s.lock_state, False),
    (DEVICE, lambda s: s.enable_event(constants.EventType.trig, constants.EventMechanism.queue), False),
]


@pytest.mark.parametrize("resource, operation, guarded", OPERATIONS)
def test_lock_guards_the_operations_of_others(rm, resource, operation, guarded):
    owner, other = rm.open_resource(resource), rm.open_resource(resource)
    for session in (owner, other):
        session.timeout = 0
    owner.lock_excl(timeout=0)
    try:
        if guarded:
            with pytest.raises(pyvisa.errors.VisaIOError) as error:
                operation(other)
            assert error.value.error_code == constants.StatusCode.error_resource_locked
        else:
            operation(other)  # a lock leaves it alone: any error at all fails the row
    finally:
        owner.close()
        other.close()
