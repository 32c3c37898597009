/*
 * Turns the raw parameter of a setting command into the text its query will answer, or into an
 * error code. A missing parameter is refused first, then the property's type picks the numeric or
 * the text check. *value is written only together with noError, so a refused parameter leaves the
 * caller's old value intact.
 */
#include "instrument/sim_instrumentDesc.h"

#include <QString>

#include <cmath>
#include <cstdio>

namespace {

std::string formatted(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// String data may come quoted in either quote character, or bare as character data.
std::string unquoted(const std::string &parameter)
{
    // The size test keeps a lone quote character from counting as both ends.
    if (parameter.size() >= 2 && (parameter.front() == '"' || parameter.front() == '\'') &&
        parameter.back() == parameter.front())
        return parameter.substr(1, parameter.size() - 2);
    return parameter;
}

} // namespace

sim_errorQueue::code_t sim_propertyDesc::accept(const std::string &parameter, std::string *value) const
{
    if (parameter.empty())
        return sim_errorQueue::missingParameter;
    return type == textType ? acceptText(parameter, value) : acceptNumber(parameter, value);
}

sim_errorQueue::code_t sim_propertyDesc::acceptNumber(const std::string &parameter, std::string *value) const
{
    bool ok = false;
    const double number = QString::fromStdString(parameter).toDouble(&ok);
    if (!ok || !std::isfinite(number) || (type == integerType && number != std::floor(number)))
        return sim_errorQueue::dataTypeError;
    if ((minimum && number < *minimum) || (maximum && number > *maximum))
        return sim_errorQueue::dataOutOfRange;
    *value = formatted(number);
    return sim_errorQueue::noError;
}

sim_errorQueue::code_t sim_propertyDesc::acceptText(const std::string &parameter, std::string *value) const
{
    const QString text = QString::fromStdString(unquoted(parameter));
    if (values.empty()) {
        *value = text.toStdString();
        return sim_errorQueue::noError;
    }
    for (const std::string &allowed : values) {
        // The description's spelling is stored, not the sender's: "volt" sent against "VOLT" reads
        // back as "VOLT".
        if (text.compare(QString::fromStdString(allowed), Qt::CaseInsensitive) == 0) {
            *value = allowed;
            return sim_errorQueue::noError;
        }
    }
    return sim_errorQueue::dataOutOfRange;
}
