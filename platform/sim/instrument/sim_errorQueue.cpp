/*
 * Holds an instrument's pending errors up to a fixed count and words them for the error query. New
 * codes join the back of one deque and are read and removed from its front, so a full queue loses
 * the latest errors and keeps the earliest. Only the code is stored; its text is looked up when
 * the error is read.
 */
#include "instrument/sim_errorQueue.h"

// The queue never grows past m_capacity. With a capacity of 2, pushing -113, -222 and -109 leaves
// -113 and -350: the third push finds two entries, overwrites -222 and drops -109.
void sim_errorQueue::push(code_t code)
{
    if (static_cast<int>(m_codes.size()) < m_capacity) {
        m_codes.push_back(code);
        return;
    }
    // back() needs an entry to be there, which holds because the constructor raises any capacity
    // below 2 to 2. That also keeps the marker off the oldest error. Further pushes while full
    // rewrite this same entry, so a run of lost errors shows as one marker.
    m_codes.back() = queueOverflow;
}

// Reading removes the entry, so a caller that drops the returned string loses the error.
std::string sim_errorQueue::takeNext()
{
    // Stays as it is when the queue is empty, so both cases share the formatting below.
    code_t code = noError;
    if (!m_codes.empty()) {
        code = m_codes.front();
        m_codes.pop_front();
    }
    // For undefinedHeader this gives -113,"Undefined header", with no space after the comma.
    return std::to_string(static_cast<int>(code)) + ",\"" + textOf(code) + "\"";
}

const char *sim_errorQueue::textOf(code_t code)
{
    // There is no default label, so a compiler that checks enum switches can point out a code
    // added to code_t without a text here.
    switch (code) {
    case noError:
        return "No error";
    case commandError:
        return "Command error";
    case invalidCharacter:
        return "Invalid character";
    case syntaxError:
        return "Syntax error";
    case invalidSeparator:
        return "Invalid separator";
    case dataTypeError:
        return "Data type error";
    case getNotAllowed:
        return "GET not allowed";
    case parameterNotAllowed:
        return "Parameter not allowed";
    case missingParameter:
        return "Missing parameter";
    case commandHeaderError:
        return "Command header error";
    case headerSeparatorError:
        return "Header separator error";
    case mnemonicTooLong:
        return "Program mnemonic too long";
    case undefinedHeader:
        return "Undefined header";
    case headerSuffixOutOfRange:
        return "Header suffix out of range";
    case unexpectedParameterCount:
        return "Unexpected number of parameters";
    case numericDataError:
        return "Numeric data error";
    case invalidCharacterInNumber:
        return "Invalid character in number";
    case exponentTooLarge:
        return "Exponent too large";
    case tooManyDigits:
        return "Too many digits";
    case numericDataNotAllowed:
        return "Numeric data not allowed";
    case suffixError:
        return "Suffix error";
    case invalidSuffix:
        return "Invalid suffix";
    case suffixTooLong:
        return "Suffix too long";
    case suffixNotAllowed:
        return "Suffix not allowed";
    case characterDataError:
        return "Character data error";
    case invalidCharacterData:
        return "Invalid character data";
    case characterDataTooLong:
        return "Character data too long";
    case characterDataNotAllowed:
        return "Character data not allowed";
    case stringDataError:
        return "String data error";
    case invalidStringData:
        return "Invalid string data";
    case stringDataNotAllowed:
        return "String data not allowed";
    case blockDataError:
        return "Block data error";
    case invalidBlockData:
        return "Invalid block data";
    case blockDataNotAllowed:
        return "Block data not allowed";
    case expressionError:
        return "Expression error";
    case invalidExpression:
        return "Invalid expression";
    case expressionDataNotAllowed:
        return "Expression data not allowed";
    case executionError:
        return "Execution error";
    case invalidWhileInLocal:
        return "Invalid while in local";
    case settingsLostDueToRtl:
        return "Settings lost due to rtl";
    case commandProtected:
        return "Command protected";
    case triggerError:
        return "Trigger error";
    case triggerIgnored:
        return "Trigger ignored";
    case armIgnored:
        return "Arm ignored";
    case initIgnored:
        return "Init ignored";
    case triggerDeadlock:
        return "Trigger deadlock";
    case armDeadlock:
        return "Arm deadlock";
    case parameterError:
        return "Parameter error";
    case settingsConflict:
        return "Settings conflict";
    case dataOutOfRange:
        return "Data out of range";
    case tooMuchData:
        return "Too much data";
    case illegalParameterValue:
        return "Illegal parameter value";
    case outOfMemory:
        return "Out of memory";
    case listsNotSameLength:
        return "Lists not same length";
    case dataCorruptOrStale:
        return "Data corrupt or stale";
    case dataQuestionable:
        return "Data questionable";
    case invalidFormat:
        return "Invalid format";
    case invalidVersion:
        return "Invalid version";
    case hardwareError:
        return "Hardware error";
    case hardwareMissing:
        return "Hardware missing";
    case queueOverflow:
        return "Queue overflow";
    case inputBufferOverrun:
        return "Input buffer overrun";
    case queryInterrupted:
        return "Query INTERRUPTED";
    }
    // Reached only by a number that is no enumerator of code_t, since each of them has a case
    // above.
    return "Unknown error";
}
