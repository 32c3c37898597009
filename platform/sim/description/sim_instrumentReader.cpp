/*
 * Turns the optional "instrument" JSON of a resource into its sim_instrumentDesc. The first
 * refusal is recorded in the shared sim_jsonReader, and false travels back up the calls, so the
 * output may be partly filled by then. Entries matched by exact text pass through claim(), whose
 * set of normalised headers keeps two of them from answering the same message; entries in SCPI
 * form go to sim_scpiReader instead. Order matters: the common headers and the error query are
 * claimed before any entry, and the command tree is finished after the last property, command and
 * query.
 */
#include "description/sim_instrumentReader.h"

#include "instrument/sim_programMessage.h"

#include <QJsonArray>

namespace {

// Upper limits on list lengths and queue size. maxProperties also bounds the commands and the
// queries, each list on its own.
const int maxDialogues = 4096;
const int maxProperties = 1024;
const int maxValues = 256;
const int maxErrorQueueCapacity = 1000;

// A semicolon separates the units of a program message and a line break ends it, so a text holding
// one cannot travel as a single unit.
bool holdsSeparator(const std::string &text)
{
    return text.find_first_of(";\n\r") != std::string::npos;
}

} // namespace

bool sim_instrumentReader::read(sim_jsonReader &in, const QJsonObject &resource, const std::string &path,
                                sim_resourceDesc *out)
{
    const QJsonValue value = resource.value(QLatin1String("instrument"));
    // An absent section is accepted and leaves the instrument at its defaults. An explicit null
    // counts as present and is refused by object().
    if (value.isUndefined())
        return true;
    const std::string place = path + ".instrument";
    sim_instrumentReader reader(in, &out->instrument);
    QJsonObject section;
    if (!reader.object(value, place, &section))
        return false;
    // Needs interfaceType to be read beforehand: it starts as VI_INTF_VXI, so any instrument
    // section would be refused if this ran first.
    if (out->isVxiDevice()) {
        in.fail(place, "VXI devices here are register-based and take no messages");
        return false;
    }
    return reader.readSection(section, place, &out->instrument);
}

bool sim_instrumentReader::object(const QJsonValue &value, const std::string &path, QJsonObject *out)
{
    if (!value.isObject()) {
        m_in.fail(path, "expected an object");
        return false;
    }
    *out = value.toObject();
    return true;
}

bool sim_instrumentReader::readSection(const QJsonObject &section, const std::string &path, sim_instrumentDesc *out)
{
    if (!m_in.onlyKnownKeys(section, path, {"dialogues", "properties", "commands", "queries", "errorQueue"}))
        return false;
    const std::vector<std::string> &common = sim_programMessage::commonHeaders();
    // With the common headers already in the set, an entry that repeats one fails in claim() just
    // as a duplicate does.
    m_claimed.insert(common.begin(), common.end());
    // Called even when the section has no "errorQueue" key, because the default error query takes
    // up a header too. Coming before the entries, it makes a clashing entry the one refused, at
    // that entry's own place.
    if (!readErrorQueue(section.value(QLatin1String("errorQueue")), path + ".errorQueue", out))
        return false;
    QJsonArray dialogues, properties;
    if (!m_in.list(section.value(QLatin1String("dialogues")), path + ".dialogues", maxDialogues, "dialogues",
                   &dialogues) ||
        !m_in.list(section.value(QLatin1String("properties")), path + ".properties", maxProperties, "properties",
                   &properties))
        return false;
    // One slot per dialogue is made up front, so the pointers handed to readDialogue stay valid
    // while the loop fills them.
    out->dialogues.resize(static_cast<size_t>(dialogues.size()));
    for (int i = 0; i < dialogues.size(); ++i)
        if (!readDialogue(dialogues[i], path + ".dialogues[" + std::to_string(i) + "]",
                          &out->dialogues[static_cast<size_t>(i)]))
            return false;
    // The chain stops at the first failure. finish() stands last because properties, commands and
    // queries all add to m_scpi, and it must see them all.
    if (!(readProperties(properties, path + ".properties", out) &&
          readTreeList(section.value(QLatin1String("commands")), path + ".commands", "commands",
                       &sim_scpiReader::readCommand) &&
          readTreeList(section.value(QLatin1String("queries")), path + ".queries", "queries",
                       &sim_scpiReader::readQuery) &&
          m_scpi.finish()))
        return false;
    // Compared in normalised form, so that spellings which normalise alike are treated alike. This
    // waits until the declared entries have been read and finished.
    if (sim_programMessage::normalised(out->errorQuery) == "SYST:ERR?")
        m_scpi.addErrorQuery();
    return true;
}

// A property with a "scpi" key is declared by its SCPI form and goes to the command tree; the
// others are matched by their exact query and command.
bool sim_instrumentReader::readProperties(const QJsonArray &properties, const std::string &path,
                                          sim_instrumentDesc *out)
{
    for (int i = 0; i < properties.size(); ++i) {
        const std::string place = path + "[" + std::to_string(i) + "]";
        QJsonObject property;
        if (!object(properties[i], place, &property))
            return false;
        if (property.contains(QLatin1String("scpi"))) {
            if (!m_scpi.readProperty(property, place))
                return false;
            continue;
        }
        // Only exact-form properties are stored here, so positions can differ from the JSON list:
        // with a "scpi" entry at 0 and an exact one at 1, the latter becomes out->properties[0]
        // but is still reported as properties[1]. The pointer to back() is good only until the
        // next emplace_back.
        out->properties.emplace_back();
        if (!readProperty(property, place, &out->properties.back()))
            return false;
    }
    return true;
}

// Shared by commands and queries; readEntry selects the sim_scpiReader method that takes each
// object. An absent list arrives as an empty one and succeeds.
bool sim_instrumentReader::readTreeList(const QJsonValue &value, const std::string &path, const char *items,
                                        bool (sim_scpiReader::*readEntry)(const QJsonObject &, const std::string &))
{
    QJsonArray list;
    if (!m_in.list(value, path, maxProperties, items, &list))
        return false;
    for (int i = 0; i < list.size(); ++i) {
        const std::string place = path + "[" + std::to_string(i) + "]";
        QJsonObject entry;
        if (!object(list[i], place, &entry) || !(m_scpi.*readEntry)(entry, place))
            return false;
    }
    return true;
}

bool sim_instrumentReader::readErrorQueue(const QJsonValue &value, const std::string &path, sim_instrumentDesc *out)
{
    QJsonObject queue;
    if (!value.isUndefined()) {
        if (!object(value, path, &queue) || !m_in.onlyKnownKeys(queue, path, {"query", "capacity"}))
            return false;
        // Starts from the current capacity, so a section without the key writes the same number
        // back. A given capacity must lie in 2..1000: 1 is refused, 2 is accepted.
        long long capacity = out->errorQueueCapacity;
        if (queue.contains(QLatin1String("capacity")) &&
            !m_in.integer(queue.value(QLatin1String("capacity")), path + ".capacity", 2, maxErrorQueueCapacity,
                          &capacity))
            return false;
        out->errorQueueCapacity = static_cast<int>(capacity);
        if (queue.contains(QLatin1String("query")) &&
            !m_in.text(queue.value(QLatin1String("query")), path + ".query", &out->errorQuery))
            return false;
    }
    // Claims whichever query is in force, described or default, so a described one must also be a
    // well-formed query that no common command uses.
    return claim(out->errorQuery, true, path + ".query");
}

bool sim_instrumentReader::readDialogue(const QJsonValue &value, const std::string &path, sim_dialogueDesc *out)
{
    QJsonObject dialogue;
    if (!object(value, path, &dialogue) || !m_in.onlyKnownKeys(dialogue, path, {"query", "answer"}) ||
        !requiredText(dialogue, "query", path, &out->query) || !requiredText(dialogue, "answer", path, &out->answer))
        return false;
    // An answer is checked for newlines only, so it may hold ';' or be empty. The query may do
    // neither, since claim() refuses both.
    if (out->answer.find('\n') != std::string::npos) {
        m_in.fail(path + ".answer", "holds a newline, which would end the answer early");
        return false;
    }
    return claim(out->query, true, path + ".query");
}

bool sim_instrumentReader::readProperty(const QJsonObject &property, const std::string &path, sim_propertyDesc *out)
{
    // Each header is claimed as soon as it is read, so a clash is reported ahead of any mistake in
    // the type, range, values or default.
    if (!m_in.onlyKnownKeys(property, path, {"query", "command", "type", "minimum", "maximum", "values", "default"}) ||
        !requiredText(property, "query", path, &out->query) || !claim(out->query, true, path + ".query") ||
        !requiredText(property, "command", path, &out->command) || !claim(out->command, false, path + ".command"))
        return false;
    // The type comes first because the other three steps branch on it. The default comes last
    // because accept() judges it against the property as filled in so far, range and values
    // included.
    return readType(property, path, out) && readRange(property, path, out) && readValues(property, path, out) &&
           readDefault(property, path, out);
}

// The names are matched exactly, case included: "integer" is taken, "Integer" is refused.
bool sim_instrumentReader::readType(const QJsonObject &object, const std::string &path, sim_propertyDesc *out)
{
    std::string type;
    if (!requiredText(object, "type", path, &type))
        return false;
    if (type == "integer")
        out->type = sim_propertyDesc::integerType;
    else if (type == "real")
        out->type = sim_propertyDesc::realType;
    else if (type == "text")
        out->type = sim_propertyDesc::textType;
    else {
        m_in.fail(path + ".type", "unknown type \"" + type + "\" (integer, real or text)");
        return false;
    }
    return true;
}

bool sim_instrumentReader::readRange(const QJsonObject &object, const std::string &path, sim_propertyDesc *out)
{
    for (const char *key : {"minimum", "maximum"}) {
        if (!object.contains(QLatin1String(key)))
            continue;
        const QJsonValue bound = object.value(QLatin1String(key));
        if (out->type == sim_propertyDesc::textType) {
            m_in.fail(path + "." + key, "a text has no range; list its values instead");
            return false;
        }
        // A bound must be a JSON number, unlike values read through sim_jsonReader::integer: 10 is
        // taken, "10" is refused.
        if (!bound.isDouble()) {
            m_in.fail(path + "." + key, "expected a number");
            return false;
        }
        (std::string(key) == "minimum" ? out->minimum : out->maximum) = bound.toDouble();
    }
    // Checked only when both bounds are given; with one, the range is open on the other side.
    // Equal bounds pass, so 5 and 5 is valid while 10 and 5 is refused.
    if (out->minimum && out->maximum && *out->minimum > *out->maximum) {
        m_in.fail(path + ".maximum", "is below the minimum");
        return false;
    }
    return true;
}

bool sim_instrumentReader::readValues(const QJsonObject &object, const std::string &path, sim_propertyDesc *out)
{
    if (!object.contains(QLatin1String("values")))
        return true;
    // Relies on readType having run, since the type decides whether a list makes sense at all.
    if (out->type != sim_propertyDesc::textType) {
        m_in.fail(path + ".values", "only a text has a list of values; give a number a minimum and maximum");
        return false;
    }
    QJsonArray values;
    if (!m_in.list(object.value(QLatin1String("values")), path + ".values", maxValues, "values", &values))
        return false;
    for (int i = 0; i < values.size(); ++i) {
        std::string value;
        const std::string place = path + ".values[" + std::to_string(i) + "]";
        if (!m_in.text(values[i], place, &value))
            return false;
        // A value is sent as the parameter of a single message unit, so it needs some text and no
        // separator.
        if (value.empty() || holdsSeparator(value)) {
            m_in.fail(place, "must be a non-empty text without ';' or a line break");
            return false;
        }
        out->values.push_back(value);
    }
    return true;
}

bool sim_instrumentReader::readDefault(const QJsonObject &object, const std::string &path, sim_propertyDesc *out)
{
    const std::string place = path + ".default";
    const QJsonValue value = object.value(QLatin1String("default"));
    std::string text;
    // Tested before the conversions, so that an absent key is reported as missing and not as a
    // value of the wrong kind.
    if (value.isUndefined()) {
        m_in.fail(place, "missing");
        return false;
    }
    // Seventeen significant digits are enough to get the same double back: 0.1 becomes
    // "0.10000000000000001". A numeric property may also give its default as a string, but a text
    // property given a number is refused by text().
    if (value.isDouble() && out->type != sim_propertyDesc::textType)
        text = QString::number(value.toDouble(), 'g', 17).toStdString();
    else if (!m_in.text(value, place, &text))
        return false;
    if (holdsSeparator(text)) {
        m_in.fail(place, "holds ';' or a line break");
        return false;
    }
    const sim_errorQueue::code_t refusal = out->accept(text, &out->defaultValue);
    // An empty default is let through for a text property even when accept() refuses it. Such a
    // property can therefore be described with "" although readValues takes no empty entry.
    if (refusal != sim_errorQueue::noError && !(out->type == sim_propertyDesc::textType && text.empty())) {
        m_in.fail(place, sim_jsonReader::quotedText(QString::fromStdString(text)) +
                             " is refused by the property: " + sim_errorQueue::textOf(refusal));
        return false;
    }
    return true;
}

// Tells an absent key from one of the wrong type. An empty string passes here, so callers that
// need content must check it themselves, as claim() does for headers.
bool sim_instrumentReader::requiredText(const QJsonObject &object, const char *key, const std::string &path,
                                        std::string *out)
{
    if (!object.contains(QLatin1String(key))) {
        m_in.fail(path + "." + key, "missing");
        return false;
    }
    return m_in.text(object.value(QLatin1String(key)), path + "." + key, out);
}

// The form checks come before the insertion, so a malformed text never takes up a header.
bool sim_instrumentReader::claim(const std::string &text, bool query, const std::string &path)
{
    const sim_programUnit unit = sim_programMessage::parseUnit(text);
    if (unit.header.empty() || holdsSeparator(text)) {
        m_in.fail(path, "must be a non-empty header without ';' or a line break");
        return false;
    }
    if (unit.isQuery() != query) {
        m_in.fail(path, query ? "a query ends with '?'" : "a setting command is a header without '?'");
        return false;
    }
    // Only commands are held to a bare header; a query that carries a parameter passes this point.
    if (!query && !unit.parameter.empty()) {
        m_in.fail(path, "a setting command is the header alone; the value follows it in the message");
        return false;
    }
    const std::string key = unit.normalised();
    // insert() tests and records in one step: its second result is false when the key was there
    // already.
    if (!m_claimed.insert(key).second) {
        m_in.fail(path, "\"" + key + "\" is answered already, by the common commands or an earlier entry");
        return false;
    }
    return true;
}
