// The test-control interface (kxsim.h) of the simulated installation.
#include "include/kxsim.h"

#include "description/sim_builtin.h"
#include "family/sim_interrupts.h"
#include "family/sim_journal.h"
#include "family/sim_module.h"
#include "objects/sim_installation.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Gives a test its way into the simulated installation beside the VISA calls: it loads
// descriptions, resets state, triggers interrupts and service requests, and reads back what
// happened. Calls about one module go through this lookup by resource descriptor, and the shared
// pointer it returns keeps the module alive until the call is done. An unknown descriptor is not
// reported as an error of its own; such calls answer false, zero or an empty vector, or do
// nothing. The remaining calls pass straight to the shared installation, journal or interrupt
// objects, so their effects are seen by the whole process.
std::shared_ptr<sim_module> moduleNamed(const std::string &resource)
{
    return sim_installation::instance().moduleByDescriptor(resource);
}

// Polled: the waiting calls themselves wait on the installation's condition, and a notification
// for each of them would wake the others in turn.
bool waitForWaitingMessageCalls(const std::string &resource, sim_installation::messageWait_t direction, int count,
                                int timeoutMs)
{
    // The deadline is fixed once, on the steady clock, so that neither the number of polls nor a
    // change of the system time alters the total wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The count is looked at before the clock, so a timeout of 0 still makes one check. More
        // waiting calls than asked for also satisfy the wait.
        if (sim_installation::instance().waitingMessageCalls(resource, direction) >= count)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

namespace kxsim {

bool loadDescriptionFile(const std::string &path, std::string *error)
{
    return sim_installation::instance().loadFile(path, error);
}

bool loadDescriptionText(const std::string &json, const std::string &sourceName, std::string *error)
{
    return sim_installation::instance().loadText(json, sourceName, error);
}

void reset()
{
    sim_installation::instance().reset();
}

std::string builtinDescriptionText()
{
    return sim_builtin::descriptionText();
}

std::vector<JournalEntry> journal()
{
    return sim_journal::instance().entries();
}

void clearJournal()
{
    sim_journal::instance().clear();
}

std::vector<JournalEntry> journalOf(const std::string &operation)
{
    return sim_journal::instance().entriesOf(operation);
}

// Packs the elements back to back at the given width and sums the bytes. At 16 bits, 0x1234 and
// 0xABCD become the four bytes 34 12 CD AB; higher bytes of an element do not count.
uint64_t blockChecksum(const std::vector<uint64_t> &elements, int widthBits)
{
    // The width must be whole bytes and at most 64 bits, since the copy below takes this many
    // bytes from an eight-byte element.
    const std::size_t width = std::size_t(widthBits / 8);
    std::vector<unsigned char> block(elements.size() * width);
    for (std::size_t i = 0; i < elements.size(); ++i)
        std::memcpy(block.data() + i * width, &elements[i], width); // the low bytes, on this little-endian host
    return sim_blockChecksum(block.data(), block.size());
}

// True says only that the interrupt was passed on for this module; waitForInterrupts is the call
// that waits for its delivery.
bool raiseInterrupt(const std::string &resource, int group, int line)
{
    const std::shared_ptr<sim_module> module = moduleNamed(resource);
    if (!module || group < 0 || group >= KX4700_TRG_GROUP_COUNT || line < 0)
        return false;
    sim_interrupts::instance().raise(module, group, line);
    return true;
}

void waitForInterrupts()
{
    sim_interrupts::instance().waitForDelivery();
}

bool requestService(const std::string &resource)
{
    return sim_installation::instance().requestService(resource);
}

void waitForEventHandlers()
{
    sim_installation::instance().waitForHandlers();
}

// The result tells whether the register is known, and the value comes back through the pointer.
// The pointer may be null when only the first matters.
bool registerValue(const std::string &resource, int slot, int widthBits, int variant, uint32_t address, uint64_t *value)
{
    uint64_t read = 0;
    const std::shared_ptr<sim_module> module = moduleNamed(resource);
    // The order matters: the module pointer is tested before it is used, and a width other than
    // 16, 32 or 64 never reaches the module.
    const bool known = module && (widthBits == 16 || widthBits == 32 || widthBits == 64) &&
                       module->registerValue(slot, widthBits, variant, address, &read);
    // Written for an unknown register too, so the caller's variable does not keep an old value;
    // with an unknown module or a refused width it becomes 0.
    if (value)
        *value = read;
    return known;
}

// An empty result does not tell an unknown module from a FIFO without elements.
std::vector<uint64_t> fifoContents(const std::string &resource, int slot, uint32_t port)
{
    const std::shared_ptr<sim_module> module = moduleNamed(resource);
    return module ? module->fifoContents(slot, port) : std::vector<uint64_t>();
}

// Has no result, so a mistyped descriptor passes unnoticed here; fifoContents can confirm that the
// elements arrived.
void setFifoContents(const std::string &resource, int slot, uint32_t port, const std::vector<uint64_t> &elements)
{
    if (const std::shared_ptr<sim_module> module = moduleNamed(resource))
        module->setFifoContents(slot, port, elements);
}

double referenceVoltage(const std::string &resource)
{
    const std::shared_ptr<sim_module> module = moduleNamed(resource);
    return module ? module->referenceVoltage() : 0.0;
}

// A count of 0 is also the answer for an unknown module.
int motherboardResets(const std::string &resource)
{
    const std::shared_ptr<sim_module> module = moduleNamed(resource);
    return module ? module->motherboardResets() : 0;
}

int cardResets(const std::string &resource, int slot)
{
    const std::shared_ptr<sim_module> module = moduleNamed(resource);
    return module ? module->cardResets(slot) : 0;
}

int vxiIrqLine(const std::string &resource)
{
    const std::shared_ptr<sim_module> module = moduleNamed(resource);
    return module ? module->irqLine() : 0;
}

bool routeExists(const std::string &resource, int srcGroup, int srcLine, int destGroup, int destLine)
{
    const std::shared_ptr<sim_module> module = moduleNamed(resource);
    return module && module->routeExists(srcGroup, srcLine, destGroup, destLine);
}

uint32_t sourceLineStates(const std::string &resource, int group)
{
    const std::shared_ptr<sim_module> module = moduleNamed(resource);
    return module ? module->sourceLineStates(group) : 0;
}

uint32_t destLineStates(const std::string &resource, int group)
{
    const std::shared_ptr<sim_module> module = moduleNamed(resource);
    return module ? module->destLineStates(group) : 0;
}

bool handlerInstalled(const std::string &resource, int group, int line)
{
    const std::shared_ptr<sim_module> module = moduleNamed(resource);
    return module && module->handlerInstalled(group, line);
}

int openSessionCount()
{
    return sim_installation::instance().openSessionCount();
}

// A snapshot: the number can change as soon as it is returned. A test that needs a reader to be
// blocked first should use waitForWaitingReads.
int waitingReads(const std::string &resource)
{
    return sim_installation::instance().waitingMessageCalls(resource, sim_installation::waitingRead);
}

int waitingWrites(const std::string &resource)
{
    return sim_installation::instance().waitingMessageCalls(resource, sim_installation::waitingWrite);
}

bool waitForWaitingReads(const std::string &resource, int count, int timeoutMs)
{
    return waitForWaitingMessageCalls(resource, sim_installation::waitingRead, count, timeoutMs);
}

bool waitForWaitingWrites(const std::string &resource, int count, int timeoutMs)
{
    return waitForWaitingMessageCalls(resource, sim_installation::waitingWrite, count, timeoutMs);
}

} // namespace kxsim
