#include "core/database/JobGroup.h"

#include <algorithm>

namespace tavrin {

namespace {

void dropIfAlive(const std::weak_ptr<JobTicket>& ticket) {
    if (const auto alive = ticket.lock()) {
        alive->drop();
    }
}

} // namespace

JobGroup::~JobGroup() {
    dropAll();
}

std::shared_ptr<JobTicket> JobGroup::newTicket() {
    // Tickets of jobs that ended are gone; forget them so a long-open page keeps a short list.
    std::erase_if(m_tickets, [](const std::weak_ptr<JobTicket>& t) { return t.expired(); });
    auto ticket = std::make_shared<JobTicket>();
    m_tickets.push_back(ticket);
    return ticket;
}

std::shared_ptr<const JobTicket> JobGroup::ticket() {
    return newTicket();
}

std::shared_ptr<const JobTicket> JobGroup::replacing(const QString& kind) {
    std::weak_ptr<JobTicket>& latest = m_latest[kind];
    dropIfAlive(latest);
    auto ticket = newTicket();
    latest = ticket;
    return ticket;
}

void JobGroup::dropAll() {
    std::for_each(m_tickets.begin(), m_tickets.end(), dropIfAlive);
    m_tickets.clear();
    m_latest.clear();
}

} // namespace tavrin
