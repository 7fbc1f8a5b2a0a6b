/*
 * Routes port reads and writes to device handlers through a two-level table: the port's high byte
 * picks the page, its low byte the entry with the handler's number.
 */
#include "port_bus.h"

namespace pc {

void PortBus::map(uint16_t first, uint16_t last, Reader reader, Writer writer) {
    handlers_.push_back({std::move(reader), std::move(writer)});
    // Taken after the push, so numbers start at 1.
    const auto id = static_cast<uint16_t>(handlers_.size());
    // The counter is wider than a port: 16 bits would wrap after 0xFFFF and never end the loop.
    for (uint32_t port = first; port <= last; ++port) {
        std::unique_ptr<Page>& page = pages_[port >> 8];
        if (!page)
            page = std::make_unique<Page>();
        (*page)[port & 0xFF] = id;
    }
}

const PortBus::Handler* PortBus::handler(uint16_t port) const {
    const Page* page = pages_[port >> 8].get();
    const uint16_t id = page != nullptr ? (*page)[port & 0xFF] : 0;
    return id != 0 ? &handlers_[id - 1] : nullptr;
}

uint8_t PortBus::in(uint16_t port) const {
    const Handler* mapped = handler(port);
    // Nothing drives the bus on an unmapped port: it floats high.
    if (mapped == nullptr || !mapped->reader)
        return 0xFF;
    return mapped->reader(port);
}

void PortBus::out(uint16_t port, uint8_t value) const {
    const Handler* mapped = handler(port);
    if (mapped != nullptr && mapped->writer)
        mapped->writer(port, value);
}

} // namespace pc
