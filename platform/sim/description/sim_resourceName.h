#ifndef SIM_RESOURCENAME_H
#define SIM_RESOURCENAME_H

#include <visa.h>

#include <string>

// A VISA resource name taken apart by the standard's grammar, with its
// defaults filled in: board 0, class INSTR, LAN device name inst0.  The one
// parser behind viParseRsrc, viParseRsrcEx, viOpen and the description's
// descriptors, so that "VXI::16", "vxi0::16::INSTR" and "VXI0::16::INSTR"
// all name the same resource.
class sim_resourceName
{
public:
    static sim_resourceName parse(const std::string &name);
    // The interface called so ("TCPIP", "gpib-vxi"), in either case.
    static bool interfaceNamed(const std::string &name, ViUInt16 *type);
    // The interface a text starts with ("GPIB-VXI0::..." is GPIB-VXI), in either case.
    static bool interfaceOfPrefix(const std::string &text, ViUInt16 *type);

    bool isValid() const { return m_valid; }
    ViUInt16 interfaceType() const { return m_interfaceType; }
    ViUInt16 board() const { return m_board; }
    // The interface and board: "VXI0", "GPIB-VXI1", "TCPIP0", ...
    const std::string &interfaceName() const { return m_prefix; }
    // A GPIB instrument's addresses; VI_NO_SEC_ADDR when the name gives no secondary address.
    ViUInt16 gpibPrimary() const { return m_gpibPrimary; }
    ViUInt16 gpibSecondary() const { return m_gpibSecondary; }
    // A TCPIP SOCKET's port; 0 for other names.
    ViUInt16 port() const { return m_port; }
    // "INSTR", "SOCKET", "BACKPLANE", "MEMACC", "INTFC" or "SERVANT", upper case.
    const std::string &resourceClass() const { return m_class; }
    // The expanded name: "VXI0::16::INSTR", "TCPIP0::host::inst0::INSTR".
    const std::string &canonical() const { return m_canonical; }
    // The expanded name folded to one case, for comparing two names.
    std::string key() const;
    // The same without a GPIB secondary address: the device a name with one reaches when the
    // device has no extended addressing.
    std::string primaryKey() const;

private:
    bool parseAddress(const std::string &prefix, const std::string &rest);
    bool parseVxi(const std::string &address, const std::string &className);
    bool parseGpib(const std::string &address, const std::string &className);
    bool parseAsrl(const std::string &address, const std::string &className);
    bool parseTcpip(const std::string &address, const std::string &className);
    bool parseOther(const std::string &address, const std::string &className);

    bool m_valid = false;
    ViUInt16 m_interfaceType = 0;
    ViUInt16 m_board = 0;
    std::string m_prefix;
    std::string m_class;
    std::string m_canonical;
    std::string m_primaryCanonical; // GPIB with a secondary address: the name without it
    ViUInt16 m_gpibPrimary = 0;
    ViUInt16 m_gpibSecondary = VI_NO_SEC_ADDR;
    ViUInt16 m_port = 0;
};

#endif
