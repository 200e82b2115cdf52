/*
 * Builds 51-byte block frames: group, opcode and 0x01, then four little-endian 32-bit fields
 * (total, sequence, start address, end address) at offsets 3, 7, 11 and 15, then 32 data bytes at
 * offset 19. It also counts and cuts image blocks and tests reply prefixes.
 */
#include "upgrade/BlockPayloads.h"

#include <algorithm>

namespace veltra::upgrade {

namespace {

void putLe32(std::uint8_t* at, std::uint32_t value)
{
    // The lowest byte comes first: 0x08004000 is stored as 00 40 00 08.
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

BlockPayload blockPayload(std::uint8_t group, std::uint8_t opcode, std::uint32_t total,
                          std::uint32_t sequence, std::uint32_t start, const Block& data)
{
    BlockPayload p{};
    p[0] = group;
    p[1] = opcode;
    p[2] = 0x01;
    putLe32(&p[3], total);
    putLe32(&p[7], sequence);
    putLe32(&p[11], start);
    // The end address is inclusive: start + 31.
    putLe32(&p[15], start + kBlockBytes - 1);
    std::copy(data.begin(), data.end(), p.begin() + 19);
    return p;
}

} // namespace

std::size_t blockCount(std::int64_t length)
{
    if (length <= 0)
        return 0;
    // The count rounds up, so 33 bytes need 2 blocks; the 64-bit sum avoids overflow near the top
    // of the range.
    return std::size_t((length + std::int64_t(kBlockBytes) - 1) / std::int64_t(kBlockBytes));
}

BlockPayload firmwareBlockPayload(std::uint32_t total, std::uint32_t sequence,
                                  std::uint32_t blockIndex, const Block& data)
{
    // Block 2 starts at 0x08004000 + 64 = 0x08004040.
    return blockPayload(0x05, 0xA0, total, sequence,
                        kFlashBlockBase + std::uint32_t(kBlockBytes) * blockIndex, data);
}

BlockPayload databaseBlockPayload(std::uint32_t total, std::uint32_t sequence,
                                  std::uint32_t blockIndex, const Block& data)
{
    // Database offsets have no base: block 197 starts at 6304.
    return blockPayload(0x05, 0x2F, total, sequence, std::uint32_t(kBlockBytes) * blockIndex, data);
}

std::array<std::uint8_t, 11> readRequestPayload()
{
    // Brace initialisation zeroes the tail before the two addresses fill bytes 3 to 10.
    std::array<std::uint8_t, 11> p{0x05, 0xA0, 0x00};
    putLe32(&p[3], 0x08000000);
    putLe32(&p[7], 0x08020000);
    return p;
}

std::vector<Block> cutBlocks(const std::vector<std::uint8_t>& bytes, std::size_t origin,
                             std::size_t count)
{
    // The blocks are pre-zeroed, so a short last block and any block past the data stay zero; the
    // loop stops at the first block that starts beyond the bytes.
    std::vector<Block> blocks(count, Block{});
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t from = origin + i * kBlockBytes;
        if (from >= bytes.size())
            break;
        const std::size_t n = std::min(kBlockBytes, bytes.size() - from);
        std::copy_n(bytes.begin() + std::ptrdiff_t(from), n, blocks[i].begin());
    }
    return blocks;
}

bool startsWith(const std::vector<std::uint8_t>& payload, const std::array<std::uint8_t, 3>& head)
{
    // The size check runs first, so a short payload is never read past its end.
    return payload.size() >= head.size() && std::equal(head.begin(), head.end(), payload.begin());
}

} // namespace veltra::upgrade
