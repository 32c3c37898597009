#ifndef SIM_FINDLIST_H
#define SIM_FINDLIST_H

#include "objects/sim_object.h"

#include <string>
#include <vector>

// The result of viFindRsrc: the matching descriptors, handed out in turn by viFindNext.
class sim_findList : public sim_object
{
public:
    static constexpr kind_t objectKind = findList;

    sim_findList(ViSession resourceManager, std::vector<std::string> found)
        : sim_object(findList, resourceManager), m_found(std::move(found))
    {
    }

    const std::string &first() const { return m_found.front(); }
    std::size_t count() const { return m_found.size(); }
    // The next descriptor after the first, false when none is left.
    bool takeNext(std::string *descriptor)
    {
        if (m_next >= m_found.size())
            return false;
        *descriptor = m_found[m_next++];
        return true;
    }

private:
    std::vector<std::string> m_found;
    std::size_t m_next = 1;
};

#endif
