#ifndef SIM_FORMATSCANNER_H
#define SIM_FORMATSCANNER_H

#include "format/sim_formatArgs.h"
#include "format/sim_formatConversion.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

// Where scanned bytes come from: a session's read buffer (which reads from
// the device as it runs dry) or a text.  The input ends where the message
// ends (END, or the text's NUL).
class sim_formatInput
{
public:
    virtual ~sim_formatInput() = default;
    // The next byte, or -1 at the end of the input or after an error (then status() says which).
    virtual int peek() = 0;
    virtual void take() = 0;
    virtual ViStatus status() const { return VI_SUCCESS; }
    // Up to count bytes at once (blocks), fewer at the end of the input.
    virtual size_t takeMany(char *target, size_t count)
    {
        size_t taken = 0;
        for (int c = peek(); taken < count && c >= 0; c = peek()) {
            target[taken++] = static_cast<char>(c);
            take();
        }
        return taken;
    }
};

// Scanning a text (viSScanf): the text is one whole message.
class sim_formatTextInput : public sim_formatInput
{
public:
    sim_formatTextInput(const char *data, size_t size) : m_data(data), m_size(size) {}
    int peek() override { return m_position < m_size ? static_cast<unsigned char>(m_data[m_position]) : -1; }
    void take() override { ++m_position; }
    size_t takeMany(char *target, size_t count) override
    {
        const size_t taken = std::min(count, m_size - m_position);
        std::memcpy(target, m_data + m_position, taken);
        m_position += taken;
        return taken;
    }

private:
    const char *m_data;
    size_t m_size;
    size_t m_position = 0;
};

// Reads values out of a message by a VISA format string: the ANSI C
// conversions with VISA's additions (arrays, IEEE 488.2 numbers and blocks,
// raw binary, %t and %T).  As in C, a conversion that finds no match ends the
// scan; the arguments after it keep what they held.
class sim_formatScanner
{
public:
    // termChar: what %T reads up to (the session's VI_ATTR_TERMCHAR).
    sim_formatScanner(sim_formatInput &input, int termChar) : m_input(input), m_termChar(termChar) {}

    // The whole format is checked before the first byte is read.
    ViStatus scan(const char *format, sim_formatArgs &args);

private:
    bool scanConversion(const sim_formatConversion &conversion, sim_formatArgs &args);
    bool scanNumbers(const sim_formatConversion &conversion, sim_formatArgs &args);
    bool scanNumber(const sim_formatConversion &conversion, void *target, size_t index);
    bool scanText(const sim_formatConversion &conversion, sim_formatArgs &args);
    bool scanBlock(const sim_formatConversion &conversion, sim_formatArgs &args);
    std::string numberToken(const sim_formatConversion &conversion, size_t limit);
    std::string nonDecimalToken(std::string token, size_t limit);
    std::string integerToken(char code, std::string token, size_t limit);
    std::string decimalToken(std::string token, size_t limit);
    std::string digitsToken(const char *digits, size_t limit);
    bool readBlockHeader(bool *indefinite, unsigned long long *length);
    void skipWhitespace();
    int peek() { return m_input.peek(); }
    void take();
    bool takeIf(char c);

    sim_formatInput &m_input;
    int m_termChar;
    size_t m_consumed = 0;
};

#endif
