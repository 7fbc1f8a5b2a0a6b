/*
 * Loads a raw sound file into memory that DMA can reach and plays it on the card, waiting until it
 * ends. sample_load finds a stretch inside one 64 KiB page, sample_play programs the DMA channel
 * and the card's DSP, and sample_free gives the block back. Failures found here leave their reason
 * in the shared sound error text.
 */
#include "sample.h"

#include "dsp.h"
#include "files.h"
#include "services.h"
#include "sound_error.h"

// The sample is cleared without freeing what it held, so one already loaded must go through
// sample_free first.
int16_t sample_load(const char* file_name, Sample* sample, uint32_t limit) {
    *sample = Sample{};
    File file;
    if (file_name == nullptr || !file_open(file, file_name, FileMode::READ)) {
        return sound_failure("RAW FILE NOT FOUND");
    }
    const auto close_and_fail = [&](const char* text) {
        file_close(file);
        return sound_failure(text);
    };
    // A length that cannot be read counts as empty; lengths past 2 GiB read back negative.
    const int32_t size = file_size(file);
    if (size == 0 || (size < 0 && file.error != 0)) {
        return close_and_fail("RAW FILE EMPTY");
    }
    // A negative length becomes a huge unsigned one, which the next check refuses.
    const auto bytes_wanted = static_cast<uint32_t>(size);
    if (bytes_wanted > limit || bytes_wanted > 0xFFFF) {
        return close_and_fail("RAW FILE TOO LARGE");
    }
    // The extra 64 KiB leave room to move the data up to the next page.
    const pc::FarPtr block = far_alloc(bytes_wanted + 65536);
    if (block.is_null()) {
        return close_and_fail("NOT ENOUGH MEMORY FOR SAMPLE");
    }
    // Place the data where it does not cross a 64 KiB physical page, which DMA cannot do.
    uint32_t data = pc::physical_address(block);
    // 0x2000 bytes at 0x1F000 would end past 0x20000, so they move to 0x20000 itself.
    if ((data & 0xFFFF) + bytes_wanted > 0x10000) {
        data = (data & ~0xFFFFu) + 0x10000;
    }
    uint8_t* bytes = pc::host_pointer(pc::far_pointer(data), bytes_wanted);
    if (bytes == nullptr || file_read(file, bytes, bytes_wanted) != bytes_wanted) {
        ::far_free(block); // not pc::far_free, which the argument brings in
        *sample = Sample{};
        return close_and_fail("RAW READ ERROR");
    }
    file_close(file);
    // Both pointers are kept: data is what plays, but only block may be handed to far_free.
    sample->block = block;
    sample->data = pc::far_pointer(data);
    sample->length = static_cast<uint16_t>(bytes_wanted);
    set_sound_error("NO ERROR");
    return 1;
}

void sample_free(Sample* sample) {
    if (!sample->block.is_null()) {
        ::far_free(sample->block);
    }
    *sample = Sample{};
}

int16_t sample_play(SoundBlaster* card, Sample* sample, uint16_t rate) {
    if (card == nullptr || sample == nullptr) {
        return sound_failure("BAD SOUND ARGUMENT");
    }
    if (!card->present) {
        return sound_failure("SOUND BLASTER NOT PRESENT");
    }
    if (card->base_port <= 0) {
        return sound_failure("BAD BASE PORT");
    }
    if (card->irq < 0) {
        return sound_failure("IRQ UNKNOWN");
    }
    if (card->dma8 < 0 || card->dma8 > 3) {
        return sound_failure("BAD 8-BIT DMA CHANNEL");
    }
    if (sample->data.is_null() || sample->length == 0) {
        return sound_failure("EMPTY SAMPLE");
    }
    // The limits keep the time constant within a byte: 4000 gives a period of 250 and a constant
    // of 6, 22050 gives 45 and 211.
    const uint32_t clamped = rate < 4000 ? 4000 : (rate > 22050 ? 22050 : rate);
    const uint32_t period = 1000000 / clamped;
    const uint8_t time_constant = static_cast<uint8_t>(256 - period);

    if (!irq_install(card->irq, card->base_port)) {
        return 0;
    }
    const int16_t port = card->base_port;
    // The card takes the length less one; the check for an empty sample keeps this from wrapping.
    const uint16_t count = static_cast<uint16_t>(sample->length - 1);
    bool started = dma_program(card->dma8, sample->data, sample->length) && dsp_write(port, 0xD1) &&
                   dsp_write(port, 0x40) && dsp_write(port, time_constant);
    if (started) {
        // Cleared just before the start command, so that an earlier interrupt is not taken for the
        // end of this sample.
        irq_clear_done();
        started = dsp_write(port, 0x14) && dsp_write(port, static_cast<uint8_t>(count & 0xFF)) &&
                  dsp_write(port, static_cast<uint8_t>(count >> 8));
    }
    if (!started) {
        irq_remove(); // keeps the failing step's error text
        return 0;
    }
    // The playing time plus a second of grace: 22050 bytes at 11025 wait at most 3000 ms.
    const uint32_t limit_ms = static_cast<uint32_t>(sample->length) * 1000u / clamped + 1000u;
    for (uint32_t waited = 0; !irq_done() && waited < limit_ms; ++waited) {
        delay_ms(1);
    }
    if (irq_done()) {
        dsp_write(port, 0xD3);
        irq_remove();
        set_sound_error("NO ERROR");
        return 1;
    }
    // No interrupt came, so the transfer is halted before the handler is removed.
    dsp_write(port, 0xD0);
    irq_remove();
    return sound_failure("PLAYBACK TIMEOUT");
}
