#ifndef KX4700FP_DESCRIPTORS_H
#define KX4700FP_DESCRIPTORS_H

#include <QString>

#include <algorithm>
#include <array>

// Rules the connection dialogs apply to instrument descriptors (VISA resource
// strings). None of them validates a descriptor: only opening it tells whether
// it names a reachable module.

// Example host of the network default descriptor and of the address dialog's tool tip.
extern const char exampleHostAddress[];
// The descriptor of logical address 1 in VXI mainframe 0; also what demo mode reports.
extern const char defaultVxiDescriptor[];

// Leading ASCII letters, upper-cased ("TCPIP" for "tcpip0::10.0.0.2::INSTR"); empty
// when the descriptor does not begin with a letter.
QString interfacePrefix(const QString &descriptor);
// The decimal number right after the prefix, 0 when none follows.
int boardNumber(const QString &descriptor);
// "TCPIP<board>::a.b.c.d...": the four dotted numbers, read left to right until the
// first one that is missing; missing ones are 0 (a host name gives four zeros).
std::array<int, 4> networkAddressNumbers(const QString &descriptor);
// Text before the first ':' (the whole descriptor when there is none).
QString interfaceGroup(const QString &descriptor);
// Network (LXI) resources are the ones whose upper-cased text contains "TCPIP".
bool isNetworkDescriptor(const QString &descriptor);

// Strict order of discovered resources. It is not a strict weak order for every set
// of texts (mixed case and mixed prefixes can make it cyclic), so sort only with
// sortByDescriptor, whose merge sort stays in bounds whatever the comparator says.
bool descriptorLessThan(const QString &a, const QString &b);

template <typename Container, typename DescriptorOf> void sortByDescriptor(Container &items, DescriptorOf descriptorOf)
{
    std::stable_sort(items.begin(), items.end(), [&descriptorOf](const auto &a, const auto &b) {
        return descriptorLessThan(descriptorOf(a), descriptorOf(b));
    });
}

// What the address dialog offers when nothing is remembered for the model.
QString defaultDescriptor(int modelNumber);

// Where the remembered descriptors live: ALLUSERSPROFILE (or, when that is unset or
// empty, "c:\vxipnp" on Windows and the user's configuration folder elsewhere),
// then Orvane/DefaultInstrDescr.ini.
QString descriptorFilePath();

#endif
