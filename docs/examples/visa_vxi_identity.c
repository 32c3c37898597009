/*
 * Lists the VXI devices of a VISA installation with their manufacturer ID and
 * model code, read both as attributes and from the devices' configuration
 * registers, and asks every network instrument for its identity.
 * Plain C against the standard VISA API: build it against any vendor's
 * visa.h and library, or against the simulator's (see docs/simulator.md).
 * Exits with 1 when the registers disagree with the attributes, and with 3
 * when it checked no VXI device at all (none found, or none could be opened):
 * an empty result is not a pass.
 */
#include <visa.h>

#include <stdio.h>
#include <string.h>

static int showVxiDevice(ViSession device, const char *name)
{
    ViUInt16 manufacturer = 0, model = 0, idRegister = 0, deviceType = 0;
    ViInt16 slot = VI_UNKNOWN_SLOT;
    viGetAttribute(device, VI_ATTR_MANF_ID, &manufacturer);
    viGetAttribute(device, VI_ATTR_MODEL_CODE, &model);
    viGetAttribute(device, VI_ATTR_SLOT, &slot);
    if (viIn16(device, VI_A16_SPACE, 0x00, &idRegister) < VI_SUCCESS ||
        viIn16(device, VI_A16_SPACE, 0x02, &deviceType) < VI_SUCCESS) {
        printf("%s: configuration registers unreadable\n", name);
        return 1;
    }
    printf("%s: slot %d, manufacturer 0x%03X, model 0x%03X, ID register 0x%04X, device type 0x%04X\n", name, slot,
           manufacturer, model, idRegister, deviceType);
    return (idRegister & 0x0FFF) != manufacturer || (deviceType & 0x0FFF) != model;
}

static void showNetworkIdentity(ViSession instrument, const char *name)
{
    static const char query[] = "*IDN?\n";
    ViByte answer[256];
    ViUInt32 count = 0;
    viSetAttribute(instrument, VI_ATTR_TMO_VALUE, 2000);
    if (viWrite(instrument, (ViConstBuf)query, (ViUInt32)strlen(query), &count) < VI_SUCCESS ||
        viRead(instrument, answer, sizeof answer - 1, &count) < VI_SUCCESS)
        count = 0;
    answer[count] = '\0';
    printf("%s: %s", name, count ? (const char *)answer : "no answer\n");
}

int main(void)
{
    ViSession rm = VI_NULL, instrument = VI_NULL;
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar name[VI_FIND_BUFLEN];
    int mismatches = 0, checked = 0;
    if (viOpenDefaultRM(&rm) < VI_SUCCESS) {
        fprintf(stderr, "no VISA resource manager\n");
        return 2;
    }
    if (viFindRsrc(rm, "?*INSTR", &list, &count, name) < VI_SUCCESS)
        count = 0;
    for (; count > 0; --count) {
        ViUInt16 interfaceType = 0;
        if (viOpen(rm, name, VI_NO_LOCK, 0, &instrument) >= VI_SUCCESS) {
            viGetAttribute(instrument, VI_ATTR_INTF_TYPE, &interfaceType);
            if (interfaceType == VI_INTF_VXI) {
                mismatches += showVxiDevice(instrument, name);
                ++checked;
            } else if (interfaceType == VI_INTF_TCPIP)
                showNetworkIdentity(instrument, name);
            viClose(instrument);
        }
        if (count > 1 && viFindNext(list, name) < VI_SUCCESS)
            break;
    }
    viClose(list);
    viClose(rm);
    if (checked == 0) {
        fprintf(stderr, "checked no VXI device: none was found or none could be opened\n");
        return 3;
    }
    return mismatches ? 1 : 0;
}
