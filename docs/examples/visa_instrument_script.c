/*
 * Scripts the signal generator of docs/examples/signal_generator.json through the standard VISA
 * API alone: its identity and a described dialogue, a setting and a value out of its range, the
 * error queue, several commands in one message, a service request, and the status byte by query
 * and serial poll. Exits with status 1 at the first answer that is not the expected one.
 *
 *   KX4700_SIM_CONFIG=docs/examples/signal_generator.json ./visa_instrument_script
 */
#include <visa.h>

#include <stdio.h>
#include <string.h>

static const char generator[] = "TCPIP0::192.168.10.40::inst0::INSTR";

/* Writes one message and, for a query, reads its response without the newline. */
static int ask(ViSession instrument, const char *message, char *response, size_t size)
{
    ViUInt32 count = 0;
    if (viWrite(instrument, (ViConstBuf)message, (ViUInt32)strlen(message), &count) < VI_SUCCESS)
        return 0;
    if (!response)
        return 1;
    if (viRead(instrument, (ViPBuf)response, (ViUInt32)size - 1, &count) < VI_SUCCESS)
        return 0;
    response[count] = '\0';
    if (count > 0 && response[count - 1] == '\n')
        response[count - 1] = '\0';
    return 1;
}

static int expect(ViSession instrument, const char *message, const char *expected)
{
    char response[256];
    if (!ask(instrument, message, response, sizeof response)) {
        fprintf(stderr, "%s: no response\n", message);
        return 0;
    }
    printf("%-28s -> %s\n", message, response);
    if (strcmp(response, expected) != 0) {
        fprintf(stderr, "%s: expected %s\n", message, expected);
        return 0;
    }
    return 1;
}

/* A serial poll: the request for service (bit 6) is answered once, the event summary (bit 5) stays. */
static int poll(ViSession instrument, ViUInt16 expected)
{
    ViUInt16 status = 0;
    if (viReadSTB(instrument, &status) < VI_SUCCESS)
        return 0;
    printf("%-28s -> 0x%02X\n", "serial poll", status);
    if (status != expected) {
        fprintf(stderr, "serial poll: expected 0x%02X\n", expected);
        return 0;
    }
    return 1;
}

/* With *ESE 1 and *SRE 32, *OPC sets the event whose summary requests service. */
static int serviceRequest(ViSession instrument)
{
    ViEventType type = 0;
    ViEvent event = VI_NULL;
    if (viEnableEvent(instrument, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL) < VI_SUCCESS ||
        !ask(instrument, "*OPC", NULL, 0))
        return 0;
    const ViStatus waited = viWaitOnEvent(instrument, VI_EVENT_SERVICE_REQ, 1000, &type, &event);
    viDisableEvent(instrument, VI_EVENT_SERVICE_REQ, VI_QUEUE);
    if (waited < VI_SUCCESS || type != VI_EVENT_SERVICE_REQ) {
        fprintf(stderr, "*OPC: no service request\n");
        return 0;
    }
    viClose(event);
    printf("%-28s -> service request\n", "*OPC");
    return 1;
}

static int script(ViSession instrument)
{
    return expect(instrument, "*IDN?", "Zentrio,SG-20,SIM00040,2.1.0") && expect(instrument, "SYST:VERS?", "1999.0") &&
           ask(instrument, "FREQ 2.5E3", NULL, 0) && expect(instrument, "FREQ?", "2500") &&
           ask(instrument, "FREQ 1E9", NULL, 0) && expect(instrument, "FREQ?", "2500") &&
           expect(instrument, "SYST:ERR?", "-222,\"Data out of range\"") && ask(instrument, "FREQ:SWEEP ON", NULL, 0) &&
           expect(instrument, "SYST:ERR?;SYST:ERR?", "-113,\"Undefined header\";0,\"No error\"") &&
           expect(instrument, "*RST;FUNC SQU;FUNC?;FREQ?;*OPC?", "SQU;1000;1") &&
           expect(instrument, "*ESE 1;*SRE 32;*STB?", "0") && serviceRequest(instrument) &&
           expect(instrument, "*STB?", "96") && poll(instrument, 0x60) && poll(instrument, 0x20);
}

int main(void)
{
    ViSession rm = VI_NULL, instrument = VI_NULL;
    if (viOpenDefaultRM(&rm) < VI_SUCCESS || viOpen(rm, generator, VI_NO_LOCK, 0, &instrument) < VI_SUCCESS) {
        fprintf(stderr, "%s: cannot open; is KX4700_SIM_CONFIG the example description?\n", generator);
        return 1;
    }
    viSetAttribute(instrument, VI_ATTR_TMO_VALUE, 500);
    const int passed = script(instrument);
    viClose(instrument);
    viClose(rm);
    return passed ? 0 : 1;
}
