#include "pic.h"

namespace pc {
namespace {

constexpr uint8_t ICW1 = 0x10;
constexpr uint8_t ICW1_NEEDS_ICW4 = 0x01;
constexpr uint8_t ICW1_SINGLE = 0x02;
constexpr uint8_t OCW3 = 0x08;
constexpr uint8_t OCW3_READ_REGISTER = 0x02;
constexpr uint8_t OCW3_READ_IN_SERVICE = 0x01;
constexpr uint8_t EOI_NON_SPECIFIC = 0x20;
constexpr uint8_t EOI_SPECIFIC = 0x60;

} // namespace

Pic8259Pair::Pic8259Pair() {
    // As the BIOS leaves them: timer, keyboard, cascade and floppy enabled on the master; the
    // clock, mouse port, coprocessor and disk on the slave.
    chips_[0].mask = 0xB8;
    chips_[0].vector_base = 0x08;
    chips_[1].mask = 0x8E;
    chips_[1].vector_base = 0x70;
    pending_ = find_pending();
}

uint8_t Pic8259Pair::read(uint16_t port) const {
    const Chip& chip = chips_[port == pic_port::SLAVE_COMMAND || port == pic_port::SLAVE_DATA];
    if (port == pic_port::MASTER_DATA || port == pic_port::SLAVE_DATA)
        return chip.mask;
    return chip.read_in_service ? chip.in_service : chip.request;
}

void Pic8259Pair::write(uint16_t port, uint8_t value) {
    Chip& chip = chips_[port == pic_port::SLAVE_COMMAND || port == pic_port::SLAVE_DATA];
    if (port == pic_port::MASTER_DATA || port == pic_port::SLAVE_DATA)
        data(chip, value);
    else
        command(chip, value);
    pending_ = find_pending();
}

void Pic8259Pair::command(Chip& chip, uint8_t value) {
    if (value & ICW1) {
        // Initialisation clears the mask and the in-service bits; the vector base and
        // cascade words follow on the data port.
        chip.mask = 0;
        chip.in_service = 0;
        // Requests are dropped but levels_ is not, so a line that is still high must be lowered
        // and raised before it latches again.
        chip.request = 0;
        chip.read_in_service = false;
        chip.needs_icw4 = value & ICW1_NEEDS_ICW4;
        chip.single = value & ICW1_SINGLE;
        chip.init_step = 2;
        return;
    }
    if (value & OCW3) {
        if (value & OCW3_READ_REGISTER)
            chip.read_in_service = value & OCW3_READ_IN_SERVICE;
        return;
    }
    // The lowest line in service has the highest priority and is the one ended. Only the addressed
    // chip changes, so a slave interrupt needs an end on both chips.
    if ((value & 0xE0) == EOI_NON_SPECIFIC) {
        for (int line = 0; line < 8; ++line)
            if (chip.in_service & (1 << line)) {
                chip.in_service &= static_cast<uint8_t>(~(1 << line));
                break;
            }
    } else if ((value & 0xE0) == EOI_SPECIFIC) {
        chip.in_service &= static_cast<uint8_t>(~(1 << (value & 7)));
    }
}

void Pic8259Pair::data(Chip& chip, uint8_t value) {
    switch (chip.init_step) {
    case 2:
        chip.vector_base = value & 0xF8;
        // The cascade word is expected only with two chips, and the last word only if the first
        // announced it. At step 0 data writes set the mask again.
        chip.init_step = chip.single ? (chip.needs_icw4 ? 4 : 0) : 3;
        return;
    case 3:
        chip.init_step = chip.needs_icw4 ? 4 : 0;
        return;
    case 4:
        chip.init_step = 0;
        return;
    default:
        chip.mask = value;
    }
}

void Pic8259Pair::raise(int line) {
    if (line < 0 || line > 15)
        return;
    const auto bit = static_cast<uint16_t>(1 << line);
    // Only a rising edge latches: raising a line that is already high does nothing, even after its
    // request was acknowledged.
    if (!(levels_ & bit))
        chips_[line >> 3].request |= static_cast<uint8_t>(1 << (line & 7));
    levels_ |= bit;
    pending_ = find_pending();
}

void Pic8259Pair::lower(int line) {
    if (line < 0 || line > 15)
        return;
    levels_ &= static_cast<uint16_t>(~(1 << line));
    // Lowering a line also withdraws a request not yet taken; a line in service stays so.
    chips_[line >> 3].request &= static_cast<uint8_t>(~(1 << (line & 7)));
    pending_ = find_pending();
}

int Pic8259Pair::pending_on(const Chip& chip) {
    for (int line = 0; line < 8; ++line) {
        const auto bit = static_cast<uint8_t>(1 << line);
        if (chip.in_service & bit)
            return -1;
        if ((chip.request & bit) && !(chip.mask & bit))
            return line;
    }
    return -1;
}

int Pic8259Pair::find_pending() const {
    const Chip& master = chips_[0];
    for (int line = 0; line < 8; ++line) {
        const auto bit = static_cast<uint8_t>(1 << line);
        // Tested before the mask, so a masked line still in service goes on blocking. With the
        // cascade in service, no slave line gets through, whatever its priority.
        if (master.in_service & bit)
            return -1;
        if (master.mask & bit)
            continue;
        if (line == CASCADE_LINE) {
            const int slave_line = pending_on(chips_[1]);
            if (slave_line >= 0)
                return 8 + slave_line;
        } else if (master.request & bit) {
            return line;
        }
    }
    return -1;
}

uint8_t Pic8259Pair::acknowledge(int line) {
    Chip& chip = chips_[line >> 3];
    const auto bit = static_cast<uint8_t>(1 << (line & 7));
    chip.request &= static_cast<uint8_t>(~bit);
    chip.in_service |= bit;
    if (line >= 8)
        chips_[0].in_service |= 1 << CASCADE_LINE;
    pending_ = find_pending();
    return static_cast<uint8_t>(chip.vector_base + (line & 7));
}

} // namespace pc
