/*
 * Turns the text of a VISA resource name into a checked, expanded sim_resourceName. parse reads
 * the interface and board in front of the first "::", parseAddress splits what follows and takes a
 * class off its end, and one routine per interface family checks the remaining address and writes
 * the canonical name. Those routines build on m_prefix, so parse fills it before calling them.
 * They may leave fields half set when they return false; parse then hands back a
 * default-constructed object instead. key and primaryKey fold the stored names to upper case for
 * comparison.
 */
#include "description/sim_resourceName.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

struct interfacePrefix {
    const char *name;
    ViUInt16 type;
};

// Longest first, so that "GPIB-VXI0" is not read as GPIB.
const interfacePrefix prefixes[] = {
    {"GPIB-VXI", VI_INTF_GPIB_VXI}, {"GPIB", VI_INTF_GPIB},   {"VXI", VI_INTF_VXI}, {"ASRL", VI_INTF_ASRL},
    {"PXI", VI_INTF_PXI},           {"TCPIP", VI_INTF_TCPIP}, {"USB", VI_INTF_USB}};

std::string upper(std::string text)
{
    // The unsigned char parameter matters: std::toupper is undefined for the negative values a
    // signed char gives for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The interface whose name starts an upper-case text, null for none.
const interfacePrefix *prefixOf(const std::string &upperText)
{
    // A text shorter than a prefix compares unequal, so "VX" matches nothing. The first hit wins:
    // with GPIB tried first, "GPIB-VXI0" would leave "-VXI0" as its board and be refused.
    for (const interfacePrefix &prefix : prefixes)
        if (upperText.compare(0, std::char_traits<char>::length(prefix.name), prefix.name) == 0)
            return &prefix;
    return nullptr;
}

// Returns at least one part, even for an empty text, so a caller may read parts[0]. Empty parts
// are kept: "16::" gives "16" and "", which lets parseAddress refuse the stray separator.
std::vector<std::string> split(const std::string &text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("::", start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 2;
    }
}

// Callers pass an accepted text to std::stoul without further checks: digits only and at most five
// of them mean it can neither throw nor overflow. Leading zeros count towards the length, so
// "00016" is 16 but "000016" is refused.
bool isNumber(const std::string &text, unsigned max)
{
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    return std::stoul(text) <= max;
}

// Says that a word is a class, not that the interface has it. RAW passes here, for example, but of
// the parse routines only parseOther accepts it.
bool isClass(const std::string &part)
{
    static const char *const classes[] = {"INSTR", "SOCKET", "BACKPLANE", "MEMACC", "INTFC", "SERVANT", "RAW"};
    const std::string name = upper(part);
    return std::any_of(std::begin(classes), std::end(classes), [&](const char *c) { return name == c; });
}

} // namespace

sim_resourceName sim_resourceName::parse(const std::string &name)
{
    sim_resourceName parsed;
    const std::string head = upper(name.substr(0, name.find("::")));
    const interfacePrefix *prefix = prefixOf(head);
    if (!prefix)
        return parsed;
    // "VXI" leaves nothing and means board 0, "VXI2" leaves "2", and "VXIA" leaves "A", which is
    // no number and makes the name invalid.
    const std::string boardText = head.substr(std::char_traits<char>::length(prefix->name));
    if (!boardText.empty() && !isNumber(boardText, 0xFFFF))
        return sim_resourceName();
    parsed.m_interfaceType = prefix->type;
    parsed.m_board = boardText.empty() ? 0 : static_cast<ViUInt16>(std::stoul(boardText));
    // Rebuilt from the number, so "vxi", "VXI0" and "VXI00" all become "VXI0".
    parsed.m_prefix = prefix->name + std::to_string(parsed.m_board);
    const size_t separator = name.find("::");
    parsed.m_valid =
        parsed.parseAddress(prefix->name, separator == std::string::npos ? "" : name.substr(separator + 2));
    return parsed.m_valid ? parsed : sim_resourceName();
}

bool sim_resourceName::interfaceNamed(const std::string &name, ViUInt16 *type)
{
    // The whole name must match, so "GPIB0" is not found here although interfaceOfPrefix takes it.
    // *type keeps its old value when nothing matches.
    const std::string wanted = upper(name);
    for (const interfacePrefix &prefix : prefixes)
        if (wanted == prefix.name) {
            *type = prefix.type;
            return true;
        }
    return false;
}

bool sim_resourceName::interfaceOfPrefix(const std::string &text, ViUInt16 *type)
{
    const interfacePrefix *prefix = prefixOf(upper(text));
    if (prefix)
        *type = prefix->type;
    return prefix != nullptr;
}

std::string sim_resourceName::key() const
{
    // Empty for an invalid name, so two names that failed to parse have equal keys; isValid has to
    // be asked before keys are compared.
    return upper(m_canonical);
}

std::string sim_resourceName::primaryKey() const
{
    return upper(m_primaryCanonical.empty() ? m_canonical : m_primaryCanonical);
}

// rest: everything after the interface and board, without its leading "::".
bool sim_resourceName::parseAddress(const std::string &prefix, const std::string &rest)
{
    std::vector<std::string> parts = rest.empty() ? std::vector<std::string>() : split(rest);
    // A lone colon belongs to no part ("host::inst0:" is no name): the expanded name must parse again.
    if (std::any_of(parts.begin(), parts.end(),
                    [](const std::string &part) { return part.empty() || part.find(':') != std::string::npos; }))
        return false;
    std::string className = "INSTR";
    // Only the last part can be the class. An unknown word there stays in the address:
    // "TCPIP0::host::inst1" keeps inst1 as its device name and gets the class INSTR.
    if (!parts.empty() && isClass(parts.back())) {
        className = upper(parts.back());
        parts.pop_back();
    }
    std::string address;
    for (const std::string &part : parts)
        address += (address.empty() ? "" : "::") + part;
    if (prefix == "VXI" || prefix == "GPIB-VXI")
        return parseVxi(address, className);
    if (prefix == "GPIB")
        return parseGpib(address, className);
    if (prefix == "ASRL")
        return parseAsrl(address, className);
    if (prefix == "TCPIP")
        return parseTcpip(address, className);
    return parseOther(address, className);
}

bool sim_resourceName::parseVxi(const std::string &address, const std::string &className)
{
    m_class = className;
    if (className == "INSTR") {
        // An empty address is no number, so an instrument needs its logical address. Converting to
        // a number and back drops leading zeros: "VXI0::016" becomes "VXI0::16::INSTR".
        if (!isNumber(address, 255))
            return false;
        m_canonical = m_prefix + "::" + std::to_string(std::stoul(address)) + "::INSTR";
        return true;
    }
    // The mainframe's backplane may be named by the logical address of a device in it.
    if (className == "BACKPLANE" && !address.empty()) {
        if (!isNumber(address, 255))
            return false;
        m_canonical = m_prefix + "::" + std::to_string(std::stoul(address)) + "::BACKPLANE";
        return true;
    }
    if (!address.empty() || (className != "BACKPLANE" && className != "MEMACC" && className != "SERVANT"))
        return false;
    m_canonical = m_prefix + "::" + className;
    return true;
}

bool sim_resourceName::parseGpib(const std::string &address, const std::string &className)
{
    m_class = className;
    if (className == "INTFC" || className == "SERVANT") {
        m_canonical = m_prefix + "::" + className;
        return address.empty();
    }
    if (className != "INSTR")
        return false;
    const std::vector<std::string> parts = split(address);
    if (address.empty() || parts.size() > 2 || !isNumber(parts[0], 30) ||
        (parts.size() == 2 && !isNumber(parts[1], 30)))
        return false;
    m_canonical = m_prefix + "::" + std::to_string(std::stoul(parts[0]));
    m_gpibPrimary = static_cast<ViUInt16>(std::stoul(parts[0]));
    if (parts.size() == 2) {
        m_gpibSecondary = static_cast<ViUInt16>(std::stoul(parts[1]));
        // Taken before the secondary address is appended: "GPIB0::5::2" gives "GPIB0::5::INSTR"
        // here and "GPIB0::5::2::INSTR" as the canonical name.
        m_primaryCanonical = m_canonical + "::INSTR";
        m_canonical += "::" + std::to_string(std::stoul(parts[1]));
    }
    m_canonical += "::INSTR";
    return true;
}

bool sim_resourceName::parseAsrl(const std::string &address, const std::string &className)
{
    m_class = className;
    if (!address.empty() || className != "INSTR")
        return false;
    m_canonical = m_prefix + "::INSTR";
    return true;
}

bool sim_resourceName::parseTcpip(const std::string &address, const std::string &className)
{
    m_class = className;
    const std::vector<std::string> parts = split(address);
    if (address.empty())
        return false;
    if (className == "SOCKET") {
        if (parts.size() != 2 || !isNumber(parts[1], 0xFFFF))
            return false;
        // isNumber has bounded the port by 0xFFFF, so the cast loses nothing. The port is
        // normalised, "05025" to 5025, while the host keeps its spelling.
        m_port = static_cast<ViUInt16>(std::stoul(parts[1]));
        m_canonical = m_prefix + "::" + parts[0] + "::" + std::to_string(m_port) + "::SOCKET";
        return true;
    }
    if (className != "INSTR" || parts.size() > 2)
        return false;
    m_canonical = m_prefix + "::" + parts[0] + "::" + (parts.size() == 2 ? parts[1] : std::string("inst0")) + "::INSTR";
    return true;
}

// PXI and USB: the address is kept as written.
bool sim_resourceName::parseOther(const std::string &address, const std::string &className)
{
    m_class = className;
    // Classes other than INSTR may stand without an address: "PXI0::MEMACC" is valid, "PXI0" alone
    // is not.
    if (address.empty() && className == "INSTR")
        return false;
    m_canonical = m_prefix + (address.empty() ? "" : "::" + address) + "::" + className;
    return true;
}
