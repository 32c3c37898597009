"""Events through an independent VISA client: queues with wait_on_event, handlers, and the
completion of asynchronous I/O."""
import threading

import pyvisa
import pytest
from pyvisa import constants

NETWORK = "TCPIP0::192.168.10.22::inst0::INSTR"
COMPLETION = constants.EventType.io_completion


def test_wait_on_event_for_an_asynchronous_write(rm):
    instr = rm.open_resource(NETWORK)
    instr.enable_event(COMPLETION, constants.EventMechanism.queue)
    job, _ = rm.visalib.write_asynchronously(instr.session, b"*IDN?\n")
    response = instr.wait_on_event(COMPLETION, 5000)
    assert not response.timed_out
    assert response.event.event_type == COMPLETION
    assert response.event.job_id == job.value
    assert response.event.return_count == 6
    assert response.event.status == constants.StatusCode.success
    timed_out = instr.wait_on_event(COMPLETION, 20, capture_timeout=True)
    assert timed_out.timed_out
    instr.disable_event(COMPLETION, constants.EventMechanism.queue)
    instr.close()


def test_events_a_resource_lacks_are_refused(rm):
    instr = rm.open_resource(NETWORK)
    with pytest.raises(pyvisa.errors.VisaIOError) as error:
        instr.enable_event(constants.EventType.vxi_signal_interrupt, constants.EventMechanism.queue)
    assert error.value.error_code == constants.StatusCode.error_invalid_event
    instr.close()


def test_handler_runs_on_another_thread(rm):
    instr = rm.open_resource(NETWORK)
    called = threading.Event()
    seen = {}

    def handler(session, event_type, context, user_handle):
        seen["thread"] = threading.get_ident()
        seen["type"] = event_type
        called.set()
        return constants.StatusCode.success

    wrapped = instr.install_handler(COMPLETION, handler)
    instr.enable_event(COMPLETION, constants.EventMechanism.handler)
    rm.visalib.write_asynchronously(instr.session, b"*RST\n")
    assert called.wait(5)
    assert seen["thread"] != threading.get_ident()
    assert seen["type"] == COMPLETION
    instr.disable_event(COMPLETION, constants.EventMechanism.handler)
    instr.uninstall_handler(COMPLETION, handler, wrapped)
    instr.close()
