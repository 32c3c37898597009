#ifndef SIM_ERRORQUEUE_H
#define SIM_ERRORQUEUE_H

#include <deque>
#include <string>

// An instrument's error queue: oldest error first, as the error query hands them out. When it is
// full the newest entry gives way to "Queue overflow", so a reader learns that errors were lost.
class sim_errorQueue
{
public:
    // The errors this simulator reports, with the standard numbers of IEEE 488.2 and SCPI.
    enum code_t {
        noError = 0,
        commandError = -100,
        invalidCharacter = -101,
        syntaxError = -102,
        invalidSeparator = -103,
        dataTypeError = -104,
        getNotAllowed = -105,
        parameterNotAllowed = -108,
        missingParameter = -109,
        commandHeaderError = -110,
        headerSeparatorError = -111,
        mnemonicTooLong = -112,
        undefinedHeader = -113,
        headerSuffixOutOfRange = -114,
        unexpectedParameterCount = -115,
        numericDataError = -120,
        invalidCharacterInNumber = -121,
        exponentTooLarge = -123,
        tooManyDigits = -124,
        numericDataNotAllowed = -128,
        suffixError = -130,
        invalidSuffix = -131,
        suffixTooLong = -134,
        suffixNotAllowed = -138,
        characterDataError = -140,
        invalidCharacterData = -141,
        characterDataTooLong = -144,
        characterDataNotAllowed = -148,
        stringDataError = -150,
        invalidStringData = -151,
        stringDataNotAllowed = -158,
        blockDataError = -160,
        invalidBlockData = -161,
        blockDataNotAllowed = -168,
        expressionError = -170,
        invalidExpression = -171,
        expressionDataNotAllowed = -178,
        executionError = -200,
        invalidWhileInLocal = -201,
        settingsLostDueToRtl = -202,
        commandProtected = -203,
        triggerError = -210,
        triggerIgnored = -211,
        armIgnored = -212,
        initIgnored = -213,
        triggerDeadlock = -214,
        armDeadlock = -215,
        parameterError = -220,
        settingsConflict = -221,
        dataOutOfRange = -222,
        tooMuchData = -223,
        illegalParameterValue = -224,
        outOfMemory = -225,
        listsNotSameLength = -226,
        dataCorruptOrStale = -230,
        dataQuestionable = -231,
        invalidFormat = -232,
        invalidVersion = -233,
        hardwareError = -240,
        hardwareMissing = -241,
        queueOverflow = -350,
        inputBufferOverrun = -363,
        queryInterrupted = -410,
    };

    explicit sim_errorQueue(int capacity) : m_capacity(capacity < 2 ? 2 : capacity) {}

    void push(code_t code);
    // The oldest error as the error query answers it, `0,"No error"` when there is none.
    std::string takeNext();
    bool empty() const { return m_codes.empty(); }
    void clear() { m_codes.clear(); }

    static const char *textOf(code_t code);

private:
    int m_capacity;
    std::deque<code_t> m_codes;
};

#endif
