// QUILMOR, the installer: asks for the disks, reads the archive's header, takes the
// destination, and copies every file with its progress on screen.
#pragma once

#include "media.h"

namespace quilmor {

// The machine's DOS file services.
class DosFileServices final : public FileServices {
  public:
    uint16_t open_read(const char* name, uint16_t& handle) override;
    uint16_t create(const char* name, uint16_t& handle) override;
    uint16_t read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) override;
    uint16_t write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) override;
    uint16_t seek(uint16_t handle, int32_t offset, SeekFrom from, uint32_t& position) override;
    uint16_t close(uint16_t handle) override;
    uint16_t mkdir(const char* name) override;
};

// The installer's screens on the text screen, and its keys from the BIOS keyboard.
class ScreenView : public InstallView {
  public:
    void show(Shown what, const Installation& state) override;
    bool enter_or_esc() override;

  private:
    // The bars and disk number as on screen while copying, so that the redraws after every item
    // and chunk are skipped when they would write the same cells again; -1 once cleared.
    int shown_total_ = -1;
    int shown_disk_ = -1;
    int shown_file_ = -1;
};

// The whole installation on the given services; ends through DOS exit.
[[noreturn]] void run_installer(FileServices& files, InstallView& view);

// The program; it ends through DOS exit: 0 after success or cancellation, 1 after damaged data
// or a DOS error.
int quilmor_main();

} // namespace quilmor
