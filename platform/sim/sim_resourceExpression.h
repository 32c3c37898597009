#ifndef SIM_RESOURCEEXPRESSION_H
#define SIM_RESOURCEEXPRESSION_H

#include <QRegularExpression>

#include <string>

// A search expression of viFindRsrc: ? any one character, * and + repeat what
// precedes them, [list] and [^list] character sets, \ escapes, | and ( )
// combine; everything else stands for itself.  Matching is case-insensitive
// and covers the whole descriptor.
class sim_resourceExpression
{
public:
    explicit sim_resourceExpression(const char *expression);

    bool isValid() const { return m_valid; }
    bool matches(const std::string &descriptor) const;

private:
    bool translate(const QString &expression, QString *pattern) const;

    bool m_valid = false;
    QRegularExpression m_regex;
};

#endif
