/*
 * Turns a search expression into one anchored regular expression when constructed, then tests
 * descriptors against it. translate() walks the text once, and the constructor wraps and compiles
 * the result only if that walk succeeds. On failure m_valid stays false, so matches() answers
 * false for every descriptor.
 */
#include "sim_resourceExpression.h"

sim_resourceExpression::sim_resourceExpression(const char *expression)
{
    QString pattern;
    if (!expression || !*expression || !translate(QString::fromLatin1(expression), &pattern))
        return;
    // The group makes both anchors apply to every alternative: A|B becomes ^(?:A|B)$, whereas
    // ^A|B$ would accept any text starting with A.
    m_regex = QRegularExpression(QStringLiteral("^(?:%1)$").arg(pattern), QRegularExpression::CaseInsensitiveOption);
    // translate() does not count parentheses, so a lone ( gets through it and is rejected here.
    m_valid = m_regex.isValid();
}

bool sim_resourceExpression::matches(const std::string &descriptor) const
{
    return m_valid && m_regex.match(QString::fromStdString(descriptor)).hasMatch();
}

bool sim_resourceExpression::translate(const QString &expression, QString *pattern) const
{
    // True when the previous item can be repeated. GPIB?* becomes GPIB.*, while a leading *, a**
    // and (* are refused.
    bool afterAtom = false;
    for (int i = 0; i < expression.size(); ++i) {
        const QChar c = expression[i];
        if (c == QLatin1Char('?')) {
            *pattern += QLatin1Char('.');
            afterAtom = true;
        } else if (c == QLatin1Char('*') || c == QLatin1Char('+')) {
            if (!afterAtom)
                return false;
            *pattern += c;
            afterAtom = false;
        } else if (c == QLatin1Char('\\')) {
            if (++i >= expression.size())
                return false;
            *pattern += QRegularExpression::escape(QString(expression[i]));
            afterAtom = true;
        } else if (c == QLatin1Char('[')) {
            const int end = expression.indexOf(QLatin1Char(']'), i + 2);
            if (end < 0)
                return false;
            QString set = expression.mid(i + 1, end - i - 1);
            const bool negated = set.startsWith(QLatin1Char('^'));
            if (negated)
                set = set.mid(1);
            // Backslashes are doubled first; done later, this would also double those added for [
            // and ^.
            set.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            set.replace(QLatin1Char('['), QLatin1String("\\["));
            set.replace(QLatin1Char('^'), QLatin1String("\\^"));
            *pattern += QLatin1Char('[') + QString(negated ? QStringLiteral("^") : QString()) + set + QLatin1Char(']');
            i = end;
            afterAtom = true;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('|')) {
            *pattern += c;
            afterAtom = false;
        } else if (c == QLatin1Char(')')) {
            *pattern += c;
            afterAtom = true;
        } else {
            *pattern += QRegularExpression::escape(QString(c));
            afterAtom = true;
        }
    }
    return true;
}
