#include "port_bus.h"

namespace pc {

PortBus::PortBus() : index_(0x10000, UNMAPPED) {}

void PortBus::map(uint16_t first, uint16_t last, Reader reader, Writer writer) {
    handlers_.push_back({std::move(reader), std::move(writer)});
    const auto id = static_cast<uint16_t>(handlers_.size() - 1);
    for (uint32_t port = first; port <= last; ++port)
        index_[port] = id;
}

uint8_t PortBus::in(uint16_t port) const {
    const uint16_t id = index_[port];
    // Nothing drives the bus on an unmapped port: it floats high.
    if (id == UNMAPPED || !handlers_[id].reader)
        return 0xFF;
    return handlers_[id].reader(port);
}

void PortBus::out(uint16_t port, uint8_t value) const {
    const uint16_t id = index_[port];
    if (id != UNMAPPED && handlers_[id].writer)
        handlers_[id].writer(port, value);
}

} // namespace pc
