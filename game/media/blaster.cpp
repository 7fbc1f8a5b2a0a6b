/*
 * Reads the card settings from the BLASTER text and confirms that a card is there by resetting its
 * DSP. blaster_detect starts with blaster_parse, which clears the record before it fills it, so
 * nothing from an earlier call survives. If the port named there does not answer, a fixed list of
 * ports is tried. A return of 0 goes with a sound error text that gives the reason.
 */
#include "blaster.h"

#include <cstdio>
#include <initializer_list>

#include "dsp.h"
#include "services.h"
#include "sound_error.h"

namespace {

// Accumulates the longest run of digits in the given base into a 16-bit field; leaves the
// field alone when there is none. Answers where the scan goes on.
const char* parse_number(const char* at, int base, int16_t* field) {
    // Each digit shifts the earlier ones up by one place of the base: "220" in base 16 goes 2, 34,
    // 544, which is 0x220. More digits than 16 bits can hold wrap around.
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
        // The string's closing zero is no digit either, so the scan stops on it and never runs
        // past the end.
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

void blaster_reset(SoundBlaster* card) {
    card->blaster_found = 0;
    card->blaster_text[0] = '\0';
    card->base_port = card->irq = card->dma8 = card->dma16 = card->midi_port = card->card_type = -1;
    card->present = 0;
    card->dsp_major = card->dsp_minor = 0;
    set_sound_error("NO ERROR");
}

int16_t blaster_parse(SoundBlaster* card) {
    blaster_reset(card);
    const char* text = get_environment("BLASTER");
    if (text == nullptr) {
        return sound_failure("BLASTER ENVIRONMENT NOT FOUND");
    }
    // Only this copy is cut to 79 characters; the scan below reads the whole text.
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
        // "A220 I5 D1" gives base_port 0x220, irq 5 and dma8 1. A repeated letter overwrites its
        // earlier value, and a setting without digits keeps the -1 from the reset. Unknown
        // characters are stepped over one at a time.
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
        set_sound_error("NO ERROR");
        return 1;
    }
    return sound_failure("BLASTER HAS NO BASE PORT");
}

int16_t blaster_detect(SoundBlaster* card) {
    // Port 0 passes the parse but is not probed here.
    if (blaster_parse(card) && card->base_port > 0 && dsp_reset(card->base_port)) {
        card->present = 1;
        // The version is extra: a card that resets but does not report one still counts as
        // present, with the unread numbers left at 0.
        if (dsp_version(card->base_port, &card->dsp_major, &card->dsp_minor)) {
            set_sound_error("NO ERROR");
        }
        return 1;
    }
    // The first port that answers replaces base_port, while the interrupt and DMA settings stay as
    // the variable gave them, or -1.
    for (const int16_t port : {0x220, 0x240, 0x260, 0x280, 0x210, 0x230}) {
        if (dsp_reset(port)) {
            card->base_port = port;
            card->present = 1;
            dsp_version(port, &card->dsp_major, &card->dsp_minor);
            set_sound_error("NO ERROR");
            return 1;
        }
    }
    card->present = 0;
    return sound_failure("SOUND BLASTER NOT DETECTED");
}
