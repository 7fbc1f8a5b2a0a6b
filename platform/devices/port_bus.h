// Port I/O dispatch: devices map ranges of ports to their read and write handlers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pc {

class PortBus {
  public:
    using Reader = std::function<uint8_t(uint16_t port)>;
    using Writer = std::function<void(uint16_t port, uint8_t value)>;

    // A later mapping of the same port replaces the earlier one.
    void map(uint16_t first, uint16_t last, Reader reader, Writer writer);
    uint8_t in(uint16_t port) const;
    void out(uint16_t port, uint8_t value) const;

  private:
    struct Handler {
        Reader reader;
        Writer writer;
    };
    // Port -> 1 + the handler's index, 0 when none; a page of 256 ports exists once one of its
    // ports is mapped, since a PC decodes a few dozen of the 64 K ports.
    using Page = std::array<uint16_t, 256>;
    const Handler* handler(uint16_t port) const;
    std::vector<Handler> handlers_;
    std::array<std::unique_ptr<Page>, 256> pages_;
};

} // namespace pc
