/*
 * Turns a JSON description into a checked list of resources and answers lookups on that list. A
 * parser local to this source walks the document from the top down, and the first step that fails
 * ends the walk with a message naming the place. Aliases and shared modules are settled only after
 * the last resource is read, because both need the complete list. The caller's object is replaced
 * only when everything succeeded. Lookups then work with positions in the list, and moduleOwner
 * holds such a position too, so reordering or removing resources after parsing would break them.
 */
#include "description/sim_description.h"

#include "description/sim_instrumentReader.h"
#include "description/sim_jsonReader.h"
#include "description/sim_resourceName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <unordered_set>

namespace {

// Upper bounds handed to the reader together with each value or list. The opening delay is in
// milliseconds, so 60000 allows one minute.
const int maxVrefValues = 64;
const int maxLineCount = 32;
const int maxRegisterValues = 4096;
const int maxOpenDelayMs = 60000;

// Goes through QString so that letters outside ASCII are folded as well. The result is meant for
// comparing; stored descriptors and aliases keep their own case.
std::string lowerCase(const std::string &text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

// "TCPIP0::host::device::INSTR": the parts between the separators.
std::vector<std::string> descriptorParts(const std::string &descriptor)
{
    std::vector<std::string> parts;
    for (const QString &part : QString::fromStdString(descriptor).split(QStringLiteral("::")))
        parts.push_back(part.toStdString());
    return parts;
}

// Network resources that do not name their address or device use what their descriptor says.
void fillNetworkDefaults(sim_resourceDesc *resource)
{
    const std::vector<std::string> parts = descriptorParts(resource->descriptor);
    if (resource->address.empty() && parts.size() >= 2)
        resource->address = parts[1];
    // Comes after the address is settled, so a resource that names neither gets the host part of
    // its descriptor for both.
    if (resource->hostName.empty())
        resource->hostName = resource->address;
    // With only three parts, as in "TCPIP0::host::INSTR", position 2 holds the resource class and
    // not a device, hence the fixed name.
    if (resource->deviceName.empty())
        resource->deviceName = parts.size() >= 4 ? parts[2] : std::string("inst0");
}

// Fills the description it is given step by step. A method that returns false has ended the parse:
// callers pass the false straight up, and error() gives the reason held by m_in. What was filled
// in until then stays behind, so the target has to be thrown away after a failure.
class descriptionParser
{
public:
    descriptionParser(const std::string &sourceName, sim_description *out) : m_in(sourceName), m_out(out) {}

    // Appends to the target's resource list, so it is meant to run once, on an empty description.
    bool parse(const std::string &text);
    std::string error() const { return m_in.error(); }

private:
    bool parseResource(const QJsonObject &object, const std::string &path, sim_resourceDesc *resource);
    bool parseInterface(const QJsonObject &object, const std::string &path, sim_resourceDesc *resource);
    bool parseModule(const QJsonObject &object, const std::string &path, sim_moduleDesc *module);
    bool parseCardIds(const QJsonValue &value, const std::string &path, sim_moduleDesc *module);
    bool parseVref(const QJsonValue &value, const std::string &path, sim_moduleDesc *module);
    bool parseTriggerGroups(const QJsonValue &value, const std::string &path, sim_moduleDesc *module);
    bool parseTriggerGroup(const QJsonObject &group, const std::string &path, sim_moduleDesc *module);
    bool parseFaults(const QJsonValue &value, const std::string &path, sim_moduleDesc *module);
    bool parseRegisters(const QJsonValue &value, const std::string &path, sim_moduleDesc *module);
    bool parseRegister(const QJsonObject &entry, const std::string &path, sim_moduleDesc *module);
    bool parseDevice(const QJsonValue &value, const std::string &path, sim_deviceDesc *device);
    bool parseMemory(const QJsonValue &value, const std::string &path, sim_deviceDesc *device);
    bool checkAliases();
    bool resolveSharedModules();
    bool syntaxError(const std::string &text, const QJsonParseError &error);

    // An absent key counts as success and leaves *out alone. The caller must therefore set *out to
    // the default beforehand, and must test for the key itself where it is required.
    bool number(const QJsonObject &object, const char *key, const std::string &path, long long min, long long max,
                long long *out)
    {
        return !object.contains(QLatin1String(key)) ||
               m_in.integer(object.value(QLatin1String(key)), path + "." + key, min, max, out);
    }
    bool flag(const QJsonObject &object, const char *key, const std::string &path, bool *out)
    {
        return !object.contains(QLatin1String(key)) ||
               m_in.boolean(object.value(QLatin1String(key)), path + "." + key, out);
    }
    // Afterwards an absent key and an empty string look the same if *out started empty; code that
    // must tell them apart, as for "alias", asks the object as well.
    bool text(const QJsonObject &object, const char *key, const std::string &path, std::string *out)
    {
        return !object.contains(QLatin1String(key)) ||
               m_in.text(object.value(QLatin1String(key)), path + "." + key, out);
    }

    sim_jsonReader m_in;
    // Not owned; it has to outlive the parser.
    sim_description *m_out;
};

// Turns the byte offset of a JSON error into "line:column", both counted from 1. For an object
// brace, a line break, two spaces and an error at offset 4, the loop passes the break once and
// then two spaces, giving "2:3". Columns count bytes, so a character of several UTF-8 bytes moves
// the column by more than one. Returns false so that parse can hand the result on directly.
bool descriptionParser::syntaxError(const std::string &text, const QJsonParseError &error)
{
    int line = 1;
    int column = 1;
    // Clamped so that an offset beyond the text cannot make the loop read past its end.
    const int end = std::min<int>(error.offset, static_cast<int>(text.size()));
    for (int i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    m_in.fail(std::to_string(line) + ":" + std::to_string(column), error.errorString().toStdString());
    return false;
}

bool descriptionParser::parse(const std::string &text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return syntaxError(text, parseError);
    if (!document.isObject()) {
        m_in.fail("(top level)", "expected an object with a \"resources\" list");
        return false;
    }
    const QJsonObject top = document.object();
    if (!m_in.onlyKnownKeys(top, "", {"resources"}))
        return false;
    // A missing key yields an undefined value, which is no array either, so both mistakes arrive
    // at the same test and only the message differs.
    const QJsonValue list = top.value(QLatin1String("resources"));
    if (!list.isArray()) {
        m_in.fail("resources", list.isUndefined() ? "missing" : "expected a list of resources");
        return false;
    }
    const QJsonArray resources = list.toArray();
    // The descriptors so far, as indexOf compares them: a large description loads in linear time.
    std::unordered_set<std::string> descriptors;
    for (int i = 0; i < resources.size(); ++i) {
        // The path grows on the way down, so an error deep inside reads like
        // "resources[2].module.cardIds[1]".
        const std::string path = "resources[" + std::to_string(i) + "]";
        if (!resources[i].isObject()) {
            m_in.fail(path, "expected an object");
            return false;
        }
        sim_resourceDesc resource;
        if (!parseResource(resources[i].toObject(), path, &resource))
            return false;
        // parseResource has already stored the expanded form, so "VXI::1" and "vxi0::1::instr"
        // meet here as the same key and the second is refused.
        if (descriptors.count(sim_description::descriptorKey(resource.descriptor))) {
            m_in.fail(path + ".descriptor", "duplicate descriptor \"" + resource.descriptor + "\"");
            return false;
        }
        // Lower case alone is enough here, because the descriptor is expanded by now; indexOf
        // compares stored descriptors the same way.
        descriptors.insert(lowerCase(resource.descriptor));
        m_out->resources.push_back(std::move(resource));
    }
    // Both passes search the whole list, which lets an alias clash be found, and a shared module
    // be named, whichever of the two resources comes first in the text.
    return checkAliases() && resolveSharedModules();
}

// The order matters: the descriptor is settled first, then the interface type, then the values
// whose defaults or checks depend on those two.
bool descriptionParser::parseResource(const QJsonObject &object, const std::string &path, sim_resourceDesc *resource)
{
    // Unknown keys are refused, so a misspelt optional key is reported and does not quietly leave
    // its default in place.
    if (!m_in.onlyKnownKeys(object, path,
                            {"descriptor", "interface", "slot", "logicalAddress", "address", "hostName", "deviceName",
                             "openDelayMs", "busy", "attachBusy", "intfTypeReadable", "sameModuleAs", "module",
                             "device", "instrument", "alias"}))
        return false;
    // Needs its own test because text() accepts an absent key.
    if (!object.contains(QLatin1String("descriptor"))) {
        m_in.fail(path + ".descriptor", "missing");
        return false;
    }
    if (!text(object, "descriptor", path, &resource->descriptor))
        return false;
    // VI_FIND_BUFLEN is 256 and counts the closing zero of a C string, which leaves 255 characters
    // for the name.
    if (resource->descriptor.empty() || resource->descriptor.size() >= VI_FIND_BUFLEN) {
        m_in.fail(path + ".descriptor", "must hold 1 to 255 characters");
        return false;
    }
    // A descriptor that names a VISA interface must be a VISA resource name; one of another
    // kind (its interface given by the "interface" key) is a name of its own, found as written.
    ViUInt16 namedInterface = 0;
    // Two separate questions: whether the beginning names an interface, and whether the whole text
    // is a resource name. A yes followed by a no is an error; two noes leave a free name that is
    // kept as written.
    const bool visaName = sim_resourceName::interfaceOfPrefix(resource->descriptor, &namedInterface);
    const sim_resourceName name = sim_resourceName::parse(resource->descriptor);
    if (visaName && !name.isValid()) {
        m_in.fail(path + ".descriptor", "\"" + resource->descriptor + "\" is not a VISA resource name");
        return false;
    }
    // The installation names a resource as VISA expands it: "VXI::1" is listed as "VXI0::1::INSTR".
    if (name.isValid() && name.canonical().size() >= VI_FIND_BUFLEN) {
        // Checked again after expansion because filling in the board number and class can lengthen
        // a name that fitted before.
        m_in.fail(path + ".descriptor", "\"" + resource->descriptor + "\" expands to " +
                                            std::to_string(name.canonical().size()) + " characters, more than 255");
        return false;
    }
    // From here on the expanded form is what the network defaults split, what duplicates are
    // compared by and what lookups match.
    if (name.isValid())
        resource->descriptor = name.canonical();
    resource->socket = name.isValid() && name.interfaceType() == VI_INTF_TCPIP && name.resourceClass() == "SOCKET";
    if (!text(object, "alias", path, &resource->alias))
        return false;
    // An empty alias means "none" everywhere else, so one that is written out but empty is
    // refused, not ignored.
    if (object.contains(QLatin1String("alias")) && resource->alias.empty()) {
        m_in.fail(path + ".alias", "must hold 1 to 255 characters");
        return false;
    }
    // Has to come before the network defaults, which are filled in only for the TCPIP type.
    if (!parseInterface(object, path, resource))
        return false;
    long long slot = 0, logicalAddress = 0, delay = 0;
    // The local zero is not the default: without the test for the key it would overwrite the value
    // the resource starts with. The logical address is treated the same way.
    if (object.contains(QLatin1String("slot"))) {
        if (!number(object, "slot", path, INT16_MIN, INT16_MAX, &slot))
            return false;
        resource->slot = static_cast<ViInt16>(slot);
    }
    if (object.contains(QLatin1String("logicalAddress"))) {
        if (!number(object, "logicalAddress", path, INT16_MIN, INT16_MAX, &logicalAddress))
            return false;
        resource->logicalAddress = static_cast<ViInt16>(logicalAddress);
    }
    // Here an absent key does mean the local value, so the delay becomes 0.
    if (!number(object, "openDelayMs", path, 0, maxOpenDelayMs, &delay))
        return false;
    resource->openDelayMs = static_cast<int>(delay);
    // Evaluation stops at the first failure, so the error reported belongs to the first bad value
    // in this order, not in the order of the text.
    if (!text(object, "address", path, &resource->address) || !text(object, "hostName", path, &resource->hostName) ||
        !text(object, "deviceName", path, &resource->deviceName) ||
        !text(object, "sameModuleAs", path, &resource->sameModuleAs) || !flag(object, "busy", path, &resource->busy) ||
        !flag(object, "attachBusy", path, &resource->attachBusy) ||
        !flag(object, "intfTypeReadable", path, &resource->intfTypeReadable))
        return false;
    // Runs after the explicit texts are read, so that only what is still empty is derived from the
    // descriptor.
    if (resource->interfaceType == VI_INTF_TCPIP)
        fillNetworkDefaults(resource);
    if (!parseDevice(object.value(QLatin1String("device")), path + ".device", &resource->device) ||
        !sim_instrumentReader::read(m_in, object, path, resource))
        return false;
    // Can be tested only now, since it needs both the device's memory and the settled kind of
    // resource.
    if (resource->device.memorySpace && !resource->isVxiDevice()) {
        m_in.fail(path + ".device.memory", "only VXI devices have VXI memory");
        return false;
    }
    if (object.contains(QLatin1String("module"))) {
        const QJsonValue module = object.value(QLatin1String("module"));
        if (!module.isObject()) {
            m_in.fail(path + ".module", "expected an object");
            return false;
        }
        // Creates the module with its defaults before parsing, because parseModule reads them as
        // starting values. An empty "module" object thus gives a module made of defaults, while an
        // absent key gives no module.
        resource->module.emplace();
        if (!parseModule(module.toObject(), path + ".module", &*resource->module))
            return false;
    }
    return true;
}

// The "interface" key decides when it is present; the descriptor's prefix is only the fallback. A
// free name that matches no prefix therefore has to bring the key.
bool descriptionParser::parseInterface(const QJsonObject &object, const std::string &path, sim_resourceDesc *resource)
{
    if (object.contains(QLatin1String("interface"))) {
        std::string name;
        if (!text(object, "interface", path, &name))
            return false;
        if (!sim_resourceName::interfaceNamed(name, &resource->interfaceType)) {
            m_in.fail(path + ".interface",
                      "unknown interface \"" + name + "\" (VXI, GPIB, GPIB-VXI, ASRL, PXI, TCPIP or USB)");
            return false;
        }
        return true;
    }
    if (!sim_resourceName::interfaceOfPrefix(resource->descriptor, &resource->interfaceType)) {
        m_in.fail(path + ".interface", "missing, and the descriptor does not name a known interface");
        return false;
    }
    return true;
}

bool descriptionParser::parseModule(const QJsonObject &object, const std::string &path, sim_moduleDesc *module)
{
    if (!m_in.onlyKnownKeys(object, path,
                            {"modelCode", "slotCount", "cardIds", "sysCapabilities", "fcCapabilities", "vref",
                             "irqFlags", "irqLine", "triggerGroups", "broadcastMask", "publishHandle", "pulseMs",
                             "instrumentRevision", "faults", "registers"}))
        return false;
    // Each local starts from the module's default, so the assignments further down write the same
    // value back for a key that was left out.
    long long modelCode = module->modelCode, slotCount = module->slotCount, sysCaps = module->sysCapabilities,
              fcCaps = module->fcCapabilities, irqFlags = module->irqFlags, irqLine = module->irqLine,
              broadcastMask = module->broadcastMask, pulseMs = module->pulseMs;
    // The 32-bit masks accept the span from INT32_MIN to UINT32_MAX, so that a pattern with its
    // top bit set may be written either as a negative number or as an unsigned one.
    if (!number(object, "modelCode", path, 0, UINT16_MAX, &modelCode) ||
        !number(object, "slotCount", path, 0, KX4700_MAX_SLOTS, &slotCount) ||
        !number(object, "sysCapabilities", path, INT32_MIN, UINT32_MAX, &sysCaps) ||
        !number(object, "fcCapabilities", path, INT32_MIN, UINT32_MAX, &fcCaps) ||
        !number(object, "irqFlags", path, INT32_MIN, UINT32_MAX, &irqFlags) ||
        !number(object, "irqLine", path, 0, 7, &irqLine) ||
        !number(object, "broadcastMask", path, 0, UINT16_MAX, &broadcastMask) ||
        !number(object, "pulseMs", path, 1, 60000, &pulseMs) ||
        !flag(object, "publishHandle", path, &module->publishHandle) ||
        !text(object, "instrumentRevision", path, &module->instrumentRevision))
        return false;
    module->modelCode = static_cast<ViUInt16>(modelCode);
    module->slotCount = static_cast<int>(slotCount);
    // The step through uint32_t brings both spellings to the same bits: 4294967295 and -1 each
    // become 0xFFFFFFFF and are stored as -1.
    module->sysCapabilities = static_cast<ViInt32>(static_cast<uint32_t>(sysCaps));
    module->fcCapabilities = static_cast<ViInt32>(static_cast<uint32_t>(fcCaps));
    module->irqFlags = static_cast<ViInt32>(static_cast<uint32_t>(irqFlags));
    module->irqLine = static_cast<ViUInt16>(irqLine);
    module->broadcastMask = static_cast<ViUInt16>(broadcastMask);
    module->pulseMs = static_cast<int>(pulseMs);
    // Absent keys are passed on as undefined values, and the first part that fails keeps the
    // following ones from running.
    return parseCardIds(object.value(QLatin1String("cardIds")), path + ".cardIds", module) &&
           parseVref(object.value(QLatin1String("vref")), path + ".vref", module) &&
           parseTriggerGroups(object.value(QLatin1String("triggerGroups")), path + ".triggerGroups", module) &&
           parseFaults(object.value(QLatin1String("faults")), path + ".faults", module) &&
           parseRegisters(object.value(QLatin1String("registers")), path + ".registers", module);
}

bool descriptionParser::parseRegisters(const QJsonValue &value, const std::string &path, sim_moduleDesc *module)
{
    QJsonArray entries;
    if (!m_in.list(value, path, maxRegisterValues, "registers", &entries))
        return false;
    for (int i = 0; i < entries.size(); ++i) {
        const std::string item = path + "[" + std::to_string(i) + "]";
        if (!entries[i].isObject()) {
            m_in.fail(item, "expected an object");
            return false;
        }
        if (!parseRegister(entries[i].toObject(), item, module))
            return false;
    }
    return true;
}

// {"slot": 1, "width": 16, "variant": 0, "address": "0x10", "value": "0x1234"}; width 16 and variant 0 when left out.
bool descriptionParser::parseRegister(const QJsonObject &entry, const std::string &path, sim_moduleDesc *module)
{
    if (!m_in.onlyKnownKeys(entry, path, {"slot", "width", "variant", "address", "value"}))
        return false;
    // number() would let these pass when absent and leave a zero that looks like real input.
    for (const char *required : {"slot", "address", "value"}) {
        if (!entry.contains(QLatin1String(required))) {
            m_in.fail(path + "." + required, "missing");
            return false;
        }
    }
    // These starting values are the defaults for "width" and "variant"; the three zeros are always
    // replaced, as their keys were just found present.
    long long slot = 0, width = 16, variant = 0, address = 0, value = 0;
    if (!number(entry, "slot", path, 1, KX4700_MAX_SLOTS, &slot) || !number(entry, "width", path, 16, 64, &width) ||
        !number(entry, "variant", path, 0, 1, &variant) || !number(entry, "address", path, 0, UINT32_MAX, &address) ||
        !number(entry, "value", path, INT64_MIN, INT64_MAX, &value))
        return false;
    // The range check before this also admits widths in between, such as 24.
    if (width != 16 && width != 32 && width != 64) {
        m_in.fail(path + ".width", "expected 16, 32 or 64");
        return false;
    }
    const int bits = static_cast<int>(width);
    // Slot, width, variant and address together form the key, so the same address can hold
    // separate values for different widths. For 16 bits the variant is forced to 0, so an entry
    // written with variant 1 lands on the same key as one with variant 0. A later entry with an
    // equal key replaces the earlier one. The value is masked to its width, so -1 at width 16 is
    // stored as 0xFFFF.
    module->registers[{static_cast<int>(slot), bits, bits == 16 ? 0 : static_cast<int>(variant),
                       static_cast<ViUInt32>(address)}] = static_cast<uint64_t>(value) & kx4700::widthMask(bits);
    return true;
}

bool descriptionParser::parseCardIds(const QJsonValue &value, const std::string &path, sim_moduleDesc *module)
{
    QJsonArray ids;
    // The limit on the list length also keeps the index used below within the slots.
    if (!m_in.list(value, path, KX4700_MAX_SLOTS, "card IDs", &ids))
        return false;
    for (int i = 0; i < ids.size(); ++i) {
        long long id = 0;
        if (!m_in.integer(ids[i], path + "[" + std::to_string(i) + "]", 0, UINT16_MAX, &id))
            return false;
        // Position in the list is the slot index from 0: [0, "0x5123"] puts 0x5123 at index 1.
        // Entries after the end of a shorter list keep their default.
        module->cardIds[static_cast<size_t>(i)] = static_cast<ViUInt16>(id);
    }
    return true;
}

bool descriptionParser::parseVref(const QJsonValue &value, const std::string &path, sim_moduleDesc *module)
{
    QJsonArray volts;
    if (!m_in.list(value, path, maxVrefValues, "values", &volts))
        return false;
    for (int i = 0; i < volts.size(); ++i) {
        double v = 0.0;
        if (!m_in.real(volts[i], path + "[" + std::to_string(i) + "]", &v))
            return false;
        // Appended in order, so a value's position in the text is its index in vref.
        module->vref.push_back(v);
    }
    return true;
}

bool descriptionParser::parseTriggerGroups(const QJsonValue &value, const std::string &path, sim_moduleDesc *module)
{
    QJsonArray groups;
    if (!m_in.list(value, path, KX4700_TRG_GROUP_COUNT, "trigger groups", &groups))
        return false;
    for (int i = 0; i < groups.size(); ++i) {
        const std::string item = path + "[" + std::to_string(i) + "]";
        if (!groups[i].isObject()) {
            m_in.fail(item, "expected an object");
            return false;
        }
        if (!parseTriggerGroup(groups[i].toObject(), item, module))
            return false;
    }
    return true;
}

bool descriptionParser::parseTriggerGroup(const QJsonObject &group, const std::string &path, sim_moduleDesc *module)
{
    if (!m_in.onlyKnownKeys(group, path, {"group", "flags", "lineCount", "mask"}))
        return false;
    if (!group.contains(QLatin1String("group"))) {
        m_in.fail(path + ".group", "missing");
        return false;
    }
    // Unlike the module's own numbers, these start from zero, so a field left out of a listed
    // group is stored as 0.
    long long groupNumber = 0, flags = 0, lineCount = 0, mask = 0;
    if (!number(group, "group", path, 0, KX4700_TRG_GROUP_COUNT - 1, &groupNumber) ||
        !number(group, "flags", path, INT32_MIN, UINT32_MAX, &flags) ||
        !number(group, "lineCount", path, 0, maxLineCount, &lineCount) ||
        !number(group, "mask", path, 0, UINT32_MAX, &mask))
        return false;
    // The record is chosen by the "group" number and not by the position in the list. If the
    // second entry says group 2, it fills triggerGroups[2] and leaves triggerGroups[1] as it was.
    // A group listed twice keeps the later entry.
    mbTrgGroupInfo_t &record = module->triggerGroups[static_cast<size_t>(groupNumber)];
    record.flags = static_cast<ViInt32>(static_cast<uint32_t>(flags));
    record.lineCount = static_cast<ViInt32>(lineCount);
    record.mask = static_cast<ViUInt32>(mask);
    return true;
}

bool descriptionParser::parseFaults(const QJsonValue &value, const std::string &path, sim_moduleDesc *module)
{
    // Without the key the module simply has no faults.
    if (value.isUndefined())
        return true;
    if (!value.isObject()) {
        m_in.fail(path, "expected an object of operation names and statuses");
        return false;
    }
    const QJsonObject faults = value.toObject();
    const std::vector<std::string> &names = sim_description::operationNames();
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        const std::string name = it.key().toStdString();
        // Only names from operationNames() are taken, so a misspelt operation fails the parse and
        // does not become a fault that no lookup by the right name would find.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            m_in.fail(sim_jsonReader::place(path, it.key()), "unknown operation name");
            return false;
        }
        int status = 0;
        if (!m_in.status(it.value(), path + "." + name, &status))
            return false;
        // The status is filed under the operation's name, one status for each name.
        module->faults[name] = status;
    }
    return true;
}

// An undefined value leaves the device as it is, which lets deviceOf fill the gaps later.
bool descriptionParser::parseDevice(const QJsonValue &value, const std::string &path, sim_deviceDesc *device)
{
    if (value.isUndefined())
        return true;
    if (!value.isObject()) {
        m_in.fail(path, "expected an object");
        return false;
    }
    const QJsonObject object = value.toObject();
    if (!m_in.onlyKnownKeys(object, path,
                            {"manufacturerId", "modelCode", "manufacturerName", "modelName", "idn", "memory"}))
        return false;
    if (object.contains(QLatin1String("memory")) &&
        !parseMemory(object.value(QLatin1String("memory")), path + ".memory", device))
        return false;
    // Both numbers are limited to 12 bits, the largest being 0xFFF, or 4095.
    long long manufacturerId = 0, modelCode = 0;
    if (!number(object, "manufacturerId", path, 0, 0xFFF, &manufacturerId) ||
        !number(object, "modelCode", path, 0, 0xFFF, &modelCode) ||
        !text(object, "manufacturerName", path, &device->manufacturerName) ||
        !text(object, "modelName", path, &device->modelName) || !text(object, "idn", path, &device->idn))
        return false;
    // Assigned only when given, so that deviceOf can still recognise an unset number and take it
    // from the owner or a default. The locals' zeros must not reach the device.
    if (object.contains(QLatin1String("manufacturerId")))
        device->manufacturerId = static_cast<ViUInt16>(manufacturerId);
    if (object.contains(QLatin1String("modelCode")))
        device->modelCode = static_cast<ViUInt16>(modelCode);
    return true;
}

// VXI memory: {"space": "A24" or "A32", "size": a power of two the space can require
// (A24 256 B to 8 MiB, A32 64 KiB to 16 MiB, the simulator's limit), "contents": bytes from
// offset 0}.
bool descriptionParser::parseMemory(const QJsonValue &value, const std::string &path, sim_deviceDesc *device)
{
    if (!value.isObject()) {
        m_in.fail(path, "expected an object");
        return false;
    }
    const QJsonObject object = value.toObject();
    if (!m_in.onlyKnownKeys(object, path, {"space", "size", "contents"}))
        return false;
    std::string space;
    if (!text(object, "space", path, &space))
        return false;
    // A missing "space" leaves the text empty and fails here too, so it needs no test of its own.
    if (space != "A24" && space != "A32") {
        m_in.fail(path + ".space", "must be \"A24\" or \"A32\"");
        return false;
    }
    device->memorySpace = space == "A24" ? VI_A24_SPACE : VI_A32_SPACE;
    // The bounds depend on the space, which is why the space is settled before the size is read.
    const long long smallest = space == "A24" ? 0x100 : 0x10000;
    const long long largest = space == "A24" ? 0x800000 : 0x1000000;
    long long size = 0;
    if (!object.contains(QLatin1String("size"))) {
        m_in.fail(path + ".size", "missing");
        return false;
    }
    if (!number(object, "size", path, smallest, largest, &size))
        return false;
    // A power of two has a single bit set, and subtracting one clears it: 0x1000 & 0x0FFF is 0,
    // while 0x1800 & 0x17FF leaves 0x1000 and is refused. Zero would pass this test, but the lower
    // bound has excluded it already.
    if (size & (size - 1)) {
        m_in.fail(path + ".size", std::to_string(size) + " is not a power of two");
        return false;
    }
    device->memorySize = static_cast<ViBusSize>(size);
    const QJsonValue contents = object.value(QLatin1String("contents"));
    if (contents.isUndefined())
        return true;
    // A shorter list is accepted and is not padded here, so memoryContents may hold fewer bytes
    // than memorySize says.
    if (!contents.isArray() || contents.toArray().size() > size) {
        m_in.fail(path + ".contents", "expected an array of at most " + std::to_string(size) + " bytes");
        return false;
    }
    const QJsonArray bytes = contents.toArray();
    for (int i = 0; i < bytes.size(); ++i) {
        long long byte = 0;
        if (!m_in.integer(bytes[i], path + ".contents[" + std::to_string(i) + "]", 0, 0xFF, &byte))
            return false;
        device->memoryContents.push_back(static_cast<unsigned char>(byte));
    }
    return true;
}

// An alias is a second name for opening and parsing, so it must not pass for a resource name
// or clash with another resource's names.
bool descriptionParser::checkAliases()
{
    // Holds the aliases met so far in lower case, so "Bench" and "bench" count as the same name.
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < m_out->resources.size(); ++i) {
        const std::string &alias = m_out->resources[i].alias;
        if (alias.empty())
            continue;
        const std::string place = "resources[" + std::to_string(i) + "].alias";
        // The test for "::" also refuses texts that merely look like a descriptor but do not parse
        // as one.
        if (alias.size() >= VI_FIND_BUFLEN || alias.find("::") != std::string::npos ||
            sim_resourceName::parse(alias).isValid()) {
            m_in.fail(place, "\"" + alias + "\" must hold 1 to 255 characters and be no resource name");
            return false;
        }
        // The first half finds an alias used before, the second an alias equal to some resource's
        // descriptor. Descriptors of other kinds than VISA names contain no fixed pattern, so only
        // this search can catch them.
        if (!seen.emplace(lowerCase(alias), i).second || m_out->indexOf(alias) >= 0) {
            m_in.fail(place, "\"" + alias + "\" names another resource already");
            return false;
        }
    }
    return true;
}

// Follows sameModuleAs to the resource that owns a module; refuses names that
// reach nothing and chains that loop.
bool descriptionParser::resolveSharedModules()
{
    std::vector<sim_resourceDesc> &resources = m_out->resources;
    for (size_t i = 0; i < resources.size(); ++i) {
        // Walks from each resource along the names until it reaches one without sameModuleAs. In
        // the built-in description the resource at index 4 names the one at index 3, so both end
        // with moduleOwner 3.
        int current = static_cast<int>(i);
        size_t steps = 0;
        while (!resources[static_cast<size_t>(current)].sameModuleAs.empty()) {
            // A reference into the list, which stays valid because no resource is added or removed
            // during the walk.
            const std::string &target = resources[static_cast<size_t>(current)].sameModuleAs;
            const int next = m_out->indexOf(target);
            const std::string place = "resources[" + std::to_string(current) + "].sameModuleAs";
            if (next < 0) {
                m_in.fail(place, "names no resource: \"" + target + "\"");
                return false;
            }
            // A chain without a loop makes fewer hops than there are resources. With two resources
            // naming each other, the third hop exceeds the size of 2 and ends the walk.
            if (next == current || ++steps > resources.size()) {
                m_in.fail(place, "\"" + target + "\" leads back to itself");
                return false;
            }
            current = next;
        }
        // Only the end of the chain is asked for a module. If it has none, moduleOwner keeps its
        // initial value.
        if (resources[static_cast<size_t>(current)].module)
            resources[i].moduleOwner = current;
    }
    return true;
}

} // namespace

// Parses into a local object and moves it out at the end, so on failure *out keeps its former
// content. The error pointer may be null, and on success the text behind it is left unchanged.
bool sim_description::parse(const std::string &text, const std::string &sourceName, sim_description *out,
                            std::string *error)
{
    sim_description parsed;
    parsed.sourceName = sourceName;
    descriptionParser parser(sourceName, &parsed);
    if (!parser.parse(text)) {
        if (error)
            *error = parser.error();
        return false;
    }
    *out = std::move(parsed);
    return true;
}

// Gives the form in which descriptors are compared: "VXI::1" becomes "vxi0::1::instr", and a text
// that is no VISA name is only put in lower case.
std::string sim_description::descriptorKey(const std::string &descriptor)
{
    const sim_resourceName name = sim_resourceName::parse(descriptor);
    return lowerCase(name.isValid() ? name.canonical() : descriptor);
}

// Returns the position of the first match, or -1. It compares descriptors only; aliases are not
// searched.
int sim_description::indexOf(const std::string &descriptor) const
{
    // Described descriptors are kept expanded already: only the wanted one needs parsing.
    const std::string wanted = descriptorKey(descriptor);
    for (size_t i = 0; i < resources.size(); ++i)
        if (lowerCase(resources[i].descriptor) == wanted)
            return static_cast<int>(i);
    return -1;
}

// Gives null for an index out of range and for a resource that reaches no module. The pointer
// leads into the resource list and is good only as long as that list stays unchanged.
const sim_moduleDesc *sim_description::moduleOf(int index) const
{
    if (index < 0 || index >= static_cast<int>(resources.size()))
        return nullptr;
    const int owner = resources[static_cast<size_t>(index)].moduleOwner;
    // A non-negative owner was recorded only after that resource was seen to have a module, so the
    // dereference relies on the list being as parsing left it.
    return owner < 0 ? nullptr : &*resources[static_cast<size_t>(owner)].module;
}

// The vocabulary for the keys of "faults". An operation that is to be made to fail must be listed
// here under exactly the name used for it, or parseFaults refuses the description.
const std::vector<std::string> &sim_description::operationNames()
{
    static const std::vector<std::string> names = {
        "init",           "close",          "attach",         "viOpen",          "resetMotherboard", "resetCards",
        "readRegister16", "readRegister32", "readRegister64", "writeRegister16", "writeRegister32",  "writeRegister64",
        "broadcastWrite", "readFifo16",     "readFifo32",     "readFifo64",      "writeFifo16",      "writeFifo32",
        "writeFifo64",    "setReference",   "selectIrqLine",  "installHandler",  "uninstallHandler", "connectLines",
        "driveLine",      "readLineStates"};
    return names;
}

// Builds the complete identity on a copy, so the described data stay as they were read. Each field
// is taken from the resource itself, then from the module's owner, then from a default. The index
// must be a valid position; unlike moduleOf, this does not test it.
sim_deviceDesc sim_description::deviceOf(int index) const
{
    const sim_resourceDesc &resource = resources[static_cast<size_t>(index)];
    // A second name for a module (sameModuleAs) reaches the same device: what it leaves unset, its owner says.
    sim_deviceDesc device = resource.device;
    // An owner refers to itself and has nothing to borrow. For a longer chain the lookup goes
    // straight to the end, so resources in between contribute nothing.
    if (resource.moduleOwner >= 0 && resource.moduleOwner != index) {
        const sim_deviceDesc &owner = resources[static_cast<size_t>(resource.moduleOwner)].device;
        if (!device.manufacturerId)
            device.manufacturerId = owner.manufacturerId;
        if (!device.modelCode)
            device.modelCode = owner.modelCode;
        // Runs the same rule over the three text fields through member pointers; a further text
        // field that should be inherited belongs in this list.
        for (auto field : {&sim_deviceDesc::manufacturerName, &sim_deviceDesc::modelName, &sim_deviceDesc::idn})
            if ((device.*field).empty())
                device.*field = owner.*field;
    }
    // Defaults come last, since filling them in earlier would hide what the owner says.
    const sim_moduleDesc *module = moduleOf(index);
    if (!device.manufacturerId)
        device.manufacturerId = simulatedManufacturerId;
    // Cut to the 12 bits a described code may have: 4750 is 0x128E and becomes 0x28E, or 654.
    // Without a module the code is 0.
    if (!device.modelCode)
        device.modelCode = static_cast<ViUInt16>(module ? module->modelCode & 0x0FFF : 0);
    // The text defaults apply only where a module is reached; other resources keep empty names
    // unless they are described.
    if (module && device.manufacturerName.empty())
        device.manufacturerName = "Zentrio";
    if (module && device.modelName.empty())
        device.modelName = std::to_string(module->modelCode) + " motherboard";
    // Four fields joined by commas: maker, the module's full model code, 0 and the revision. Code
    // 5120 without a revision ends in ",5120,0,1.0".
    if (module && device.idn.empty())
        device.idn = "Zentrio," + std::to_string(module->modelCode) + ",0," +
                     (module->instrumentRevision.empty() ? std::string("1.0") : module->instrumentRevision);
    return device;
}
