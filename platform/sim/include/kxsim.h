/*
 * Control interface of the simulated VXI/LXI installation, for tests and
 * benchmarks only.  The panel library never includes this header: it reaches
 * the simulator solely through visa.h, kx4700.h and kx4750.h.
 */
#ifndef KXSIM_H
#define KXSIM_H

#include "kx4700.h"

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)
namespace kxsim {

/* Descriptions.  A refused description leaves the installation refusing:
 * viOpenDefaultRM and kx4750_init fail with KX4700_ERROR_CONFIGURATION, whose
 * status text names the file, the place and the reason. */
bool loadDescriptionFile(const std::string &path, std::string *error = nullptr);
bool loadDescriptionText(const std::string &json, const std::string &sourceName = "<text>",
                         std::string *error = nullptr);
/* Back to the description named by KX4700_SIM_CONFIG (or the built-in one),
 * all module state fresh, all sessions closed, journal cleared. */
void reset();
std::string builtinDescriptionText();

/* Journal of every block operation (and init/close/attach), in call order.
 * It keeps the newest entries, at most 200 000 of them and about 16 MiB. */
struct JournalEntry {
    std::string resource;              /* descriptor of the module */
    std::string operation;             /* e.g. "readRegister16", "connectLines" */
    std::vector<long long> args;       /* integer arguments after the common pointer, pointers left out */
    std::vector<double> reals;         /* floating-point arguments (setReference) */
    std::vector<uint64_t> data;        /* register value read, line states read */
    uint64_t blockSize = 0;            /* FIFO elements moved (the count, for a read also a short one) */
    uint64_t blockChecksum = 0;        /* blockChecksum() of those elements */
    ViStatus status = VI_SUCCESS;
};
std::vector<JournalEntry> journal();
void clearJournal();
/* Entries of one operation name, in call order. */
std::vector<JournalEntry> journalOf(const std::string &operation);
/* The checksum a FIFO operation of that element width (16, 32, 64) journals for
 * these elements: any change of one element changes it. */
uint64_t blockChecksum(const std::vector<uint64_t> &elements, int widthBits);

/* Hardware events */
bool raiseInterrupt(const std::string &resource, int group, int line);
/* Wait until the interrupt thread has delivered everything raised so far. */
void waitForInterrupts();
/* A service request from the instrument behind the resource (VI_EVENT_SERVICE_REQ on every
 * session open on it), as its status byte requesting service raises one; false for no such
 * resource. */
bool requestService(const std::string &resource);
/* Wait until the VISA event handlers of everything raised so far have returned. */
void waitForEventHandlers();

/* Module state, by the descriptor of the module's resource. */
bool registerValue(const std::string &resource, int slot, int widthBits, int variant, uint32_t address,
                   uint64_t *value);
std::vector<uint64_t> fifoContents(const std::string &resource, int slot, uint32_t port);
void setFifoContents(const std::string &resource, int slot, uint32_t port, const std::vector<uint64_t> &elements);
double referenceVoltage(const std::string &resource);
int motherboardResets(const std::string &resource);
int cardResets(const std::string &resource, int slot);
int vxiIrqLine(const std::string &resource);
bool routeExists(const std::string &resource, int srcGroup, int srcLine, int destGroup, int destLine);
/* Current states of a group's lines, bit i for line i, as readLineStates answers. */
uint32_t sourceLineStates(const std::string &resource, int group);
uint32_t destLineStates(const std::string &resource, int group);
bool handlerInstalled(const std::string &resource, int group, int line);
/* VISA sessions (instrument and resource-manager) not yet closed. */
int openSessionCount();
/* Message reads now waiting on the resource for an answer, and writes waiting for room in its
 * input buffer (viRead, viWrite, their asynchronous and formatted forms).  Once a read is counted,
 * a viClear or viClose from another thread is sure to end it. */
int waitingReads(const std::string &resource);
int waitingWrites(const std::string &resource);
/* Wait up to timeoutMs until at least count reads (writes) wait on the resource; false if they
 * did not in that time. */
bool waitForWaitingReads(const std::string &resource, int count = 1, int timeoutMs = 10000);
bool waitForWaitingWrites(const std::string &resource, int count = 1, int timeoutMs = 10000);

} // namespace kxsim
#pragma GCC visibility pop

#endif
