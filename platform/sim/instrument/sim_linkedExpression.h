#ifndef SIM_LINKEDEXPRESSION_H
#define SIM_LINKEDEXPRESSION_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A value that follows others: "offset + amplitude / 2", "output ? voltage : 0". The language is
// small on purpose: numbers, names of the instrument's values, + - * /, comparisons
// (< <= > >= == !=), && || !, a condition `c ? a : b`, parentheses and min(a, b), max(a, b),
// abs(a). There are no loops or assignments; nesting is at most `deepestNesting` levels and an
// expression at most `longestText` characters, so evaluating one costs a bounded number of
// steps. A condition is true when its value is not zero; comparisons give 1 or 0.
class sim_linkedExpression
{
public:
    static constexpr int deepestNesting = 16;
    static constexpr size_t longestText = 1024;

    // indexOfName: the index of a named value, or -1 when there is none. false with the reason
    // when the text is not an expression of known names.
    static bool compile(const std::string &text, const std::function<int(const std::string &)> &indexOfName,
                        sim_linkedExpression *out, std::string *reason);

    // valueOf: the value of a name by the index compile gave it.
    double evaluate(const std::function<double(int)> &valueOf) const;
    // The indices of the names the expression reads, each once.
    std::vector<int> references() const;
    bool empty() const { return m_program.empty(); }

private:
    enum op_t {
        pushNumber,
        pushName,
        negate,
        logicalNot,
        add,
        subtract,
        multiply,
        divide,
        less,
        lessOrEqual,
        greater,
        greaterOrEqual,
        equal,
        notEqual,
        logicalAnd,
        logicalOr,
        select,
        minimum,
        maximum,
        absolute
    };
    struct step_t {
        op_t op;
        double number;
        int name;
    };
    friend class sim_linkedExpressionParser;

    std::vector<step_t> m_program; // postfix
    size_t m_stackDepth = 0;
};

// Gaussian noise from a seed, the same sequence on every platform (xorshift64* and Box-Muller),
// for measurements that scatter around the value they follow.
class sim_seededNoise
{
public:
    explicit sim_seededNoise(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed) { m_state = seed ? seed : 0x9E3779B97F4A7C15ull; }
    double gaussian();

private:
    double uniform();
    std::uint64_t m_state;
};

#endif
