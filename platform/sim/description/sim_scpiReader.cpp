/*
 * Builds the entries of a SCPI command tree from JSON objects and refuses a description that
 * contradicts itself. readProperty, readCommand and readQuery each fill one sim_scpiEntry piece by
 * piece and hand it to add, which appends it to m_tree. Expressions and "sets" values may name
 * entries that come later, so they are queued with the index of their entry, and finish resolves
 * them once everything is read. finish therefore comes last and relies on each earlier read having
 * succeeded, since the queued indexes are used unchecked. A refusal is reported to m_in with its
 * place in the JSON, and false travels up through the callers.
 */
#include "description/sim_scpiReader.h"

#include "instrument/sim_programMessage.h"

#include <QJsonArray>
#include <QString>

#include <algorithm>
#include <cctype>

namespace {

const int maxChannels = 64;
const int maxParameters = 16;
const int maxMnemonics = 256;

// Names stand in expressions beside the functions min, max and abs, so those three words are
// reserved. The comparison is exact and in lower case.
bool isIdentifier(const std::string &name)
{
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return name != "min" && name != "max" && name != "abs";
}

// Shared by units and by the values of character data; the rule on upper and lower case is checked
// apart, through shortForm.
bool isMnemonic(const std::string &text)
{
    if (text.empty() || text.size() > 12 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

} // namespace

bool sim_scpiReader::readProperty(const QJsonObject &object, const std::string &path)
{
    if (!m_in.onlyKnownKeys(
            object, path,
            {"scpi", "name", "type", "unit", "minimum", "maximum", "values", "format", "default", "channels", "value"}))
        return false;
    sim_scpiEntry entry;
    // The key "value" alone decides the kind: with it the entry follows an expression, without it
    // the entry is a setting, which must have a default.
    const bool linked = object.contains(QLatin1String("value"));
    entry.kind = linked ? sim_scpiEntry::linkedKind : sim_scpiEntry::propertyKind;
    if (linked && object.contains(QLatin1String("default"))) {
        m_in.fail(path + ".default", "a linked value follows its expression and has no default");
        return false;
    }
    // The order matters: readChannels asks the header that readHeader has parsed. The name is
    // checked here but registered by add, once the rest of the entry has passed.
    if (!readHeader(object, path, false, &entry) || !readChannels(object, path, &entry) || !readName(object, path) ||
        !readType(object, path, !linked, &entry.type))
        return false;
    if (linked) {
        // isNumber is wider than the isNumeric of readNumberKeys: booleans and character data pass
        // as well, while strings and blocks cannot take the result of an expression.
        if (!entry.type.isNumber()) {
            m_in.fail(path + ".type", "a linked value is a number, a boolean or character data");
            return false;
        }
        std::string text;
        if (!m_in.text(object.value(QLatin1String("value")), path + ".value", &text))
            return false;
        // entries.size() is the index this entry gets when add appends it, so nothing may be
        // appended in between. The text is compiled later, in bind.
        m_expressions.push_back({m_tree->entries.size(), text, path + ".value"});
    }
    return add(std::move(entry), path);
}

bool sim_scpiReader::readCommand(const QJsonObject &object, const std::string &path)
{
    sim_scpiEntry entry;
    entry.kind = sim_scpiEntry::commandKind;
    // The chain stops at the first failure, so one fault gives one report. readSettings stands
    // right before add because it records the index the command is about to get. A command has no
    // "name" key, so expressions cannot refer to it.
    return m_in.onlyKnownKeys(object, path, {"scpi", "parameters", "channels", "sets"}) &&
           readHeader(object, path, false, &entry) && readChannels(object, path, &entry) &&
           readParameters(object, path, &entry) && readSettings(object, path) && add(std::move(entry), path);
}

// "sets": {"function": "VOLT:DC"}: the names are bound, and the values checked by their types,
// once every entry is read.
bool sim_scpiReader::readSettings(const QJsonObject &object, const std::string &path)
{
    const QJsonValue value = object.value(QLatin1String("sets"));
    if (value.isUndefined())
        return true;
    if (!value.isObject()) {
        m_in.fail(path + ".sets", "expected an object of names and the values the command sets");
        return false;
    }
    const QJsonObject settings = value.toObject();
    // The raw JSON value is kept, because the type that has to check it belongs to the target,
    // which may not have been read yet.
    for (auto setting = settings.begin(); setting != settings.end(); ++setting)
        m_settings.push_back({m_tree->entries.size(), setting.key().toStdString(), setting.value(),
                              sim_jsonReader::place(path + ".sets", setting.key())});
    return true;
}

bool sim_scpiReader::readQuery(const QJsonObject &object, const std::string &path)
{
    sim_scpiEntry entry;
    entry.kind = sim_scpiEntry::queryKind;
    // A query has no "name" key either: its expression may refer to named entries, but no
    // expression can refer to the query.
    return m_in.onlyKnownKeys(
               object, path,
               {"scpi", "parameters", "channels", "answer", "value", "type", "format", "unit", "noise", "seed"}) &&
           readHeader(object, path, true, &entry) && readChannels(object, path, &entry) &&
           readParameters(object, path, &entry) && readMeasurement(object, path, &entry) && add(std::move(entry), path);
}

bool sim_scpiReader::readHeader(const QJsonObject &object, const std::string &path, bool query, sim_scpiEntry *out)
{
    const std::string place = path + ".scpi";
    std::string pattern;
    if (!m_in.text(object.value(QLatin1String("scpi")), place, &pattern))
        return false;
    // The '?' must agree with the kind of entry and is cut off before parsing, so the stored
    // header has none: "MEAS:VOLT?" is parsed as "MEAS:VOLT". Whether an entry answers a query is
    // told by its kind.
    const bool asked = !pattern.empty() && pattern.back() == '?';
    if (asked != query) {
        m_in.fail(place, query ? "a query's header ends with '?'" : "a header without '?': its query is implied");
        return false;
    }
    if (asked)
        pattern.pop_back();
    std::string reason;
    if (!sim_scpiHeader::parse(pattern, &out->header, &reason)) {
        m_in.fail(place, reason);
        return false;
    }
    return true;
}

bool sim_scpiReader::readChannels(const QJsonObject &object, const std::string &path, sim_scpiEntry *out)
{
    if (!object.contains(QLatin1String("channels")))
        return true;
    // A channel count without a '#' node would have no suffix to select a channel with. When the
    // key is absent, the entry keeps its preset count.
    if (!out->header.hasChannel()) {
        m_in.fail(path + ".channels", "the header has no node with a numeric suffix '#'");
        return false;
    }
    return m_in.integer(object.value(QLatin1String("channels")), path + ".channels", 1, maxChannels, &out->channels);
}

bool sim_scpiReader::readName(const QJsonObject &object, const std::string &path)
{
    // Cleared first, so that a property without a name does not inherit one left by an earlier
    // read. Until add takes it over, the name lives in m_pendingName and not in the entry.
    m_pendingName.clear();
    if (!object.contains(QLatin1String("name")))
        return true;
    const std::string place = path + ".name";
    if (!m_in.text(object.value(QLatin1String("name")), place, &m_pendingName))
        return false;
    if (!isIdentifier(m_pendingName)) {
        m_in.fail(place, "a name is a letter or '_' followed by letters, digits or '_', and not a function's");
        return false;
    }
    if (m_names.count(m_pendingName)) {
        m_in.fail(place, "\"" + m_pendingName + "\" names an earlier entry already");
        return false;
    }
    return true;
}

bool sim_scpiReader::readType(const QJsonObject &object, const std::string &path, bool withDefault,
                              sim_scpiParameter *out)
{
    // Kind first, because the other two steps ask for it; the default last, because it is checked
    // against the limits and mnemonics read here.
    if (!readKind(object, path, out) || !readNumberKeys(object, path, out) || !readMnemonics(object, path, out))
        return false;
    const QJsonValue value = object.value(QLatin1String("default"));
    if (value.isUndefined()) {
        // Settings have to give a default. For parameters and measured values withDefault is
        // false, and a missing default is no error.
        if (withDefault) {
            m_in.fail(path + ".default", "missing");
            return false;
        }
        return true;
    }
    return readDefault(value, path + ".default", out);
}

bool sim_scpiReader::readKind(const QJsonObject &object, const std::string &path, sim_scpiParameter *out)
{
    // An entry without "type" is a real number.
    std::string kind = "real";
    if (object.contains(QLatin1String("type")) &&
        !m_in.text(object.value(QLatin1String("type")), path + ".type", &kind))
        return false;
    if (!sim_scpiParameter::kindOf(kind, &out->kind)) {
        m_in.fail(path + ".type", "unknown type \"" + kind + "\" (real, integer, boolean, character, string or block)");
        return false;
    }
    // This is the format for when no "format" key follows: NR1 for integers, NR3 for the other
    // kinds. readNumberKeys may replace it, so it must run after this.
    out->format = out->kind == sim_scpiParameter::integerKind ? sim_scpiParameter::nr1 : sim_scpiParameter::nr3;
    return true;
}

bool sim_scpiReader::readNumberKeys(const QJsonObject &object, const std::string &path, sim_scpiParameter *out)
{
    // Refuses the numeric keys on other kinds before any of them is read, so a "minimum" on a
    // string is reported instead of ignored.
    for (const char *key : {"unit", "minimum", "maximum", "format"}) {
        if (object.contains(QLatin1String(key)) && !out->isNumeric()) {
            m_in.fail(path + "." + key, "only a real or an integer has a " + std::string(key));
            return false;
        }
    }
    if (object.contains(QLatin1String("unit"))) {
        if (!m_in.text(object.value(QLatin1String("unit")), path + ".unit", &out->unit))
            return false;
        // Folded to upper case before the check, so "hz" and "HZ" describe the same unit.
        out->unit = sim_programMessage::upperCase(out->unit);
        if (!isMnemonic(out->unit)) {
            m_in.fail(path + ".unit", "a unit is a suffix of letters, as \"HZ\" or \"V\"");
            return false;
        }
    }
    for (const char *key : {"minimum", "maximum"}) {
        if (!object.contains(QLatin1String(key)))
            continue;
        double bound = 0;
        if (!m_in.real(object.value(QLatin1String(key)), path + "." + key, &bound))
            return false;
        (std::string(key) == "minimum" ? out->minimum : out->maximum) = bound;
    }
    // Compared only when both limits are given. Equal limits pass and leave a single value; a
    // minimum of 5 with a maximum of 3 is refused.
    if (out->minimum && out->maximum && *out->minimum > *out->maximum) {
        m_in.fail(path + ".maximum", "is below the minimum");
        return false;
    }
    if (object.contains(QLatin1String("format"))) {
        std::string format;
        if (!m_in.text(object.value(QLatin1String("format")), path + ".format", &format))
            return false;
        if (format != "NR1" && format != "NR2" && format != "NR3") {
            m_in.fail(path + ".format", "unknown format \"" + format + "\" (NR1, NR2 or NR3)");
            return false;
        }
        out->format = format == "NR1"   ? sim_scpiParameter::nr1
                      : format == "NR2" ? sim_scpiParameter::nr2
                                        : sim_scpiParameter::nr3;
    }
    return true;
}

bool sim_scpiReader::readMnemonics(const QJsonObject &object, const std::string &path, sim_scpiParameter *out)
{
    const bool character = out->kind == sim_scpiParameter::characterKind;
    // The list must be there exactly when the type is character data: both a missing list and a
    // superfluous one end here, with different messages.
    if (object.contains(QLatin1String("values")) != character) {
        m_in.fail(path + ".values", character ? "missing: character data lists its mnemonics"
                                              : "only character data has a list of mnemonics");
        return false;
    }
    if (!character)
        return true;
    QJsonArray values;
    if (!m_in.list(object.value(QLatin1String("values")), path + ".values", maxMnemonics, "values", &values))
        return false;
    for (int i = 0; i < values.size(); ++i) {
        const std::string place = path + ".values[" + std::to_string(i) + "]";
        std::string mnemonic;
        if (!m_in.text(values[i], place, &mnemonic))
            return false;
        // An empty short form means that the spelling marks none in upper case, as in "volt";
        // "VOLTage" has the short form "VOLT".
        if (!isMnemonic(mnemonic) || sim_scpiParameter::shortForm(mnemonic).empty()) {
            m_in.fail(place, "a mnemonic of at most 12 letters, digits or '_', its short form in upper case");
            return false;
        }
        sim_scpiValue taken;
        // The mnemonics gathered so far act as the test for duplicates: if the type already
        // accepts the short or the long form, a received word could mean either of two values.
        // After "VOLTage", a plain "VOLT" is refused. The new mnemonic is appended after the test,
        // or it would clash with itself.
        if (out->accept(sim_scpiParameter::shortForm(mnemonic), &taken) == sim_errorQueue::noError ||
            out->accept(mnemonic, &taken) == sim_errorQueue::noError) {
            m_in.fail(place, "\"" + mnemonic + "\" is taken already by an earlier mnemonic");
            return false;
        }
        out->mnemonics.push_back(mnemonic);
    }
    // With no mnemonic there would be no value that the type could take.
    if (out->mnemonics.empty()) {
        m_in.fail(path + ".values", "lists no mnemonic");
        return false;
    }
    return true;
}

// Turns a JSON value into the type's defaultValue by way of the text a controller would send, so
// accept applies the same rules to both. bindSetting uses it too, for the values a command sets.
bool sim_scpiReader::readDefault(const QJsonValue &value, const std::string &path, sim_scpiParameter *out)
{
    // Strings and blocks are taken as they are and skip accept.
    if (out->kind == sim_scpiParameter::stringKind || out->kind == sim_scpiParameter::blockKind)
        return m_in.text(value, path, &out->defaultValue.text);
    std::string text;
    if (value.isBool() && out->kind == sim_scpiParameter::booleanKind)
        text = value.toBool() ? "1" : "0";
    else if (value.isDouble() && out->kind != sim_scpiParameter::characterKind)
        text = QString::number(value.toDouble(), 'g', 17).toStdString();
    else if (!m_in.text(value, path, &text))
        return false;
    // accept is given the type whose default is being set, so DEFault would be defined by itself.
    // The text is folded to upper case first, which catches "def" as well.
    if (out->isNumeric() && sim_scpiParameter::mnemonicMatches("DEFault", sim_programMessage::upperCase(text))) {
        m_in.fail(path, "a default cannot be DEFault itself");
        return false;
    }
    const sim_errorQueue::code_t refusal = out->accept(text, &out->defaultValue);
    if (refusal != sim_errorQueue::noError) {
        m_in.fail(path, sim_jsonReader::quotedText(QString::fromStdString(text)) +
                            " is refused by its type: " + sim_errorQueue::textOf(refusal));
        return false;
    }
    return true;
}

bool sim_scpiReader::readParameters(const QJsonObject &object, const std::string &path, sim_scpiEntry *out)
{
    QJsonArray parameters;
    if (!m_in.list(object.value(QLatin1String("parameters")), path + ".parameters", maxParameters, "parameters",
                   &parameters))
        return false;
    for (int i = 0; i < parameters.size(); ++i) {
        const std::string place = path + ".parameters[" + std::to_string(i) + "]";
        if (!parameters[i].isObject()) {
            m_in.fail(place, "expected an object");
            return false;
        }
        const QJsonObject parameter = parameters[i].toObject();
        // A fresh type for each parameter, so that limits or mnemonics of one do not leak into the
        // next.
        sim_scpiParameter type;
        if (!m_in.onlyKnownKeys(parameter, place, {"type", "unit", "minimum", "maximum", "values", "default"}) ||
            !readType(parameter, place, false, &type))
            return false;
        out->parameters.push_back(type);
    }
    return true;
}

bool sim_scpiReader::readMeasurement(const QJsonObject &object, const std::string &path, sim_scpiEntry *out)
{
    const bool fixed = object.contains(QLatin1String("answer"));
    // True when both keys are present and also when both are missing, so this one test enforces
    // exactly one of them.
    if (fixed == object.contains(QLatin1String("value"))) {
        m_in.fail(path, "a query has either an \"answer\" or a \"value\"");
        return false;
    }
    if (fixed) {
        // These keys shape a computed value; beside a fixed text they would have no effect, so
        // they are refused.
        for (const char *key : {"type", "format", "unit", "noise", "seed"}) {
            if (object.contains(QLatin1String(key))) {
                m_in.fail(path + "." + key, "belongs to a query's \"value\", not to a fixed answer");
                return false;
            }
        }
        if (!m_in.text(object.value(QLatin1String("answer")), path + ".answer", &out->answer))
            return false;
        if (out->answer.find('\n') != std::string::npos) {
            m_in.fail(path + ".answer", "holds a newline, which would end the answer early");
            return false;
        }
        return true;
    }
    if (!readType(object, path, false, &out->type))
        return false;
    if (!out->type.isNumber()) {
        m_in.fail(path + ".type", "a measured value is a number, a boolean or character data");
        return false;
    }
    if (object.contains(QLatin1String("noise"))) {
        if (!m_in.real(object.value(QLatin1String("noise")), path + ".noise", &out->noise))
            return false;
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // refused too. The upper bound also keeps out infinity.
        if (!(out->noise >= 0 && out->noise < 1e30)) {
            m_in.fail(path + ".noise", "a standard deviation is zero or more");
            return false;
        }
    }
    // Without a "seed" the query gets 1, so the same description yields the same seed on each run.
    // The range starts at 0, so the cast to unsigned keeps the value.
    long long seed = 1;
    if (object.contains(QLatin1String("seed")) &&
        !m_in.integer(object.value(QLatin1String("seed")), path + ".seed", 0, 0x7FFFFFFFFFFFFFFFll, &seed))
        return false;
    out->seed = static_cast<std::uint64_t>(seed);
    std::string text;
    if (!m_in.text(object.value(QLatin1String("value")), path + ".value", &text))
        return false;
    // As in readProperty, the index is that of the entry add is about to append; readQuery calls
    // add directly after this.
    m_expressions.push_back({m_tree->entries.size(), text, path + ".value"});
    return true;
}

// An entry whose shortest form an earlier entry answers in the same way would never be reached.
bool sim_scpiReader::add(sim_scpiEntry entry, const std::string &path)
{
    const std::string shortest = entry.header.shortestForm();
    // The command and the query form are tested apart, so a command "VOLT" and a query "VOLT?" can
    // stand side by side. An entry that serves both forms has to be free of clashes in both.
    for (bool query : {false, true}) {
        if (query ? !entry.answersQuery() : !entry.takesCommand())
            continue;
        if (m_tree->find(shortest, query) >= 0) {
            m_in.fail(path + ".scpi",
                      "\"" + shortest + (query ? "?" : "") + "\" is answered already by an earlier entry");
            return false;
        }
    }
    // The name is mapped to the size before the append, which is this entry's index. m_places
    // grows in step with the entries, so that refuseCycle can find an entry's JSON place by the
    // same index.
    if (!m_pendingName.empty())
        m_names[m_pendingName] = m_tree->entries.size();
    entry.name = m_pendingName;
    m_pendingName.clear();
    m_places.push_back(path);
    m_tree->entries.push_back(std::move(entry));
    return true;
}

// Supplies the standard error query where the description has none of its own; an empty tree stays
// empty. The entry bypasses add and gets no place in m_places, so entries read after this call
// would be out of step with their places.
void sim_scpiReader::addErrorQuery()
{
    if (m_tree->empty() || m_tree->find("SYST:ERR", true) >= 0)
        return;
    sim_scpiEntry entry;
    entry.kind = sim_scpiEntry::errorKind;
    std::string reason;
    sim_scpiHeader::parse("SYSTem:ERRor[:NEXT]", &entry.header, &reason);
    m_tree->entries.push_back(std::move(entry));
}

bool sim_scpiReader::finish()
{
    // Expressions are bound first because refuseCycle walks the references that compiling them
    // produces.
    for (const expression_t &expression : m_expressions)
        if (!bind(expression))
            return false;
    for (const setting_t &setting : m_settings)
        if (!bindSetting(setting))
            return false;
    // State and trail are shared by all the starting points, so an entry checked from one of them
    // is not walked again from another.
    std::vector<int> state(m_tree->entries.size(), 0);
    std::vector<size_t> trail;
    for (size_t i = 0; i < m_tree->entries.size(); ++i)
        if (!refuseCycle(i, &state, &trail))
            return false;
    return true;
}

bool sim_scpiReader::bind(const expression_t &expression)
{
    sim_scpiEntry &entry = m_tree->entries[expression.entry];
    // Gives the compiler the index of a name, or -1 for an unknown one. All names are registered
    // by now, so an expression may refer to an entry further down.
    const auto indexOfName = [this](const std::string &name) {
        const auto found = m_names.find(name);
        return found == m_names.end() ? -1 : static_cast<int>(found->second);
    };
    std::string reason;
    if (!sim_linkedExpression::compile(expression.text, indexOfName, &entry.value, &reason)) {
        m_in.fail(expression.path, reason);
        return false;
    }
    for (int name : entry.value.references()) {
        const sim_scpiEntry &named = m_tree->entries[static_cast<size_t>(name)];
        if (!named.type.isNumber()) {
            m_in.fail(expression.path, "refers to \"" + named.name + "\", a string or block, which has no number");
            return false;
        }
        // A value with one channel serves all channels of the entry; otherwise it needs at least
        // as many. An entry with 4 channels may refer to one with 1, 4 or 8, but not to one with
        // 2, where channel 3 would find nothing.
        if (named.channels != 1 && named.channels < entry.channels) {
            m_in.fail(expression.path, "has " + std::to_string(entry.channels) +
                                           " channels but refers to a value with " + std::to_string(named.channels));
            return false;
        }
    }
    return true;
}

bool sim_scpiReader::bindSetting(const setting_t &setting)
{
    const auto found = m_names.find(setting.name);
    // Being a known name is not enough: the entry must also hold a value that a command can
    // change.
    if (found == m_names.end() || !m_tree->entries[found->second].holdsValue()) {
        m_in.fail(setting.path, "\"" + setting.name + "\" names no setting of this instrument");
        return false;
    }
    sim_scpiEntry &command = m_tree->entries[setting.entry];
    const sim_scpiEntry &target = m_tree->entries[found->second];
    // The same rule as for references in bind: one shared channel, or at least as many as the
    // command has.
    if (target.channels != 1 && target.channels < command.channels) {
        m_in.fail(setting.path, "the command has " + std::to_string(command.channels) + " channels but the setting " +
                                    std::to_string(target.channels));
        return false;
    }
    // Works on a copy, because readDefault writes its result into defaultValue; on the target
    // itself it would replace the setting's own default. The copy brings the target's limits and
    // mnemonics, which the value has to meet.
    sim_scpiParameter type = target.type;
    if (!readDefault(setting.value, setting.path, &type))
        return false;
    // Stores the index of the setting with the converted value, so no name or JSON is needed
    // afterwards.
    command.sets.emplace_back(found->second, type.defaultValue);
    return true;
}

// Depth-first over the references: state 1 is on the trail, 2 is done.
bool sim_scpiReader::refuseCycle(size_t entry, std::vector<int> *state, std::vector<size_t> *trail)
{
    // Reaching a finished entry again is no cycle: two values may both refer to a third.
    if ((*state)[entry] == 2)
        return true;
    if ((*state)[entry] == 1) {
        std::string cycle;
        // State 1 means that the entry is on the trail, so the search finds it. The report starts
        // there and leaves out what merely led to the cycle: the trail A, B, C with a reference
        // back to B gives "B -> C -> B". An entry that refers to itself gives "A -> A".
        for (auto at = std::find(trail->begin(), trail->end(), entry); at != trail->end(); ++at)
            cycle += m_tree->entries[*at].header.shortestForm() + " -> ";
        m_in.fail(m_places[entry] + ".value", "forms a cycle: " + cycle + m_tree->entries[entry].header.shortestForm());
        return false;
    }
    (*state)[entry] = 1;
    trail->push_back(entry);
    for (int name : m_tree->entries[entry].value.references())
        if (!refuseCycle(static_cast<size_t>(name), state, trail))
            return false;
    // Taken off once all its references are done, so the trail holds just the path from the
    // starting entry to the current one.
    trail->pop_back();
    (*state)[entry] = 2;
    return true;
}
