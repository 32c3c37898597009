#ifndef SIM_FORMATPRINTER_H
#define SIM_FORMATPRINTER_H

#include "format/sim_formatArgs.h"
#include "format/sim_formatConversion.h"

#include <cstddef>
#include <string>

// Where printed bytes go: a session's write buffer, or a text.
class sim_formatOutput
{
public:
    virtual ~sim_formatOutput() = default;
    virtual ViStatus append(const char *data, size_t size) = 0;
    // The bytes so far end a message (a newline in the format, the end of an indefinite block).
    virtual ViStatus endOfMessage() = 0;
};

// Printing into a text (viSPrintf): message ends are only bytes there.
class sim_formatTextOutput : public sim_formatOutput
{
public:
    ViStatus append(const char *data, size_t size) override
    {
        text.append(data, size);
        return VI_SUCCESS;
    }
    ViStatus endOfMessage() override { return VI_SUCCESS; }

    std::string text;
};

// Formats a VISA format string with its arguments: the ANSI C conversions
// with VISA's additions (arrays, IEEE 488.2 numbers and blocks, raw binary).
class sim_formatPrinter
{
public:
    explicit sim_formatPrinter(sim_formatOutput &output) : m_output(output) {}

    // The whole format is checked before the first byte goes out.
    ViStatus print(const char *format, sim_formatArgs &args);

private:
    ViStatus printConversion(const sim_formatConversion &conversion, sim_formatArgs &args);
    ViStatus printNumbers(const sim_formatConversion &conversion, sim_formatArgs &args);
    ViStatus printBlock(const sim_formatConversion &conversion, sim_formatArgs &args);
    ViStatus printText(const sim_formatConversion &conversion, sim_formatArgs &args);
    void storeCount(const sim_formatConversion &conversion, sim_formatArgs &args) const;
    ViStatus emit(const std::string &text);

    sim_formatOutput &m_output;
    size_t m_written = 0;
};

#endif
