#ifndef SIM_SCPIPARAMETER_H
#define SIM_SCPIPARAMETER_H

#include "instrument/sim_errorQueue.h"

#include <optional>
#include <string>
#include <vector>

// A value as an instrument holds it: numbers, booleans (1 or 0) and character data (the index of
// the mnemonic) in `number`, strings and blocks in `text`.
struct sim_scpiValue {
    double number = 0;
    std::string text;
};

// A parameter type as SCPI defines them, with what a description declares of it: the unit and
// range of a number, the mnemonics of character data. It takes program data in any form the
// standards allow (`1 KHZ`, `1e3`, `MAX`; `ON`, `1`; `SIN`, `sinusoid`) and answers in the
// canonical form (NR1 for integers, NR3 for reals unless a format is declared; `1`/`0`; the
// mnemonic's short form; a quoted string; a definite-length block).
class sim_scpiParameter
{
public:
    enum kind_t { realKind, integerKind, booleanKind, characterKind, stringKind, blockKind };
    enum format_t { nr1, nr2, nr3 };

    kind_t kind = realKind;
    format_t format = nr3;
    std::string unit; // upper case; empty takes no suffix
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::vector<std::string> mnemonics; // character data, as declared ("SINusoid")
    sim_scpiValue defaultValue;

    static bool kindOf(const std::string &name, kind_t *out);
    bool isNumeric() const { return kind == realKind || kind == integerKind; }
    // Numbers, booleans and character data can take part in linked values.
    bool isNumber() const { return kind != stringKind && kind != blockKind; }

    // One element of program data (trimmed). noError and the value, or the error that refuses it.
    sim_errorQueue::code_t accept(const std::string &element, sim_scpiValue *out) const;
    // A query's MINimum, MAXimum or DEFault: the value it names.
    sim_errorQueue::code_t bound(const std::string &element, sim_scpiValue *out) const;
    std::string answer(const sim_scpiValue &value) const;

    // Splits a unit's parameter text into elements at commas outside strings and blocks, white
    // space around them removed. An empty text gives no element.
    static sim_errorQueue::code_t split(const std::string &text, std::vector<std::string> *out);
    // A mnemonic pattern's short form ("SIN" of "SINusoid").
    static std::string shortForm(const std::string &mnemonic);
    // Whether sent character data (upper case) is the short or the long form of a pattern.
    static bool mnemonicMatches(const std::string &pattern, const std::string &sent);

private:
    sim_errorQueue::code_t acceptNumber(const std::string &element, sim_scpiValue *out) const;
    sim_errorQueue::code_t acceptBoolean(const std::string &element, sim_scpiValue *out) const;
    sim_errorQueue::code_t acceptCharacter(const std::string &element, sim_scpiValue *out) const;
    sim_errorQueue::code_t acceptNumberMnemonic(const std::string &mnemonic, sim_scpiValue *out) const;
    sim_errorQueue::code_t scaled(double number, const std::string &suffix, double *out) const;
    sim_errorQueue::code_t inRange(double number, sim_scpiValue *out) const;
    std::string answerNumber(double number) const;
};

#endif
