#ifndef SIM_CALL_H
#define SIM_CALL_H

#include "include/kxsim.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class sim_module;

// One call of a journalled operation: finds its module, applies a fault the
// description sets for the operation, and journals the call when it ends.
class sim_call
{
public:
    // A block operation on the module a common object reaches (null if the object is unknown).
    sim_call(std::shared_ptr<sim_module> module, const char *operation, std::vector<long long> args);
    // An entry point working on a module known already; resource names it in the journal.
    sim_call(std::shared_ptr<sim_module> module, std::string resource, const char *operation,
             std::vector<long long> args);

    const std::shared_ptr<sim_module> &module() const { return m_module; }
    ViStatus faultStatus() const { return m_fault; }

    // Runs the operation, unless an error fault answers in its place; a warning fault
    // replaces the success of an operation that did run.
    template <typename Operation> ViStatus run(Operation &&operation)
    {
        if (m_fault < 0)
            return m_fault;
        const ViStatus status = operation();
        return status == VI_SUCCESS && m_fault > 0 ? m_fault : status;
    }

    void addReal(double value) { m_entry.reals.push_back(value); }
    void setData(std::vector<uint64_t> data) { m_entry.data = std::move(data); }
    void setBlock(uint64_t elements, uint64_t checksum)
    {
        m_entry.blockSize = elements;
        m_entry.blockChecksum = checksum;
    }
    // Journals the call with its status and returns the status.
    ViStatus finish(ViStatus status);

private:
    std::shared_ptr<sim_module> m_module;
    ViStatus m_fault = VI_SUCCESS;
    kxsim::JournalEntry m_entry;
};

#endif
