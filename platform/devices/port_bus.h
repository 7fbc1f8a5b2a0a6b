// Port I/O dispatch: devices map ranges of ports to their read and write handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pc {

class PortBus {
  public:
    using Reader = std::function<uint8_t(uint16_t port)>;
    using Writer = std::function<void(uint16_t port, uint8_t value)>;

    PortBus();
    // A later mapping of the same port replaces the earlier one.
    void map(uint16_t first, uint16_t last, Reader reader, Writer writer);
    uint8_t in(uint16_t port) const;
    void out(uint16_t port, uint8_t value) const;

  private:
    struct Handler {
        Reader reader;
        Writer writer;
    };
    static constexpr uint16_t UNMAPPED = 0xFFFF;
    std::vector<Handler> handlers_;
    std::vector<uint16_t> index_; // port -> handler, UNMAPPED when none
};

} // namespace pc
