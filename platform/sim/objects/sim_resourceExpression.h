#ifndef SIM_RESOURCEEXPRESSION_H
#define SIM_RESOURCEEXPRESSION_H

#include "objects/sim_attributeCondition.h"

#include <QRegularExpression>

#include <string>

// A search expression of viFindRsrc: ? any one character, * and + repeat what
// precedes them, [list] and [^list] character sets, \ escapes, | and ( )
// combine; everything else stands for itself.  Matching is case-insensitive
// and covers the whole descriptor.  An attribute condition in braces may
// follow ("VXI?*INSTR{VI_ATTR_MANF_ID==0xF5E}"): then a resource matches only
// when its attributes meet it too.
class sim_resourceExpression
{
public:
    explicit sim_resourceExpression(const char *expression);

    bool isValid() const { return m_valid; }
    bool matches(const std::string &descriptor, const sim_attributeCondition::reader_t &attributes) const;

private:
    bool translate(const QString &expression, QString *pattern) const;

    bool m_valid = false;
    bool m_hasCondition = false;
    QRegularExpression m_regex;
    sim_attributeCondition m_condition;
};

#endif
