#include "engine/data/iff_packed.h"

#include <algorithm>
#include <cstring>

#include "engine/core/display.h"
#include "engine/data/huffman_strings.h"
#include "engine/data/inflate_chunk.h"
#include "engine/data/lz_unpack.h"
#include "engine/memory/memory.h"

#include <zlib.h>

namespace {

uint8_t* g_shared_buffer = nullptr;  // INFLATE_WINDOW bytes

void* zlib_alloc(void*, unsigned items, unsigned size) {
  if (size && items > MEM_MAX_REQUEST / size) return nullptr;
  return mem_try_alloc(size_t(items) * size);
}

void zlib_free(void*, void* address) { mem_free(address); }

uint8_t* shared_buffer() {
  init_inflate();
  return g_shared_buffer;
}

// The end of the current chunk's data, never past the end of the file.
int64_t chunk_end(const IFF_FILE* file) {
  return std::min<int64_t>(file->m_ChunkStart + 8 + std::max(file->m_ChunkSize, 0), file->m_Size);
}

[[noreturn]] void bad_chunk(const IFF_FILE* file, const char* why) {
  iff_fatal("Bad packed chunk %s in file: %s (%s)\n", iff_id_text(file->m_ChunkId).text, file->m_Path, why);
}

}  // namespace

void init_inflate() {
  if (g_shared_buffer) return;
  ves::inflate_set_allocator(zlib_alloc, zlib_free);
  g_shared_buffer = static_cast<uint8_t*>(mem_alloc(ves::INFLATE_WINDOW));
}

void free_inflate() {
  if (!g_shared_buffer) return;
  mem_free(g_shared_buffer);
  g_shared_buffer = nullptr;
  ves::inflate_set_allocator(nullptr, nullptr);
}

// ---- "Def!" chunks

int read_deflate_header(IFF_FILE* file, uint32_t* size) {
  uint8_t magic[4] = {};
  file->iff_read(magic, 4);
  if (!ves::is_deflate_magic(magic)) return 0;
  *size = file->iff_read_u32();
  return 1;
}

int inflate_chunk(IFF_FILE* file, void* output, uint32_t size) {
  const uint32_t packed = file->iff_read_u32();
  // The packed bytes lie inside the chunk being read, or inside the file
  // when the position is not in the current chunk.
  const int64_t data = file->m_ChunkStart + 8;
  const int64_t end = file->m_Logical >= data && file->m_Logical <= chunk_end(file) ? chunk_end(file)
                                                                                    : file->m_Size;
  if (file->m_Logical > end || packed > end - file->m_Logical) bad_chunk(file, "packed size past its end");
  if (!ves::deflate_sizes_plausible(size, packed)) ves::inflate_exit({Z_DATA_ERROR, false, false});
  auto* out = static_cast<uint8_t*>(output);
  // Where the packed bytes fit in the heaps, they are read at once and
  // inflated in one call; feeding zlib window by window costs it time.
  if (auto* whole = static_cast<uint8_t*>(packed ? mem_try_alloc(packed) : nullptr)) {
    file->iff_read(whole, int32_t(packed));
    const ves::INFLATE_RESULT r = ves::inflate_whole(whole, packed, out, size);
    mem_free(whole);
    // A stream that needs more than its packed bytes asks for 0 more, as
    // the windowed reading does.
    uint8_t none;
    if (r.m_Truncated) file->iff_read(&none, 0);
    if (r.m_InitFailed || r.m_Code != 0) ves::inflate_exit(r);
    return 0;
  }
  auto read = [file](uint8_t* buffer, size_t n) -> size_t { return size_t(file->iff_read(buffer, int32_t(n))); };
  ves::INFLATE_RESULT r = ves::inflate_stream(read, packed, out, size, shared_buffer());
  if (r.m_InitFailed || r.m_Code != 0) ves::inflate_exit(r);
  return 0;
}

void* iff_load_inflated_chunk(IFF_FILE* file) {
  const int32_t n = file->m_ChunkSize;
  if (n < 0) bad_chunk(file, "negative size");
  if (n > file->iff_bytes_left()) bad_chunk(file, "size past the end of the file");
  const int64_t start = file->m_Logical;
  uint32_t size = 0;
  if (n >= 4 && read_deflate_header(file, &size)) {
    // More than the chunk's bytes can unpack to is bad data, found before
    // the buffer is taken.
    if (!ves::deflate_sizes_plausible(size, uint64_t(std::max<int64_t>(chunk_end(file) - file->m_Logical, 0))))
      ves::inflate_exit({Z_DATA_ERROR, false, false});
    auto* data = file->iff_chunk_memory(size);
    inflate_chunk(file, data, size);
    return data;
  }
  // Any other chunk (too short for the marker, or without it): its own bytes.
  file->m_Logical = start;
  auto* data = static_cast<uint8_t*>(file->iff_chunk_memory(size_t(n)));
  if (n) file->iff_read(data, n);
  return data;
}

// ---- LZ chunks

uint32_t iff_unpack_lz_chunk(IFF_FILE* file, uint8_t* buffer, size_t capacity) {
  const int32_t n = file->m_ChunkSize;
  if (n < int32_t(ves::LZ_SHORT_HEADER_SIZE)) bad_chunk(file, "LZ stream shorter than its header");
  uint8_t head[ves::LZ_LONG_HEADER_SIZE];
  const int64_t start = file->m_Logical;
  const int32_t got = file->iff_read(head, std::min<int32_t>(n, sizeof head));
  file->m_Logical = start;
  ves::LZ_HEADER h;
  if (!ves::lz_read_header(head, size_t(got), &h)) bad_chunk(file, "LZ stream shorter than its header");
  if (uint64_t(n) > capacity) bad_chunk(file, "LZ chunk larger than its buffer");
  if (h.m_UnpackedSize > capacity) bad_chunk(file, "LZ output larger than its buffer");
  const size_t at = capacity - size_t(n);
  if (file->iff_read(buffer + at, n) != n) bad_chunk(file, "LZ chunk cut by the end of the file");
  ves::LZ_RESULT r = ves::lz_unpack_in_place(buffer, capacity, at, size_t(n));
  if (r.m_Status != ves::LZ_STATUS::OK) bad_chunk(file, ves::lz_status_text(r.m_Status));
  return r.m_Size;
}

uint32_t iff_unpack_lz_screen(IFF_FILE* file) {
  if (!FRAME_BUFFER) bad_chunk(file, "no frame buffer");
  return iff_unpack_lz_chunk(file, FRAME_BUFFER, FRAME_BUFFER_SIZE);
}

void* iff_load_lz_chunk(IFF_FILE* file) {
  const int32_t n = file->m_ChunkSize;
  uint8_t head[ves::LZ_LONG_HEADER_SIZE];
  const int64_t start = file->m_Logical;
  const int32_t got = n > 0 ? file->iff_read(head, std::min<int32_t>(n, sizeof head)) : 0;
  file->m_Logical = start;
  ves::LZ_HEADER h;
  if (!ves::lz_read_header(head, size_t(got), &h)) bad_chunk(file, "LZ stream shorter than its header");
  const size_t total = size_t(h.m_UnpackedSize) + LZ_SPARE_BYTES;
  if (size_t(n) > total) bad_chunk(file, "LZ chunk larger than its size and the spare bytes");
  auto* buffer = static_cast<uint8_t*>(file->iff_chunk_memory(total));
  iff_unpack_lz_chunk(file, buffer, total);
  return buffer;
}

// ---- Huffman-coded string tables

namespace {

// Decodes one string from the file's bit state with a checked tree. The
// string's bytes come through the file object in small blocks, and the
// position is left after the last byte used.
ves::HUFFMAN_STATUS decode_string(IFF_FILE* file, const ves::HUFFMAN_TREE& tree, char* output, size_t* length) {
  const int64_t end = chunk_end(file);
  uint8_t block[256];
  int32_t have = 0, used = 0;
  int64_t at = file->m_Logical;
  auto next = [&]() -> int {
    if (used == have) {
      if (at >= end) return -1;
      have = file->iff_read(block, int32_t(std::min<int64_t>(sizeof block, end - at)));
      used = 0;
      if (have == 0) return -1;
    }
    ++at;
    return block[used++];
  };
  ves::HUFFMAN_BITS bits{uint32_t(file->m_HuffBitsUsed), file->m_HuffBits};
  const ves::HUFFMAN_STATUS s = ves::huffman_decode(tree, bits, next, reinterpret_cast<uint8_t*>(output),
                                                    ves::HUFFMAN_BUFFER_SIZE, length);
  file->m_HuffBitsUsed = int32_t(bits.m_BitsUsed);
  file->m_HuffBits = bits.m_BitBuffer;
  file->m_Logical = at;
  return s;
}

// The checked node table and the index table of the string table whose
// data starts at p0 (size bytes), read once and kept in the file object
// while that chunk stays current.
ves::HUFFMAN_TREE kept_table(IFF_FILE* file, int64_t p0, int64_t size) {
  if (file->m_pHuffNodes && file->m_HuffChunk == p0)
    return {file->m_pHuffNodes, uint32_t(file->m_nHuffNodes), uint32_t(file->m_HuffRoot)};
  file->free_huffman();
  auto fail = [file](ves::HUFFMAN_STATUS s) { bad_chunk(file, ves::huffman_status_text(s)); };
  if (size < int64_t(ves::HUFFMAN_HEADER_SIZE)) fail(ves::HUFFMAN_STATUS::SHORT_TABLE);
  file->m_Logical = p0;
  const uint64_t tree_offset = file->iff_read_u32();
  const uint64_t count = file->iff_read_u32();
  if (ves::HUFFMAN_HEADER_SIZE + count * ves::HUFFMAN_ENTRY_SIZE > uint64_t(size))
    fail(ves::HUFFMAN_STATUS::SHORT_TABLE);
  if (tree_offset + ves::HUFFMAN_TREE_HEADER_SIZE > uint64_t(size)) fail(ves::HUFFMAN_STATUS::BAD_TREE);

  file->m_Logical = p0 + int64_t(tree_offset) + 4;
  const uint32_t nodes = file->iff_read_u32();
  const uint32_t root = file->iff_read_u32();
  if (nodes < ves::HUFFMAN_LEAVES || uint64_t(nodes - ves::HUFFMAN_LEAVES) * ves::HUFFMAN_NODE_SIZE >
                                         uint64_t(size) - tree_offset - ves::HUFFMAN_TREE_HEADER_SIZE)
    fail(ves::HUFFMAN_STATUS::BAD_TREE);
  const uint32_t internal = nodes - ves::HUFFMAN_LEAVES;
  // The node bytes are read into the table and turned into numbers in place.
  auto* table = static_cast<int32_t*>(file->iff_chunk_memory(std::max<size_t>(internal * ves::HUFFMAN_NODE_SIZE, 1)));
  file->m_pHuffNodes = table;
  if (internal) file->iff_read(table, int32_t(internal * ves::HUFFMAN_NODE_SIZE));
  ves::huffman_read_nodes(reinterpret_cast<const uint8_t*>(table), internal, table);
  file->m_nHuffNodes = int32_t(nodes);
  file->m_HuffRoot = int32_t(root);
  const ves::HUFFMAN_TREE tree{table, nodes, root};
  if (ves::HUFFMAN_STATUS s = ves::huffman_check_tree(tree); s != ves::HUFFMAN_STATUS::OK) {
    file->free_huffman();
    fail(s);
  }
  // The index likewise: its entries are checked as they are used.
  auto* index = static_cast<uint32_t*>(file->iff_chunk_memory(std::max<size_t>(count * ves::HUFFMAN_ENTRY_SIZE, 1)));
  file->m_pHuffIndex = index;
  file->m_Logical = p0 + int64_t(ves::HUFFMAN_HEADER_SIZE);
  if (count) file->iff_read(index, int32_t(count * ves::HUFFMAN_ENTRY_SIZE));
  for (uint64_t k = 0; k < count * 2; ++k) index[k] = ves::read_le32(reinterpret_cast<const uint8_t*>(index + k));
  file->m_nHuffStrings = uint32_t(count);
  file->m_HuffChunk = p0;
  return tree;
}

}  // namespace

int32_t iff_decode_huffman(IFF_FILE* file, char* output) {
  const ves::HUFFMAN_TREE tree{file->m_pHuffNodes, uint32_t(file->m_nHuffNodes), uint32_t(file->m_HuffRoot)};
  // A kept table was checked as it was read; any other is checked here.
  if (!tree.m_pNodes || (file->m_HuffChunk < 0 && ves::huffman_check_tree(tree) != ves::HUFFMAN_STATUS::OK))
    bad_chunk(file, "no string table read");
  size_t length = 0;
  const ves::HUFFMAN_STATUS s = decode_string(file, tree, output, &length);
  if (s != ves::HUFFMAN_STATUS::OK) bad_chunk(file, ves::huffman_status_text(s));
  return int32_t(length);
}

char* iff_read_huffman_string(IFF_FILE* file, uint32_t n) {
  const int64_t p0 = file->m_Logical;
  const int64_t size = chunk_end(file) - p0;
  const ves::HUFFMAN_TREE tree = kept_table(file, p0, size);

  char* text = reinterpret_cast<char*>(shared_buffer());
  size_t length = 1;
  text[0] = 0;
  if (n < file->m_nHuffStrings) {
    const uint32_t byte_offset = file->m_pHuffIndex[2 * size_t(n)];
    const uint32_t bit_offset = file->m_pHuffIndex[2 * size_t(n) + 1];
    if (!ves::huffman_entry_ok(byte_offset, bit_offset, size_t(size)))
      bad_chunk(file, ves::huffman_status_text(ves::HUFFMAN_STATUS::BAD_ENTRY));
    file->m_Logical = p0 + byte_offset;
    file->m_HuffBitsUsed = int32_t(bit_offset);
    if (bit_offset < 8) file->m_HuffBits = (uint32_t(file->iff_read_u8()) << bit_offset) & 0xFF;
    const ves::HUFFMAN_STATUS s = decode_string(file, tree, text, &length);
    if (s != ves::HUFFMAN_STATUS::OK) bad_chunk(file, ves::huffman_status_text(s));
  }
  auto* out = static_cast<char*>(mem_alloc(length));
  std::memcpy(out, text, length);
  file->m_Logical = p0;
  return out;
}
