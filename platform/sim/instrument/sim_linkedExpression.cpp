/*
 * Compiles a formula once into a postfix program and then evaluates that program as often as its
 * inputs change. The parser resolves names to indices while it emits steps, so evaluation does no
 * text work and asks its caller for values by index. Evaluation relies on the parser's operand
 * order and on a complete program, which is why a failed compile leaves the program empty. The
 * seeded noise generator at the end is independent of the expressions.
 */
#include "instrument/sim_linkedExpression.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

// Recursive descent over the precedence levels, from the condition down to a primary, writing
// the postfix program as it goes.
class sim_linkedExpressionParser
{
public:
    sim_linkedExpressionParser(const std::string &text, const std::function<int(const std::string &)> &indexOfName,
                               std::vector<sim_linkedExpression::step_t> *program)
        : m_text(text), m_indexOfName(indexOfName), m_program(program)
    {
    }

    bool parse(std::string *reason)
    {
        if (!condition())
            return fail(reason);
        // Text left over after a complete condition is an error: "1 2" stops at character 3. Steps
        // already emitted stay in the program, and compile clears them.
        skipBlanks();
        if (m_at != m_text.size()) {
            m_reason = "unexpected '" + std::string(1, m_text[m_at]) + "' at character " + std::to_string(m_at + 1);
            return fail(reason);
        }
        return true;
    }

private:
    using op_t = sim_linkedExpression::op_t;

    bool fail(std::string *reason)
    {
        *reason = m_reason.empty() ? "not an expression" : m_reason;
        return false;
    }

    void skipBlanks()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }

    bool take(const char *token)
    {
        // Blanks are consumed even when the token does not match, which is harmless because they
        // carry no meaning between tokens. At the end of the text compare sees an empty rest and
        // so finds no match.
        skipBlanks();
        const size_t length = std::char_traits<char>::length(token);
        if (m_text.compare(m_at, length, token) != 0)
            return false;
        // "<" must not take the first character of "<=", nor "!" that of "!=".
        if (length == 1 && m_at + 1 < m_text.size() && m_text[m_at + 1] == '=' &&
            std::string("<>!=").find(token[0]) != std::string::npos)
            return false;
        m_at += length;
        return true;
    }

    void emit(op_t op, double number = 0, int name = -1) { m_program->push_back({op, number, name}); }

    bool nested(bool (sim_linkedExpressionParser::*level)())
    {
        // Every recursive way back into the grammar passes through here, which bounds the use of
        // the call stack. Chains such as "1 + 1 + 1" loop in binaryLevel and add no depth. The
        // early returns need not restore m_depth, since any failure ends the whole parse.
        if (++m_depth > sim_linkedExpression::deepestNesting) {
            m_reason = "nested deeper than " + std::to_string(sim_linkedExpression::deepestNesting) + " levels";
            return false;
        }
        const bool ok = (this->*level)();
        --m_depth;
        return ok;
    }

    bool condition()
    {
        if (!logicalOr())
            return false;
        if (!take("?"))
            return true;
        // Both arms are conditions themselves, so "a ? b : c ? d : e" groups as a ? b : (c ? d :
        // e), each further link costing one nesting level. The steps come out as test, then,
        // otherwise, select.
        if (!nested(&sim_linkedExpressionParser::condition))
            return false;
        if (!take(":")) {
            m_reason = "a condition's '?' needs its ':'";
            return false;
        }
        if (!nested(&sim_linkedExpressionParser::condition))
            return false;
        emit(op_t::select);
        return true;
    }

    // Parses one left-associative level: emitting the operator right after its second operand
    // makes "8 - 3 - 2" into 8 3 - 2 -, which is 3. Operators in one list share a precedence.
    template <typename Next> bool binaryLevel(Next next, std::initializer_list<std::pair<const char *, op_t>> ops)
    {
        if (!(this->*next)())
            return false;
        for (;;) {
            bool found = false;
            for (const auto &op : ops) {
                if (take(op.first)) {
                    if (!(this->*next)())
                        return false;
                    emit(op.second);
                    found = true;
                    break;
                }
            }
            if (!found)
                return true;
        }
    }

    bool logicalOr() { return binaryLevel(&sim_linkedExpressionParser::logicalAnd, {{"||", op_t::logicalOr}}); }
    bool logicalAnd() { return binaryLevel(&sim_linkedExpressionParser::comparison, {{"&&", op_t::logicalAnd}}); }
    // Equality sits on the same level as the orderings, unlike in C: "1 == 3 > 2" is (1 == 3) > 2
    // and gives 0.
    bool comparison()
    {
        return binaryLevel(&sim_linkedExpressionParser::sum, {{"<=", op_t::lessOrEqual},
                                                              {">=", op_t::greaterOrEqual},
                                                              {"==", op_t::equal},
                                                              {"!=", op_t::notEqual},
                                                              {"<", op_t::less},
                                                              {">", op_t::greater}});
    }
    bool sum() { return binaryLevel(&sim_linkedExpressionParser::product, {{"+", op_t::add}, {"-", op_t::subtract}}); }
    bool product()
    {
        return binaryLevel(&sim_linkedExpressionParser::unary, {{"*", op_t::multiply}, {"/", op_t::divide}});
    }

    // A sign or "!" binds tighter than any binary operator, so "!a == b" compares (!a) with b.
    // Unary plus emits no step.
    bool unary()
    {
        if (take("-")) {
            if (!nested(&sim_linkedExpressionParser::unary))
                return false;
            emit(op_t::negate);
            return true;
        }
        if (take("!")) {
            if (!nested(&sim_linkedExpressionParser::unary))
                return false;
            emit(op_t::logicalNot);
            return true;
        }
        if (take("+"))
            return nested(&sim_linkedExpressionParser::unary);
        return primary();
    }

    bool primary()
    {
        skipBlanks();
        if (take("(")) {
            if (!nested(&sim_linkedExpressionParser::condition))
                return false;
            if (!take(")")) {
                m_reason = "a '(' is not closed";
                return false;
            }
            return true;
        }
        if (m_at < m_text.size() && (std::isdigit(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '.'))
            return number();
        if (m_at < m_text.size() && (std::isalpha(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
            return nameOrCall();
        m_reason = m_at < m_text.size()
                       ? "unexpected '" + std::string(1, m_text[m_at]) + "' at character " + std::to_string(m_at + 1)
                       : "the expression ends early";
        return false;
    }

    bool number()
    {
        double value = 0;
        // from_chars ignores the locale, so the decimal separator is a point on every machine. It
        // stops at the first character that cannot continue the number; in "2x" the x is left for
        // parse to reject. A value too large for a double is refused as well.
        const auto parsed = std::from_chars(m_text.data() + m_at, m_text.data() + m_text.size(), value);
        if (parsed.ec != std::errc()) {
            m_reason = "a number at character " + std::to_string(m_at + 1) + " is not one";
            return false;
        }
        m_at = static_cast<size_t>(parsed.ptr - m_text.data());
        emit(op_t::pushNumber, value);
        return true;
    }

    bool nameOrCall()
    {
        const size_t start = m_at;
        while (m_at < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
            ++m_at;
        const std::string name = m_text.substr(start, m_at - start);
        // A name counts as a function only when "(" follows, blanks allowed, so a value called
        // "min" stays usable without parentheses.
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == '(')
            return call(name);
        const int index = m_indexOfName(name);
        if (index < 0) {
            m_reason = "refers to \"" + name + "\", which is no value of this instrument";
            return false;
        }
        emit(op_t::pushName, 0, index);
        return true;
    }

    bool call(const std::string &function)
    {
        // Zero marks an unknown function; the known ones take one or two arguments.
        const int arguments = function == "abs" ? 1 : (function == "min" || function == "max") ? 2 : 0;
        if (arguments == 0) {
            m_reason = "unknown function \"" + function + "\" (min, max, abs)";
            return false;
        }
        // Cannot fail, as nameOrCall has already seen the parenthesis.
        take("(");
        for (int i = 0; i < arguments; ++i) {
            if (i > 0 && !take(",")) {
                m_reason = function + "() takes " + std::to_string(arguments) + " arguments";
                return false;
            }
            if (!nested(&sim_linkedExpressionParser::condition))
                return false;
        }
        // Surplus arguments end up here: in "abs(1, 2)" the comma stands where ")" is due.
        if (!take(")")) {
            m_reason = function + "() takes " + std::to_string(arguments) + " argument" + (arguments > 1 ? "s" : "");
            return false;
        }
        emit(function == "abs" ? op_t::absolute : function == "min" ? op_t::minimum : op_t::maximum);
        return true;
    }

    // The text and the lookup are held by reference and must outlive the parser, which lives only
    // inside compile.
    const std::string &m_text;
    const std::function<int(const std::string &)> &m_indexOfName;
    std::vector<sim_linkedExpression::step_t> *m_program;
    size_t m_at = 0;
    int m_depth = 0;
    std::string m_reason;
};

bool sim_linkedExpression::compile(const std::string &text, const std::function<int(const std::string &)> &indexOfName,
                                   sim_linkedExpression *out, std::string *reason)
{
    out->m_program.clear();
    if (text.size() > longestText) {
        *reason = "longer than " + std::to_string(longestText) + " characters";
        return false;
    }
    sim_linkedExpressionParser parser(text, indexOfName, &out->m_program);
    if (!parser.parse(reason)) {
        out->m_program.clear();
        return false;
    }
    // Replays the stack effect of each step to find how much evaluate should reserve: a push adds
    // one, a unary step keeps the height, a binary one removes one, and select turns three values
    // into one. "a + b * c" pushes three before its first operator, so the result is 3.
    long depth = 0, deepest = 0;
    for (const step_t &step : out->m_program) {
        depth += step.op == pushNumber || step.op == pushName                        ? 1
                 : step.op == negate || step.op == logicalNot || step.op == absolute ? 0
                 : step.op == select                                                 ? -2
                                                                                     : -1;
        deepest = std::max(deepest, depth);
    }
    out->m_stackDepth = static_cast<size_t>(deepest);
    return true;
}

// Runs every step without short-circuiting: both arms of a condition and both sides of && and ||
// are computed, so valueOf is also called for names whose result is dropped. In "x != 0 ? 1 / x :
// 0" with x = 0 the quotient is infinite under IEEE arithmetic, and select discards it.
double sim_linkedExpression::evaluate(const std::function<double(int)> &valueOf) const
{
    std::vector<double> stack;
    stack.reserve(m_stackDepth);
    for (const step_t &step : m_program) {
        if (step.op == pushNumber) {
            stack.push_back(step.number);
            continue;
        }
        if (step.op == pushName) {
            stack.push_back(valueOf(step.name));
            continue;
        }
        // An operator always finds its operands, because the parser emits them first. Unary steps
        // and select finish here with continue; the default case falls through to the binary
        // operators below.
        double &top = stack.back();
        switch (step.op) {
        case negate:
            top = -top;
            continue;
        case logicalNot:
            top = top == 0 ? 1 : 0;
            continue;
        case absolute:
            top = std::fabs(top);
            continue;
        case select: {
            // Operands come off in reverse: the last arm first, then the first arm, leaving the
            // test to be overwritten by the result.
            const double otherwise = stack.back();
            stack.pop_back();
            const double then = stack.back();
            stack.pop_back();
            stack.back() = stack.back() != 0 ? then : otherwise;
            continue;
        }
        default:
            break;
        }
        // The right operand was pushed last, so it is popped first; swapping the two would turn "8
        // - 3" into -5.
        const double right = stack.back();
        stack.pop_back();
        double &left = stack.back();
        switch (step.op) {
        case add:
            left = left + right;
            break;
        case subtract:
            left = left - right;
            break;
        case multiply:
            left = left * right;
            break;
        case divide:
            left = left / right;
            break;
        case less:
            left = left < right;
            break;
        case lessOrEqual:
            left = left <= right;
            break;
        case greater:
            left = left > right;
            break;
        case greaterOrEqual:
            left = left >= right;
            break;
        case equal:
            // Compares exactly, without a tolerance: "0.1 + 0.2 == 0.3" gives 0 in doubles.
            left = left == right;
            break;
        case notEqual:
            left = left != right;
            break;
        case logicalAnd:
            left = left != 0 && right != 0;
            break;
        case logicalOr:
            left = left != 0 || right != 0;
            break;
        case minimum:
            left = std::min(left, right);
            break;
        case maximum:
            left = std::max(left, right);
            break;
        default:
            break;
        }
    }
    // An empty program, as a failed compile leaves it, evaluates to 0.
    return stack.empty() ? 0 : stack.back();
}

std::vector<int> sim_linkedExpression::references() const
{
    // The set drops repeats and sorts: a program reading indices 1, 0, 1 yields 0, 1. Names in
    // both arms of a condition are included.
    std::set<int> names;
    for (const step_t &step : m_program)
        if (step.op == pushName)
            names.insert(step.name);
    return std::vector<int>(names.begin(), names.end());
}

double sim_seededNoise::uniform()
{
    // These steps would map a zero state to zero for ever, which is why reseed replaces a zero
    // seed.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    // The product is output only; m_state keeps the unmultiplied value for the next draw.
    const std::uint64_t bits = m_state * 0x2545F4914F6CDD1Dull;
    // Uses the top 53 bits, as many as a double holds exactly. The added half keeps the result
    // above 0, so the logarithm in gaussian stays finite.
    return (static_cast<double>(bits >> 11) + 0.5) / 9007199254740992.0; // in (0, 1)
}

// Mean 0 and standard deviation 1; scaling is up to the caller. Each call takes two uniform draws,
// the radius first. Keeping them in separate statements fixes that order, whereas operands of one
// product may be evaluated in either order and could change the sequence between compilers. The
// smallest draw, 2^-54, limits the magnitude to about 8.65.
double sim_seededNoise::gaussian()
{
    const double radius = std::sqrt(-2.0 * std::log(uniform()));
    return radius * std::cos(6.283185307179586 * uniform());
}
