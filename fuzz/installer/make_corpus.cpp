// Writes the installer fuzzer's seed corpus: small disk sets, whole and damaged.
#include "disk_set_input.h"
#include "seed_corpus.h"

#include <string>

using namespace quilmor;
using namespace quilmor::testing;

namespace {

bool write(const std::string& dir, const char* name, const Bytes& bytes) {
    return write_seed(dir, name, bytes.data(), bytes.size());
}

Bytes stream(const SetBuilder& set) {
    Bytes out;
    for (const Disk& disk : set.disks())
        out.insert(out.end(), disk.archive.begin() + ARCHIVE_HEADER_SIZE, disk.archive.end());
    return out;
}

bool write_corpus(const std::string& dir) {
    SetBuilder whole;
    whole.header().file("A\\B.DAT", pattern(300)).file("C:\\X", {}).file("/D/E", pattern(5)).end();
    const Bytes all = stream(whole);
    const size_t cut = all.size() / 2;
    SetBuilder traversal;
    traversal.header().file("GAME\\..\\..\\X.DAT", pattern(3)).end();

    bool ok = write(dir, "one_disk", disk_set_seed({all}));
    ok &= write(dir, "two_disks",
                disk_set_seed({Bytes(all.begin(), all.begin() + 1 + 40 + 1),
                               Bytes(all.begin() + 1 + 40 + 1, all.end())}));
    ok &= write(dir, "cut_inside",
                disk_set_seed(
                    {Bytes(all.begin(), all.begin() + cut), Bytes(all.begin() + cut, all.end())}));
    ok &= write(dir, "traversal", disk_set_seed({stream(traversal)}, true));
    // A disk ending between a chunk's length and its data, the file's first chunk still to be
    // written when the next disk comes.
    const Bytes content = pattern(5000);
    SetBuilder split;
    split.header()
        .begin("A.DAT", 5000)
        .chunk(Bytes(content.begin(), content.begin() + 4096))
        .chunk_length(904);
    const Bytes before = stream(split);
    SetBuilder rest;
    rest.raw(Bytes(content.begin() + 4096, content.end())).tag(TAG_FILE_END).end();
    ok &= write(dir, "cut_before_data", disk_set_seed({before, stream(rest)}));
    // Raw: DISK.ID and the archive as they are.
    const Disk disk = whole.disks()[0];
    Bytes raw = {4};
    for (const Bytes* block : {&disk.disk_id, &disk.archive}) {
        raw.push_back(static_cast<uint8_t>(block->size()));
        raw.push_back(static_cast<uint8_t>(block->size() >> 8));
        raw.insert(raw.end(), block->begin(), block->end());
    }
    ok &= write(dir, "raw", raw);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    return seed_corpus_main(argc, argv, write_corpus);
}
