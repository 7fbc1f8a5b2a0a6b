// Installation disks and a hard disk in memory, for driving the disk reading without the
// machine: SetBuilder writes a record stream and cuts it into disks, MemoryFiles serves the
// disk in the drive and keeps what the installer creates, and ScriptedView answers the disk
// prompts, putting the asked-for disk in the drive first.
#pragma once

#include "media.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quilmor::testing {

using Bytes = std::vector<uint8_t>;

struct Disk {
    Bytes disk_id;
    Bytes archive;
    uint8_t number = 1; // names the archive file
};

class SetBuilder {
  public:
    SetBuilder& header(const std::string& product = "VELMARO",
                       const std::string& directory = "C:\\VELMARO",
                       const std::string& program = "velmaro");
    SetBuilder& tag(uint8_t tag);
    SetBuilder& text(const std::string& value, size_t size);
    SetBuilder& begin(const std::string& name, uint32_t size);
    SetBuilder& chunk(const Bytes& data);
    SetBuilder& chunk_length(uint16_t length); // the length alone, for damaged streams
    SetBuilder& raw(const Bytes& bytes);
    SetBuilder& file(const std::string& name, const Bytes& content); // begin, 4096-byte chunks, end
    SetBuilder& end();
    size_t size() const { return stream_.size(); }

    // The stream cut at the given offsets into disks of one set.
    std::vector<Disk> disks(const std::vector<size_t>& cuts = {}) const;

  private:
    Bytes stream_;
};

Bytes disk_id(uint8_t disk, uint8_t count, const std::string& set_id = "TESTSET0TESTSET0TESTSET0");
Bytes archive_header(uint8_t disk, uint8_t count, const std::string& set_id = "TESTSET0");
Bytes pattern(size_t size, uint8_t seed = 1);

class MemoryFiles final : public FileServices {
  public:
    std::map<std::string, Bytes> drive;     // the disk in the floppy drive (current directory)
    std::map<std::string, Bytes> installed; // files created, by the path the installer used
    std::set<std::string> directories;      // directories made
    std::vector<std::string> created_order; // every create and mkdir, in order

    uint16_t read_error = 0;      // answered by reads when set
    size_t write_room = SIZE_MAX; // bytes the hard disk still takes
    uint16_t mkdir_error = 0;     // answered by mkdir of a new directory when set

    void insert(const Disk& disk);
    int open_count() const;

    uint16_t open_read(const char* name, uint16_t& handle) override;
    uint16_t create(const char* name, uint16_t& handle) override;
    uint16_t read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) override;
    uint16_t write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) override;
    uint16_t seek(uint16_t handle, int32_t offset, SeekFrom from, uint32_t& position) override;
    uint16_t close(uint16_t handle) override;
    uint16_t mkdir(const char* name) override;

  private:
    struct Open {
        Bytes* data = nullptr;
        size_t position = 0;
        bool in_use = false;
    };
    bool parent_exists(const std::string& path) const;
    std::vector<Open> handles_;
};

// Answers every disk prompt by putting the asked-for disk in the drive and pressing Enter,
// unless `answer` decides otherwise (false: ESC). Records what was shown.
class ScriptedView final : public InstallView {
  public:
    ScriptedView(MemoryFiles& files, std::vector<Disk> disks);
    std::vector<Shown> shown;
    std::vector<uint8_t> prompts;         // the disk asked for, at each prompt
    std::vector<uint8_t> total_at_prompt; // the total bar as last drawn, at each prompt
    std::vector<uint8_t> total_accepted;  // the total bar right after each accepted disk
    std::function<bool(uint8_t disk, int attempt)> answer;

    void show(Shown what, const Installation& state) override;
    bool enter_or_esc() override;

  private:
    MemoryFiles& files_;
    std::vector<Disk> disks_;
    uint8_t asked_ = 0;
    uint8_t total_drawn_ = 0;
    int attempt_ = 0;
};

} // namespace quilmor::testing
