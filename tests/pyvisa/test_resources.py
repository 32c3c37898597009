"""The simulated installation driven by an independent VISA client.

It lists the resources, opens and closes every one of them, reads attributes,
reads and writes the VXI devices' configuration registers and asks the network
modules for their identity.
"""
import pyvisa
from pyvisa import constants


def check(condition, what):
    assert condition, what


def open_any(rm, name):
    # PyVISA 1.11 rewrites "GPIB0::9::INSTR" as "GPIB0::9::0::INSTR" (secondary address 0,
    # another address by the standard); its bare open takes the name as it is.
    if name.upper().startswith("GPIB"):
        session, status = rm.open_bare_resource(name)
        return None, session
    resource = rm.open_resource(name)
    return resource, resource.session


def vxi_checks(resource, name):
    a16 = constants.AddressSpace.a16
    manufacturer, model = resource.manufacturer_id, resource.model_code
    identity = resource.read_memory(a16, 0x00, 16)
    device_type = resource.read_memory(a16, 0x02, 16)
    check(identity & 0x0FFF == manufacturer, f"{name}: ID register {identity:#06x} holds VI_ATTR_MANF_ID {manufacturer:#x}")
    check(device_type & 0x0FFF == model, f"{name}: device type {device_type:#06x} holds VI_ATTR_MODEL_CODE {model:#x}")
    check(identity >> 14 == 3, f"{name}: register-based device class")
    check(resource.read_memory(a16, 0x00, 32) == (identity << 16) | device_type, f"{name}: 32-bit read of ID and type")
    check(resource.read_memory(a16, 0x00, 8) == identity >> 8, f"{name}: 8-bit read takes the high byte first")
    resource.write_memory(a16, 0x20, 0xBEEF, 16)
    check(resource.read_memory(a16, 0x20, 16) == 0xBEEF, f"{name}: scratch register keeps a write")
    resource.write_memory(a16, 0x00, 0x1234, 16)
    check(resource.read_memory(a16, 0x00, 16) == identity, f"{name}: ID register is read-only")
    check(resource.visalib.move_in(resource.session, a16, 0x00, 2, 16)[0] == [identity, device_type],
          f"{name}: viMoveIn16 reads consecutive registers")
    try:
        resource.read_memory(a16, 0x40, 16)
        check(False, f"{name}: a read past the 64 configuration bytes fails")
    except pyvisa.errors.VisaIOError as error:
        check(error.error_code == constants.StatusCode.error_invalid_offset, f"{name}: past the registers: {error}")


def test_every_resource_of_the_built_in_lab(rm):
    lib = rm.visalib
    check(lib.get_attribute(rm.session, constants.VI_ATTR_RSRC_MANF_NAME)[0] != "",
          "the resource manager names its maker")
    check(lib.get_attribute(rm.session, constants.VI_ATTR_RSRC_SPEC_VERSION)[0] >= 0x00500000,
          "the resource manager gives the VISA version it follows")

    names = rm.list_resources()
    print("resources:", names)
    check(len(names) == 8, "eight resources in the built-in lab")
    check(rm.list_resources("VXI?*INSTR{VI_ATTR_SLOT > 4}") == ("VXI0::24::INSTR", "VXI0::32::INSTR"),
          "an attribute condition narrows the search")
    check(rm.resource_info("VXI::16").resource_name == "VXI0::16::INSTR", "the short form expands")

    for name in names:
        resource, session = open_any(rm, name)
        info = rm.resource_info(name)
        check(lib.get_attribute(session, constants.VI_ATTR_RSRC_CLASS)[0] == "INSTR", f"{name}: class")
        check(lib.get_attribute(session, constants.VI_ATTR_INTF_TYPE)[0] == info.interface_type,
              f"{name}: interface type")
        if info.interface_type == constants.InterfaceType.vxi:
            vxi_checks(resource, name)
        elif info.interface_type == constants.InterfaceType.tcpip:
            resource.read_termination = "\n"
            identity = resource.query("*IDN?")
            print(name, "answers", identity)
            check(identity.startswith("Zentrio,5120,"), f"{name}: *IDN? answers the description's identity")
        if resource is not None:
            resource.close()
        else:
            lib.disable_event(session, constants.EventType.all_enabled, constants.EventMechanism.all)
            lib.discard_events(session, constants.EventType.all_enabled, constants.EventMechanism.all)
            lib.close(session)
        try:
            lib.get_attribute(session, constants.VI_ATTR_RSRC_CLASS)
            check(False, f"{name}: the session is gone after close")
        except pyvisa.errors.VisaIOError as error:
            check(error.error_code == constants.StatusCode.error_invalid_object, f"{name}: closed: {error}")
