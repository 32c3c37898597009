/*
 * Drives the function generator of docs/examples/function_generator.json through the standard
 * VISA API alone, in SCPI as drivers write it: long and short forms with optional nodes, a header
 * path after ';', suffix units and MIN/MAX, booleans and mnemonics answered in their canonical
 * form, a value linked to others, a second channel, a refused unit that changes nothing, decimal
 * data for *SRE, and a message too long for the input buffer. Exits with status 1 at the first
 * answer that is not the expected one.
 *
 *   KX4700_SIM_CONFIG=docs/examples/function_generator.json ./visa_scpi_generator
 */
#include <visa.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char generator[] = "TCPIP0::192.168.10.41::inst0::INSTR";

static int send(ViSession instrument, const char *message, size_t length)
{
    ViUInt32 count = 0;
    return viWrite(instrument, (ViConstBuf)message, (ViUInt32)length, &count) == VI_SUCCESS && count == length;
}

/* Writes one message and compares its response, read without the newline, with the expected one. */
static int expect(ViSession instrument, const char *message, const char *expected)
{
    char response[512];
    ViUInt32 count = 0;
    if (!send(instrument, message, strlen(message)) ||
        viRead(instrument, (ViPBuf)response, sizeof response - 1, &count) < VI_SUCCESS) {
        fprintf(stderr, "%s: no response\n", message);
        return 0;
    }
    response[count] = '\0';
    if (count > 0 && response[count - 1] == '\n')
        response[count - 1] = '\0';
    printf("%-44s -> %s\n", message, response);
    if (strcmp(response, expected) != 0) {
        fprintf(stderr, "%s: expected %s\n", message, expected);
        return 0;
    }
    return 1;
}

static int forms(ViSession instrument)
{
    return expect(instrument, "SOURce1:FREQuency:CW 3000;:FREQ?", "3.00000000000000E+03") &&
           expect(instrument, "freq 4000;:sour:freq?", "4.00000000000000E+03") &&
           expect(instrument, ":VOLTage:LEVel:IMMediate:AMPLitude 2;:VOLT?", "2.00000000000000E+00");
}

/* After ';' a header continues the previous one's path; ';:' goes back to the root. */
static int headerPath(ViSession instrument)
{
    return expect(instrument, "VOLT:OFFS 0.5;HIGH?;LOW?", "1.50000000000000E+00;-5.00000000000000E-01") &&
           expect(instrument, "SYST:BEEP:STAT OFF;:SYST:BEEP;BEEP:STAT?", "0");
}

static int unitsAndBounds(ViSession instrument)
{
    return expect(instrument, "FREQ 1 KHZ;FREQ?", "1.00000000000000E+03") &&
           expect(instrument, "FREQ 2.5MHZ;FREQ?", "2.50000000000000E+06") &&
           expect(instrument, "VOLT 250 MV;VOLT?", "2.50000000000000E-01") &&
           expect(instrument, "FREQ MAX;FREQ?;FREQ? MIN", "2.00000000000000E+07;1.00000000000000E-06") &&
           expect(instrument, "FREQ DEF;FREQ?", "1.00000000000000E+03");
}

static int canonicalAnswers(ViSession instrument)
{
    return expect(instrument, "OUTP ON;OUTP?;:OUTP 0;OUTP?", "1;0") &&
           expect(instrument, "FUNC SINusoid;FUNC?;FUNC square;FUNC?", "SIN;SQU") &&
           expect(instrument, "BURS:MODE GATED;MODE?;NCYC 12.4;NCYC?", "GAT;12");
}

/* Each channel keeps its own settings; a suffix beyond the declared ones is refused. */
static int channels(ViSession instrument)
{
    return expect(instrument, "SOUR2:FREQ 5 KHZ;:SOUR2:FREQ?;:SOUR1:FREQ?",
                  "5.00000000000000E+03;1.00000000000000E+03") &&
           expect(instrument, "OUTP2 ON;:OUTP2?;:OUTP?", "1;0") &&
           expect(instrument, "SOUR3:FREQ 1;:SYST:ERR?", "-114,\"Header suffix out of range\"");
}

/* A refused unit leaves the setting as it was; the error says why. */
static int refusals(ViSession instrument)
{
    return expect(instrument, "FREQ 2000;FREQ 30 MHZ;FREQ?", "2.00000000000000E+03") &&
           expect(instrument, "SYST:ERR?", "-222,\"Data out of range\"") &&
           expect(instrument, "FREQ 1 V;FUNC TRIANGLE;SYST:ERR?;ERR?",
                  "-131,\"Invalid suffix\";-224,\"Illegal parameter value\"");
}

static int masks(ViSession instrument)
{
    return expect(instrument, "*SRE 3.5;*SRE?;*ESE 255.4;*ESE?", "4;255") &&
           expect(instrument, "*SRE 0;*ESE 0;*SRE?", "0");
}

/* 70 000 bytes in one message: reported as an input overrun and dropped; the link goes on. */
static int overrun(ViSession instrument)
{
    const size_t length = 70000;
    char *message = malloc(length + 1);
    if (!message)
        return 0;
    memcpy(message, "FREQ 1", 6);
    memset(message + 6, '0', length - 7);
    message[length - 1] = '\n';
    const int sent = send(instrument, message, length);
    free(message);
    return sent && expect(instrument, "SYST:ERR?;:FREQ?", "-363,\"Input buffer overrun\";2.00000000000000E+03") &&
           expect(instrument, "*IDN?", "Zentrio,FG-33,SIM00041,1.4.0");
}

int main(void)
{
    ViSession rm = VI_NULL, instrument = VI_NULL;
    if (viOpenDefaultRM(&rm) < VI_SUCCESS || viOpen(rm, generator, VI_NO_LOCK, 0, &instrument) < VI_SUCCESS) {
        fprintf(stderr, "%s: cannot open; is KX4700_SIM_CONFIG the example description?\n", generator);
        return 1;
    }
    viSetAttribute(instrument, VI_ATTR_TMO_VALUE, 500);
    const int passed = forms(instrument) && headerPath(instrument) && unitsAndBounds(instrument) &&
                       canonicalAnswers(instrument) && channels(instrument) && refusals(instrument) &&
                       masks(instrument) && overrun(instrument) && expect(instrument, "SYST:ERR?", "0,\"No error\"");
    viClose(instrument);
    viClose(rm);
    return passed ? 0 : 1;
}
