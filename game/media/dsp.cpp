/*
 * Talks to the sound card's DSP, programs the DMA controller for a block of sample data and
 * catches the interrupt that signals its end. The DSP calls take the base port each time and keep
 * no state, while the interrupt side keeps one hook with everything needed to undo it. irq_install
 * comes before waiting on irq_done, and irq_remove puts the old vector and masks back.
 */
#include "dsp.h"

#include "services.h"
#include "sound_error.h"

namespace {

// DSP register offsets from the card's base port.
constexpr uint16_t DSP_RESET = 0x06;
constexpr uint16_t DSP_READ_DATA = 0x0A;
constexpr uint16_t DSP_WRITE = 0x0C;
constexpr uint16_t DSP_READ_STATUS = 0x0E; // reading it also acknowledges the 8-bit interrupt

// Bounds the number of status reads, so a port where nothing answers ends in an error instead of
// an endless wait.
constexpr int DSP_POLLS = 30000;

constexpr uint16_t PIC_MASTER_COMMAND = 0x20;
constexpr uint16_t PIC_MASTER_MASK = 0x21;
constexpr uint16_t PIC_SLAVE_COMMAND = 0xA0;
constexpr uint16_t PIC_SLAVE_MASK = 0xA1;
constexpr uint8_t PIC_END_OF_INTERRUPT = 0x20;

constexpr uint16_t DMA_MASK = 0x0A;
constexpr uint16_t DMA_MODE = 0x0B;
constexpr uint16_t DMA_FLIP_FLOP = 0x0C;
constexpr uint16_t DMA_ADDRESS[4] = {0x00, 0x02, 0x04, 0x06};
constexpr uint16_t DMA_COUNT[4] = {0x01, 0x03, 0x05, 0x07};
constexpr uint16_t DMA_PAGE[4] = {0x87, 0x83, 0x81, 0x82};

// Holds one hooked line at a time. The done flag is volatile because the interrupt handler sets it
// while other code polls it.
struct InterruptHook {
    int16_t installed = 0;
    int16_t line = -1;
    int16_t port = 0;
    volatile int16_t done = 0;
    uint8_t saved_master_mask = 0;
    uint8_t saved_slave_mask = 0;
    pc::InterruptHandler saved_vector = nullptr;
};
InterruptHook hook;

int vector_of_line(int16_t line) {
    if (line >= 0 && line <= 7) {
        return 8 + line;
    }
    if (line >= 8 && line <= 15) {
        return 0x68 + line;
    }
    return -1;
}

void completion_handler() {
    if (hook.port > 0) {
        pc::inb(static_cast<uint16_t>(hook.port + DSP_READ_STATUS));
    }
    hook.done = 1;
    if (hook.line >= 8) {
        pc::outb(PIC_SLAVE_COMMAND, PIC_END_OF_INTERRUPT);
    }
    pc::outb(PIC_MASTER_COMMAND, PIC_END_OF_INTERRUPT);
}

} // namespace

// Pulses the reset register, then waits for bit 7 of the status, which says that a byte is ready.
// The first byte alone decides: 0xAA means a DSP is there, and another value fails without further
// polling.
int16_t dsp_reset(int16_t port) {
    pc::outb(static_cast<uint16_t>(port + DSP_RESET), 1);
    delay_ms(1);
    pc::outb(static_cast<uint16_t>(port + DSP_RESET), 0);
    delay_ms(1);
    for (int i = 0; i < DSP_POLLS; ++i) {
        if (pc::inb(static_cast<uint16_t>(port + DSP_READ_STATUS)) & 0x80) {
            if (pc::inb(static_cast<uint16_t>(port + DSP_READ_DATA)) == 0xAA) {
                set_sound_error("NO ERROR");
                return 1;
            }
            return sound_failure("DSP RESET BAD ACK");
        }
    }
    return sound_failure("DSP RESET TIMEOUT");
}

int16_t dsp_write(int16_t port, uint8_t value) {
    for (int i = 0; i < DSP_POLLS; ++i) {
        // Bit 7 set means the DSP is still busy and cannot take a byte yet.
        if (!(pc::inb(static_cast<uint16_t>(port + DSP_WRITE)) & 0x80)) {
            pc::outb(static_cast<uint16_t>(port + DSP_WRITE), value);
            return 1;
        }
    }
    return sound_failure("DSP WRITE TIMEOUT");
}

int16_t dsp_read(int16_t port, uint8_t* value) {
    for (int i = 0; i < DSP_POLLS; ++i) {
        if (pc::inb(static_cast<uint16_t>(port + DSP_READ_STATUS)) & 0x80) {
            *value = pc::inb(static_cast<uint16_t>(port + DSP_READ_DATA));
            return 1;
        }
    }
    return sound_failure("DSP READ TIMEOUT");
}

int16_t dsp_version(int16_t port, int16_t* major, int16_t* minor) {
    // Each byte is stored as soon as it is read: a missing minor keeps the major already read.
    uint8_t value = 0;
    // Command 0xE1 makes the DSP send its version as two bytes, the major number first.
    if (!dsp_write(port, 0xE1) || !dsp_read(port, &value)) {
        return 0;
    }
    *major = value;
    if (!dsp_read(port, &value)) {
        return 0;
    }
    *minor = value;
    return 1;
}

int16_t dma_program(int16_t channel, pc::FarPtr data, uint16_t length) {
    if (channel < 0 || channel > 3) {
        return sound_failure("BAD 8-BIT DMA CHANNEL");
    }
    if (length == 0) {
        return sound_failure("BAD DMA LENGTH");
    }
    const uint32_t p = pc::physical_address(data);
    // The controller's address counter is 16 bits wide and does not carry into the page register.
    // From 0x1FF00, 0x100 bytes just fit, as 0xFF00 + 0x100 = 0x10000; one byte more is refused.
    if ((p & 0xFFFF) + length > 0x10000) {
        return sound_failure("DMA BUFFER CROSSES 64K PAGE");
    }
    // The 8237 counts down past zero, so it takes the length less one.
    const uint16_t count = static_cast<uint16_t>(length - 1);
    // The address and count go out as two byte writes that share one flip-flop. An interrupt
    // handler using the controller in between could mix up the low and high bytes.
    pc::disable_interrupts();
    // Adding 4 masks the channel while its registers change; the write without it at the end lets
    // the channel run again.
    pc::outb(DMA_MASK, static_cast<uint8_t>(4 + channel));
    // Any write here resets the flip-flop, so that the next byte is taken as a low one.
    pc::outb(DMA_FLIP_FLOP, 0);
    pc::outb(DMA_MODE, static_cast<uint8_t>(0x48 + channel));
    pc::outb(DMA_ADDRESS[channel], static_cast<uint8_t>(p & 0xFF));
    pc::outb(DMA_ADDRESS[channel], static_cast<uint8_t>((p >> 8) & 0xFF));
    pc::outb(DMA_PAGE[channel], static_cast<uint8_t>((p >> 16) & 0xFF));
    pc::outb(DMA_COUNT[channel], static_cast<uint8_t>(count & 0xFF));
    pc::outb(DMA_COUNT[channel], static_cast<uint8_t>(count >> 8));
    pc::outb(DMA_MASK, static_cast<uint8_t>(channel));
    pc::enable_interrupts();
    set_sound_error("NO ERROR");
    return 1;
}

// Pair each install with irq_remove before the next: a second install on the same line would save
// completion_handler itself as the old vector.
int16_t irq_install(int16_t line, int16_t port) {
    const int vector = vector_of_line(line);
    if (vector < 0) {
        return sound_failure("BAD IRQ NUMBER");
    }
    // Filled in before the vector is set, because the handler reads the line and the port.
    hook.line = line;
    hook.port = port;
    hook.done = 0;
    hook.saved_master_mask = pc::inb(PIC_MASTER_MASK);
    hook.saved_slave_mask = pc::inb(PIC_SLAVE_MASK);
    pc::disable_interrupts();
    hook.saved_vector = pc::get_vector(static_cast<uint8_t>(vector));
    pc::set_vector(static_cast<uint8_t>(vector), completion_handler);
    if (line >= 8) {
        pc::outb(PIC_SLAVE_MASK, static_cast<uint8_t>(hook.saved_slave_mask & ~(1u << (line - 8))));
        pc::outb(PIC_MASTER_MASK, static_cast<uint8_t>(hook.saved_master_mask & ~(1u << 2)));
    } else {
        pc::outb(PIC_MASTER_MASK, static_cast<uint8_t>(hook.saved_master_mask & ~(1u << line)));
    }
    pc::enable_interrupts();
    hook.installed = 1;
    set_sound_error("NO ERROR");
    return 1;
}

void irq_remove() {
    if (!hook.installed) {
        return;
    }
    // Interrupts stay off until both the vector and the masks are back. The masks return to their
    // values from irq_install, so changes made to them in between are undone.
    pc::disable_interrupts();
    const int vector = vector_of_line(hook.line);
    if (vector >= 0) {
        pc::set_vector(static_cast<uint8_t>(vector), hook.saved_vector);
    }
    pc::outb(PIC_MASTER_MASK, hook.saved_master_mask);
    pc::outb(PIC_SLAVE_MASK, hook.saved_slave_mask);
    pc::enable_interrupts();
    hook.installed = 0;
    hook.line = -1;
    hook.port = 0;
}

// Call this before starting a new block, or irq_done still answers for the previous one.
void irq_clear_done() {
    hook.done = 0;
}

bool irq_done() {
    return hook.done != 0;
}
