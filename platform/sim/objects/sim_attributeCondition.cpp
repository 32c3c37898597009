/*
 * Parses a condition by recursive descent into a flat vector of nodes that refer to each other by
 * index, then evaluates that tree on values supplied by a reader callback. The parsing methods
 * share the cursor m_at and return the index of the node they built, or -1, which callers pass up
 * to parse. Precedence follows from who calls whom: || is split first, then &&, then !, then
 * parentheses or a comparison.
 */
#include "objects/sim_attributeCondition.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

bool sim_attributeCondition::parse(const std::string &text)
{
    m_text = text;
    m_at = 0;
    m_nodes.clear();
    // Must be reset here, because a parse that failed inside a group or negation returns without
    // counting back down.
    m_depth = 0;
    m_root = parseOr();
    skipSpaces();
    // Text left over after a complete expression is an error too, such as a stray closing
    // parenthesis.
    if (m_root < 0 || m_at != m_text.size()) {
        m_nodes.clear();
        m_root = -1;
        return false;
    }
    return true;
}

void sim_attributeCondition::skipSpaces()
{
    while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
        ++m_at;
}

bool sim_attributeCondition::take(const char *token)
{
    skipSpaces();
    const size_t length = std::strlen(token);
    // m_at may equal the text's size here: compare then sees an empty remainder, which matches no
    // token.
    if (m_text.compare(m_at, length, token) != 0)
        return false;
    m_at += length;
    return true;
}

int sim_attributeCondition::add(node_t node)
{
    m_nodes.push_back(std::move(node));
    return static_cast<int>(m_nodes.size()) - 1;
}

int sim_attributeCondition::parseOr()
{
    return parseChain("||", op_t::orOp, &sim_attributeCondition::parseAnd);
}

int sim_attributeCondition::parseAnd()
{
    return parseChain("&&", op_t::andOp, &sim_attributeCondition::parseNot);
}

// operand (token operand)*: one node holding every operand, or the single operand alone.
int sim_attributeCondition::parseChain(const char *token, op_t op, int (sim_attributeCondition::*operand)())
{
    const int first = (this->*operand)();
    // No operator follows, so the operand's own node is returned and no chain node is made.
    if (first < 0 || !take(token))
        return first;
    node_t node;
    node.op = op;
    node.operands.push_back(first);
    do {
        const int next = (this->*operand)();
        if (next < 0)
            return -1;
        node.operands.push_back(next);
    } while (take(token));
    return add(std::move(node));
}

int sim_attributeCondition::parseNot()
{
    skipSpaces();
    // A "!" that begins "!=" is not a negation; it falls through to parseComparison, which fails
    // for want of a name.
    if (m_at < m_text.size() && m_text[m_at] == '!' && m_text.compare(m_at, 2, "!=") != 0) {
        if (++m_depth > maxNesting)
            return -1;
        ++m_at;
        const int operand = parseNot();
        --m_depth;
        if (operand < 0)
            return -1;
        node_t node;
        node.op = op_t::notOp;
        node.operands.push_back(operand);
        return add(std::move(node));
    }
    return parsePrimary();
}

int sim_attributeCondition::parsePrimary()
{
    if (take("(")) {
        if (++m_depth > maxNesting)
            return -1;
        const int inner = parseOr();
        --m_depth;
        return inner >= 0 && take(")") ? inner : -1;
    }
    return parseComparison();
}

int sim_attributeCondition::parseComparison()
{
    skipSpaces();
    const size_t start = m_at;
    while (m_at < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
        ++m_at;
    node_t node;
    // The name must match exactly, case included; an empty one is in no table row and fails here.
    if (!sim_attributes::byName(m_text.substr(start, m_at - start), &node.attribute))
        return -1;
    // Two-character operators first, so that "<=" is not read as "<".
    static const struct {
        const char *token;
        op_t op;
    } operators[] = {{"==", op_t::eq}, {"!=", op_t::ne}, {"<=", op_t::le},
                     {">=", op_t::ge}, {"<", op_t::lt},  {">", op_t::gt}};
    bool found = false;
    for (const auto &candidate : operators)
        if (take(candidate.token)) {
            node.op = candidate.op;
            found = true;
            break;
        }
    if (!found || !parseValue(&node.value))
        return -1;
    // Texts have no order here, so "<" on a quoted value fails the parse rather than the search.
    if (node.value.isText && node.op != op_t::eq && node.op != op_t::ne)
        return -1;
    return add(node);
}

bool sim_attributeCondition::parseValue(sim_attributeValue *value)
{
    skipSpaces();
    if (m_at < m_text.size() && m_text[m_at] == '"') {
        const size_t end = m_text.find('"', m_at + 1);
        // The next quote ends the text, as there is no escape for one inside it.
        if (end == std::string::npos)
            return false;
        value->isText = true;
        value->text = m_text.substr(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        return true;
    }
    const char *begin = m_text.c_str() + m_at;
    char *end = nullptr;
    // Base 0 lets strtoll recognise the prefix, so "0x10" gives 16 and "-1" gives -1.
    const long long number = std::strtoll(begin, &end, 0);
    if (end == begin)
        return false;
    value->isText = false;
    value->number = number;
    m_at += static_cast<size_t>(end - begin);
    return true;
}

bool sim_attributeCondition::holds(const reader_t &read) const
{
    return m_root >= 0 && evaluate(m_root, read);
}

bool sim_attributeCondition::evaluate(int index, const reader_t &read) const
{
    const node_t &node = m_nodes[static_cast<size_t>(index)];
    const auto operandHolds = [this, &read](int operand) { return evaluate(operand, read); };
    switch (node.op) {
    case op_t::orOp:
        return std::any_of(node.operands.begin(), node.operands.end(), operandHolds);
    case op_t::andOp:
        return std::all_of(node.operands.begin(), node.operands.end(), operandHolds);
    case op_t::notOp:
        return !evaluate(node.operands.front(), read);
    default:
        return compare(node, read);
    }
}

bool sim_attributeCondition::compare(const node_t &node, const reader_t &read) const
{
    sim_attributeValue actual;
    // A missing attribute fails "!=" as well as "==", yet !(name == 1) holds for it, since the
    // negation inverts this false.
    if (!read(node.attribute, &actual) || actual.isText != node.value.isText)
        return false;
    // Equal texts give true for "==" and false for "!="; parsing admits no other operator on text.
    if (actual.isText)
        return (actual.text == node.value.text) == (node.op == op_t::eq);
    const long long a = actual.number;
    const long long b = node.value.number;
    switch (node.op) {
    case op_t::eq:
        return a == b;
    case op_t::ne:
        return a != b;
    case op_t::lt:
        return a < b;
    case op_t::gt:
        return a > b;
    case op_t::le:
        return a <= b;
    case op_t::ge:
        return a >= b;
    default:
        return false;
    }
}
