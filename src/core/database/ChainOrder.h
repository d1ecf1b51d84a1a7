#pragma once

#include <memory>

namespace tavrin {

struct JobChain;

// Chains of units given the same order run one after the other (DatabaseManager::transactionsInTurn). The
// order must outlive its chains.
class ChainOrder {
public:
    ChainOrder() = default;
    ChainOrder(const ChainOrder&) = delete;
    ChainOrder& operator=(const ChainOrder&) = delete;

private:
    friend class JobScheduler;
    std::shared_ptr<JobChain> m_last; // the chain given last; under the scheduler's chain mutex
};

} // namespace tavrin
