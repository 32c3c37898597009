#ifndef SIM_FORMATCONVERSION_H
#define SIM_FORMATCONVERSION_H

#include <visa.h>

#include <string>

// One conversion of a VISA format string (the text from '%' to its code),
// read and checked without touching any argument, so that a format with a
// bad conversion is refused before anything is written or read.
struct sim_formatConversion {
    enum direction_t { printing, scanning };
    enum length_t { noLength, charLength, shortLength, longLength, longLongLength, real32Length, real64Length };

    char code = 0;
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool alternate = false;
    bool zeroPad = false;
    bool suppress = false;     // scanning: '*', convert but store nothing
    char numericForm = 0;      // '1', '2', '3', 'H', 'Q' or 'B' after '@'; 0 for the ANSI form
    bool littleEndian = false; // '!ol'; blocks are big-endian ('!ob') otherwise
    int width = -1;            // -1: none given
    bool widthFromArgument = false;
    int precision = -1;
    bool precisionFromArgument = false;
    bool isArray = false;
    int arraySize = -1;
    bool arraySizeFromArgument = false;
    length_t length = noLength;
    bool longDouble = false; // 'L' on a floating-point code
    std::string scanset;     // '%[...]': the characters listed
    bool scansetNegated = false;

    // Reads the conversion that starts at *cursor (on the '%'), and leaves *cursor after it.
    // VI_SUCCESS, VI_ERROR_INV_FMT (not a conversion) or VI_ERROR_NSUP_FMT (one the simulator does not do).
    static ViStatus parse(const char **cursor, direction_t direction, sim_formatConversion *conversion);
    // Every conversion of a format, checked.
    static ViStatus checkAll(const char *format, direction_t direction);

    bool isInteger() const;
    bool isReal() const;
    bool isBinary() const { return code == 'b' || code == 'B' || code == 'y'; }
    // Bytes of one element of a binary block or raw array.
    int elementSize() const;
    // Stores an integer as element index of an array of the type the length names (int without one).
    void storeInteger(void *target, size_t index, long long value) const;
};

#endif
