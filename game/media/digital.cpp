#include "game/media/digital.h"

#include <cstdio>
#include <initializer_list>

#include "common/at_exit.h"
#include "common/config.h"
#include "common/files.h"
#include "game/media/fatal_error.h"

int16_t digital_ready = 0;
int16_t digital_present = 0;
SoundBlaster game_card;

namespace {

// DSP register offsets from the card's base port.
constexpr uint16_t DSP_RESET = 0x06;
constexpr uint16_t DSP_READ_DATA = 0x0A;
constexpr uint16_t DSP_WRITE = 0x0C;
constexpr uint16_t DSP_READ_STATUS = 0x0E; // reading it also acknowledges the 8-bit interrupt

constexpr int DSP_POLLS = 30000;
constexpr uint32_t EFFECT_LIMIT_BYTES = 60000;
constexpr uint16_t EFFECT_RATE_HZ = 11025;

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

constexpr const char* EFFECT_FILE[SOUND_EFFECT_COUNT] = {
    "CLICK.RAW", "COININ.RAW",  "COINOUT.RAW", "SAIL.RAW",  "ARRIVE.RAW", "STORM.RAW",
    "WRECK.RAW", "SUCCESS.RAW", "FAIL.RAW",    "EVENT.RAW", "WARN.RAW"};

char error_text[80] = "NO ERROR";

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

void set_error(const char* text) {
    std::snprintf(error_text, sizeof error_text, "%s", text);
}

int16_t fail(const char* text) {
    set_error(text);
    return 0;
}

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

// Accumulates the longest run of digits in the given base into a 16-bit field; leaves the
// field alone when there is none. Answers where the scan goes on.
const char* parse_number(const char* at, int base, int16_t* field) {
    uint16_t value = 0;
    bool any = false;
    for (;; ++at) {
        const char c = *at;
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            break;
        }
        value = static_cast<uint16_t>(value * base + digit);
        any = true;
    }
    if (any) {
        *field = static_cast<int16_t>(value);
    }
    return at;
}

} // namespace

const char* sound_error_text() {
    return error_text;
}

void blaster_reset(SoundBlaster* card) {
    card->blaster_found = 0;
    card->blaster_text[0] = '\0';
    card->base_port = card->irq = card->dma8 = card->dma16 = card->midi_port = card->card_type = -1;
    card->present = 0;
    card->dsp_major = card->dsp_minor = 0;
    set_error("NO ERROR");
}

int16_t blaster_parse(SoundBlaster* card) {
    blaster_reset(card);
    const char* text = pc::dos_getenv("BLASTER");
    if (text == nullptr) {
        return fail("BLASTER ENVIRONMENT NOT FOUND");
    }
    std::snprintf(card->blaster_text, sizeof card->blaster_text, "%s", text);
    card->blaster_found = 1;
    const char* at = text;
    while (true) {
        while (*at == ' ' || *at == '\t') {
            ++at;
        }
        if (*at == '\0') {
            break;
        }
        char letter = *at++;
        if (letter >= 'a' && letter <= 'z') {
            letter = static_cast<char>(letter - 'a' + 'A');
        }
        switch (letter) {
        case 'A':
            at = parse_number(at, 16, &card->base_port);
            break;
        case 'I':
            at = parse_number(at, 10, &card->irq);
            break;
        case 'D':
            at = parse_number(at, 10, &card->dma8);
            break;
        case 'H':
            at = parse_number(at, 10, &card->dma16);
            break;
        case 'P':
            at = parse_number(at, 16, &card->midi_port);
            break;
        case 'T':
            at = parse_number(at, 10, &card->card_type);
            break;
        default:
            break;
        }
    }
    if (card->base_port >= 0) {
        set_error("NO ERROR");
        return 1;
    }
    return fail("BLASTER HAS NO BASE PORT");
}

int16_t dsp_reset(int16_t port) {
    pc::outb(static_cast<uint16_t>(port + DSP_RESET), 1);
    pc::delay_ms(1);
    pc::outb(static_cast<uint16_t>(port + DSP_RESET), 0);
    pc::delay_ms(1);
    for (int i = 0; i < DSP_POLLS; ++i) {
        if (pc::inb(static_cast<uint16_t>(port + DSP_READ_STATUS)) & 0x80) {
            if (pc::inb(static_cast<uint16_t>(port + DSP_READ_DATA)) == 0xAA) {
                set_error("NO ERROR");
                return 1;
            }
            return fail("DSP RESET BAD ACK");
        }
    }
    return fail("DSP RESET TIMEOUT");
}

int16_t dsp_write(int16_t port, uint8_t value) {
    for (int i = 0; i < DSP_POLLS; ++i) {
        if (!(pc::inb(static_cast<uint16_t>(port + DSP_WRITE)) & 0x80)) {
            pc::outb(static_cast<uint16_t>(port + DSP_WRITE), value);
            return 1;
        }
    }
    return fail("DSP WRITE TIMEOUT");
}

int16_t dsp_read(int16_t port, uint8_t* value) {
    for (int i = 0; i < DSP_POLLS; ++i) {
        if (pc::inb(static_cast<uint16_t>(port + DSP_READ_STATUS)) & 0x80) {
            *value = pc::inb(static_cast<uint16_t>(port + DSP_READ_DATA));
            return 1;
        }
    }
    return fail("DSP READ TIMEOUT");
}

int16_t dsp_version(int16_t port, int16_t* major, int16_t* minor) {
    // Each byte is stored as soon as it is read: a missing minor keeps the major already read.
    uint8_t value = 0;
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

int16_t blaster_detect(SoundBlaster* card) {
    if (blaster_parse(card) && card->base_port > 0 && dsp_reset(card->base_port)) {
        card->present = 1;
        if (dsp_version(card->base_port, &card->dsp_major, &card->dsp_minor)) {
            set_error("NO ERROR");
        }
        return 1;
    }
    for (const int16_t port : {0x220, 0x240, 0x260, 0x280, 0x210, 0x230}) {
        if (dsp_reset(port)) {
            card->base_port = port;
            card->present = 1;
            dsp_version(port, &card->dsp_major, &card->dsp_minor);
            set_error("NO ERROR");
            return 1;
        }
    }
    card->present = 0;
    return fail("SOUND BLASTER NOT DETECTED");
}

int16_t sample_load(const char* file_name, Sample* sample, uint32_t limit) {
    *sample = Sample{};
    File file;
    if (file_name == nullptr || !file_open(file, file_name, FileMode::READ)) {
        return fail("RAW FILE NOT FOUND");
    }
    const auto close_and_fail = [&](const char* text) {
        file_close(file);
        return fail(text);
    };
    // A length that cannot be read counts as empty; lengths past 2 GiB read back negative.
    const int32_t size = file_size(file);
    if (size == 0 || (size < 0 && file.error != 0)) {
        return close_and_fail("RAW FILE EMPTY");
    }
    const auto bytes_wanted = static_cast<uint32_t>(size);
    if (bytes_wanted > limit || bytes_wanted > 0xFFFF) {
        return close_and_fail("RAW FILE TOO LARGE");
    }
    const pc::FarPtr block = pc::far_alloc(bytes_wanted + 65536);
    if (block.is_null()) {
        return close_and_fail("NOT ENOUGH MEMORY FOR SAMPLE");
    }
    // Place the data where it does not cross a 64 KiB physical page, which DMA cannot do.
    uint32_t data = pc::physical_address(block);
    if ((data & 0xFFFF) + bytes_wanted > 0x10000) {
        data = (data & ~0xFFFFu) + 0x10000;
    }
    uint8_t* bytes = pc::host_pointer(pc::far_pointer(data), bytes_wanted);
    if (bytes == nullptr || file_read(file, bytes, bytes_wanted) != bytes_wanted) {
        pc::far_free(block);
        *sample = Sample{};
        return close_and_fail("RAW READ ERROR");
    }
    file_close(file);
    sample->block = block;
    sample->data = pc::far_pointer(data);
    sample->length = static_cast<uint16_t>(bytes_wanted);
    set_error("NO ERROR");
    return 1;
}

void sample_free(Sample* sample) {
    if (!sample->block.is_null()) {
        pc::far_free(sample->block);
    }
    *sample = Sample{};
}

int16_t dma_program(int16_t channel, pc::FarPtr data, uint16_t length) {
    if (channel < 0 || channel > 3) {
        return fail("BAD 8-BIT DMA CHANNEL");
    }
    if (length == 0) {
        return fail("BAD DMA LENGTH");
    }
    const uint32_t p = pc::physical_address(data);
    if ((p & 0xFFFF) + length > 0x10000) {
        return fail("DMA BUFFER CROSSES 64K PAGE");
    }
    const uint16_t count = static_cast<uint16_t>(length - 1);
    pc::disable_interrupts();
    pc::outb(DMA_MASK, static_cast<uint8_t>(4 + channel));
    pc::outb(DMA_FLIP_FLOP, 0);
    pc::outb(DMA_MODE, static_cast<uint8_t>(0x48 + channel));
    pc::outb(DMA_ADDRESS[channel], static_cast<uint8_t>(p & 0xFF));
    pc::outb(DMA_ADDRESS[channel], static_cast<uint8_t>((p >> 8) & 0xFF));
    pc::outb(DMA_PAGE[channel], static_cast<uint8_t>((p >> 16) & 0xFF));
    pc::outb(DMA_COUNT[channel], static_cast<uint8_t>(count & 0xFF));
    pc::outb(DMA_COUNT[channel], static_cast<uint8_t>(count >> 8));
    pc::outb(DMA_MASK, static_cast<uint8_t>(channel));
    pc::enable_interrupts();
    set_error("NO ERROR");
    return 1;
}

int16_t irq_install(int16_t line, int16_t port) {
    const int vector = vector_of_line(line);
    if (vector < 0) {
        return fail("BAD IRQ NUMBER");
    }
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
    set_error("NO ERROR");
    return 1;
}

void irq_remove() {
    if (!hook.installed) {
        return;
    }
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

int16_t sample_play(SoundBlaster* card, Sample* sample, uint16_t rate) {
    if (card == nullptr || sample == nullptr) {
        return fail("BAD SOUND ARGUMENT");
    }
    if (!card->present) {
        return fail("SOUND BLASTER NOT PRESENT");
    }
    if (card->base_port <= 0) {
        return fail("BAD BASE PORT");
    }
    if (card->irq < 0) {
        return fail("IRQ UNKNOWN");
    }
    if (card->dma8 < 0 || card->dma8 > 3) {
        return fail("BAD 8-BIT DMA CHANNEL");
    }
    if (sample->data.is_null() || sample->length == 0) {
        return fail("EMPTY SAMPLE");
    }
    const uint32_t clamped = rate < 4000 ? 4000 : (rate > 22050 ? 22050 : rate);
    const uint32_t period = 1000000 / clamped;
    const uint8_t time_constant = static_cast<uint8_t>(256 - period);

    if (!irq_install(card->irq, card->base_port)) {
        return 0;
    }
    const int16_t port = card->base_port;
    const uint16_t count = static_cast<uint16_t>(sample->length - 1);
    bool started = dma_program(card->dma8, sample->data, sample->length) && dsp_write(port, 0xD1) &&
                   dsp_write(port, 0x40) && dsp_write(port, time_constant);
    if (started) {
        hook.done = 0;
        started = dsp_write(port, 0x14) && dsp_write(port, static_cast<uint8_t>(count & 0xFF)) &&
                  dsp_write(port, static_cast<uint8_t>(count >> 8));
    }
    if (!started) {
        irq_remove(); // keeps the failing step's error text
        return 0;
    }
    const uint32_t limit_ms = static_cast<uint32_t>(sample->length) * 1000u / clamped + 1000u;
    for (uint32_t waited = 0; !hook.done && waited < limit_ms; ++waited) {
        pc::delay_ms(1);
    }
    if (hook.done) {
        dsp_write(port, 0xD3);
        irq_remove();
        set_error("NO ERROR");
        return 1;
    }
    dsp_write(port, 0xD0);
    irq_remove();
    return fail("PLAYBACK TIMEOUT");
}

void digital_start() {
    at_exit(digital_end, RELEASE_DIGITAL_SOUND, false);
    digital_ready = 0;
    digital_present = 0;
    if (!sound_enabled) {
        return;
    }
    blaster_reset(&game_card);
    digital_present = blaster_detect(&game_card) ? 1 : 0;
    digital_ready = 1;
}

void digital_end() {
    digital_present = 0;
    digital_ready = 0;
}

int16_t play_effect(SoundEffect effect) {
    if (!sound_enabled || !digital_ready || !digital_present || effect < 0 ||
        effect >= SOUND_EFFECT_COUNT) {
        return 0;
    }
    Sample sample{};
    if (!sample_load(EFFECT_FILE[effect], &sample, EFFECT_LIMIT_BYTES)) {
        return 0;
    }
    const int16_t played = sample_play(&game_card, &sample, EFFECT_RATE_HZ);
    sample_free(&sample);
    return played;
}

void play_click() {
    play_effect(CLICK);
}
