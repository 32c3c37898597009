#ifndef SIM_ATTRIBUTECONDITION_H
#define SIM_ATTRIBUTECONDITION_H

#include "objects/sim_attributes.h"

#include <functional>
#include <string>
#include <vector>

// The attribute part of a viFindRsrc expression, the text between its braces:
// comparisons "VI_ATTR_name op value" with ==, !=, <, >, <=, >= on numbers
// (decimal or 0x hexadecimal, possibly negative) and == or != on quoted texts,
// joined by &&, || and !, grouped by parentheses.  A resource without the
// attribute does not match a comparison on it.  Groups and negations nest at
// most maxNesting deep, and a chain of && or || is one node with all its
// operands, so that neither parsing nor evaluating recurses more than that
// however long the text is.
class sim_attributeCondition
{
public:
    using reader_t = std::function<bool(ViAttr, sim_attributeValue *)>;

    // False (and an empty condition) when the text breaks the grammar or names an unknown attribute.
    bool parse(const std::string &text);
    bool holds(const reader_t &read) const;

    static constexpr int maxNesting = 64;

private:
    enum class op_t { orOp, andOp, notOp, eq, ne, lt, gt, le, ge };
    struct node_t {
        op_t op = op_t::eq;
        std::vector<int> operands; // orOp and andOp: all of them; notOp: one
        ViAttr attribute = 0;
        sim_attributeValue value;
    };

    int parseOr();
    int parseAnd();
    int parseChain(const char *token, op_t op, int (sim_attributeCondition::*operand)());
    int parseNot();
    int parsePrimary();
    int parseComparison();
    bool parseValue(sim_attributeValue *value);
    void skipSpaces();
    bool take(const char *token);
    int add(node_t node);
    bool evaluate(int index, const reader_t &read) const;
    bool compare(const node_t &node, const reader_t &read) const;

    std::string m_text;
    size_t m_at = 0;
    std::vector<node_t> m_nodes;
    int m_root = -1;
    int m_depth = 0;
};

#endif
