// Archives made byte by byte for the tests: LZH (stored), ZIP (stored or
// deflated), tar and tar.gz, and 7z through libarchive's writer.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

// Builds whole archives in memory as strings, from lists of members to finished bytes. The LZH and
// ZIP code puts its headers together from little-endian fields and computes the checksums itself,
// while the sizes a header declares can be set apart from the real data. The tar code writes octal
// fields instead, and its result can be passed to gzipped. 7z output comes from libarchive,
// writing into a buffer.
inline std::string le(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i)
    out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// ---- LZH, stored (-lh0-) -----------------------------------------------

inline std::uint16_t crc16(std::string_view data) {
  // The reflected CRC-16: it starts at 0 and shifts the low bit out first, so the single byte 0x01
  // gives 0xC0C1. lzh_member uses it for both the data and the level 2 header.
  std::uint16_t crc = 0;
  for (unsigned char b : data) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

struct LzhMember {
  // 0, 1 or 2; lzh_member builds the first two in one branch and takes other values as level 2.
  int level;
  std::string name;
  std::string data;
  // Levels 1 and 2: the folder extension, 0xFF after each step.
  std::string folder = {};
  // The original size, when not the data's.
  std::uint32_t declared = UINT32_MAX;
};

// The size counts itself (two bytes), the type byte and the body, so a body of two bytes declares
// 5.
inline std::string ext(char type, std::string_view body) {
  return le(static_cast<std::uint32_t>(body.size() + 3), 2) + type +
         std::string(body);
}

// Levels 0 and 1: a header of at most 255 bytes with a byte sum; level 1
// chains extension headers after it, counted in its packed size. Level 2:
// one size for the whole header, its CRC in the first extension.
inline std::string lzh_member(const LzhMember& m) {
  const std::uint32_t original = m.declared == UINT32_MAX
                                     ? static_cast<std::uint32_t>(m.data.size())
                                     : m.declared;
  std::string
      exts;  // each: its size, type, body; the first size ends the header
  // The header CRC's extension must come first, with zeros in place of the CRC, because the patch
  // at the end finds it by a fixed offset. The name travels in an extension here, not in the base
  // header.
  if (m.level == 2) exts = ext('\x00', le(0, 2)) + ext('\x01', m.name);
  if (m.level > 0 && !m.folder.empty()) exts += ext('\x02', m.folder);
  // Each extension's size stands just before it, so the first one closes the base header and the
  // rest follows with a zero size as terminator. Without extensions, that zero size itself closes
  // the base header.
  const std::string first = exts.empty() ? le(0, 2) : exts.substr(0, 2);
  const std::string rest = exts.empty() ? "" : exts.substr(2) + le(0, 2);
  const std::string crc = le(crc16(m.data), 2);
  if (m.level < 2) {
    // Holds what follows the size and sum bytes. With 10 data bytes and a two-byte folder in level
    // 1, rest is 5 bytes long and the packed size is 15.
    std::string h =
        "-lh0-" +
        le(static_cast<std::uint32_t>(m.data.size() + rest.size()), 4) +
        le(original, 4) + le(0, 2) + le(0x21, 2) + '\x20' +
        static_cast<char>(m.level) + static_cast<char>(m.name.size()) + m.name +
        crc + (m.level == 1 ? "M" + first : "");
    // The sum covers h alone, leaving out the two bytes put before it and the extensions after it.
    unsigned sum = 0;
    for (unsigned char b : h) sum += b;
    return std::string(1, static_cast<char>(h.size())) +
           static_cast<char>(sum & 0xFF) + h + rest + m.data;
  }
  // Unlike level 1, the packed size here counts the data only, as the extensions belong to the
  // header's total size.
  const std::string h =
      "-lh0-" + le(static_cast<std::uint32_t>(m.data.size()), 4) +
      le(original, 4) + le(0, 4) + '\x20' + '\x02' + crc + 'M' + first;
  // The added 2 is the size field itself.
  std::string whole =
      le(static_cast<std::uint32_t>(2 + h.size() + rest.size()), 2) + h + rest;
  // Taken while the CRC field is still zero, and over the header without the data; writing the
  // field first would change the result.
  const std::uint16_t header_crc = crc16(whole);
  whole[2 + h.size() + 1] =
      static_cast<char>(header_crc & 0xFF);  // past the type byte
  whole[2 + h.size() + 2] = static_cast<char>(header_crc >> 8);
  return whole + m.data;
}

inline std::string lzh(const std::vector<LzhMember>& members) {
  std::string out;
  for (const LzhMember& m : members) out += lzh_member(m);
  // The zero byte stands where the next member's header size would be and so ends the archive.
  return out + '\0';
}

// ---- ZIP -----------------------------------------------------------------

constexpr std::uint16_t UTF8_FLAG = 0x800;

// Raw deflate of `data`; with `flush`, ended by a full flush, after which
// the same input deflates to the same bytes again.
inline std::string deflated(std::string_view data, int flush = Z_FINISH) {
  z_stream z{};
  // Negative window bits make zlib write raw deflate with no header or trailer, the form a ZIP
  // member holds.
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  // deflate is called just once, so the buffer gets its full room beforehand, with some to spare
  // for the flush marker.
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, flush);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The members are filled by position in stored and zeros, so the order of the fields matters.
struct ZipMember {
  std::string name;
  std::string packed;  // as stored
  std::uint32_t size;  // the size its headers declare
  // Of the unpacked bytes, also when the member is compressed.
  std::uint32_t crc;
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
};

inline ZipMember stored(std::string name, std::string data, std::uint16_t flags = 0) {
  // The CRC and the size must be taken before data is moved into the result.
  const std::uint32_t crc =
      crc32(0, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uInt>(data.size()));
  const auto size = static_cast<std::uint32_t>(data.size());
  return {std::move(name), std::move(data), size, crc, 0, flags};
}

inline ZipMember compressed(std::string name, std::string_view data) {
  // stored computes the size and CRC of the plain data; only the packed bytes and the method
  // change afterwards.
  ZipMember m = stored(std::move(name), std::string(data));
  m.packed = deflated(data);
  m.method = 8;
  return m;
}

inline std::string zip(const std::vector<ZipMember>& members) {
  std::string out, directory;
  for (const ZipMember& m : members) {
    // The run of fields that the local header and the directory entry share, from the flags to the
    // length of the empty extra field.
    const std::string common =
        le(m.flags, 2) + le(m.method, 2) + le(0, 2) + le(0x21, 2) +
        le(m.crc, 4) + le(static_cast<std::uint32_t>(m.packed.size()), 4) +
        le(m.size, 4) + le(static_cast<std::uint32_t>(m.name.size()), 2) +
        le(0, 2);
    // The entry records where its local header starts, so it must be built before out grows. After
    // a first member with a one-byte name and 5 packed bytes, the second starts at 30 + 1 + 5 =
    // 36.
    directory += le(0x02014B50, 4) + le(20, 2) + le(20, 2) + common + le(0, 2) +
                 le(0, 2) + le(0, 2) + le(0, 4) +
                 le(static_cast<std::uint32_t>(out.size()), 4) + m.name;
    out += le(0x04034B50, 4) + le(20, 2) + common + m.name + m.packed;
  }
  const auto n = static_cast<std::uint32_t>(members.size());
  // The directory follows the members directly, so out.size() is its offset.
  return out + directory + le(0x06054B50, 4) + le(0, 4) + le(n, 2) + le(n, 2) +
         le(static_cast<std::uint32_t>(directory.size()), 4) +
         le(static_cast<std::uint32_t>(out.size()), 4) + le(0, 2);
}

// A member of `mib` MiB of zeros, deflated as it is made.
inline ZipMember zeros(std::string name, int mib) {
  const std::string mebibyte(1 << 20, '\0');
  std::uint32_t crc = crc32(0, nullptr, 0);
  // The CRC runs over the unpacked zeros one MiB at a time, so the full content is not held in
  // memory.
  for (int i = 0; i < mib; ++i)
    crc = crc32(crc, reinterpret_cast<const Bytef*>(mebibyte.data()), 1 << 20);
  // A full flush ends on a byte boundary and drops the history, so one block can be repeated; the
  // deflated empty string then supplies the final block. The declared size fits 32 bits only while
  // mib is below 4096.
  const std::string block = deflated(mebibyte, Z_FULL_FLUSH);
  return {std::move(name),
          repeat(block, mib) + deflated(""),
          static_cast<std::uint32_t>(mib) << 20,
          crc,
          8,
          0};
}

// ---- tar.gz by hand, 7z through libarchive's writer -------------------------
// (libarchive's tar writers link in all its writers, XML ones too.)

struct Entry {
  std::string name;
  std::string data;
  bool folder = false;
};

inline std::string octal(std::uint64_t v,
                  std::size_t width) {  // zero-padded, then NUL
  // Digits are filled from the right: 0644 at width 8 gives "0000644" and a NUL. Digits beyond
  // width - 1 are dropped.
  std::string digits(width - 1, '0');
  for (std::size_t i = width - 1; i-- > 0; v >>= 3)
    digits[i] = static_cast<char>('0' + (v & 7));
  return digits + '\0';
}

inline std::string ustar(const std::vector<Entry>& entries) {
  std::string out;
  for (const Entry& e : entries) {
    // Every replacement below must be as long as the field it covers, or the header would no
    // longer be 512 bytes; the name may take at most 100.
    std::string h(512, '\0');
    h.replace(0, e.name.size(), e.name);
    h.replace(100, 8, octal(e.folder ? 0755 : 0644, 8));
    h.replace(108, 8, octal(0, 8));
    h.replace(116, 8, octal(0, 8));
    h.replace(124, 12, octal(e.data.size(), 12));
    h.replace(136, 12, octal(0, 12));
    // The checksum is defined with its own field read as eight spaces, so these go in before
    // summing.
    h.replace(148, 8, std::string(8, ' '));
    h[156] = e.folder ? '5' : '0';
    // The literal is split so that the NUL escape does not swallow the version digits, and the
    // length is given because of that NUL.
    h.replace(257, 8,
              std::string("ustar\0"
                          "00",
                          8));
    unsigned sum = 0;
    for (unsigned char b : h) sum += b;
    // Six digits and a NUL; the eighth byte keeps its space.
    h.replace(148, 7, octal(sum, 7));
    // Data is padded to whole blocks: 10 bytes get 502 zeros, while 0 or 512 bytes get none.
    out += h + e.data + std::string((512 - e.data.size() % 512) % 512, '\0');
  }
  return out + std::string(1024, '\0');
}

inline std::string gzipped(std::string_view data) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer.
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline std::string seven_zip(const std::vector<Entry>& entries) {
  archive* a = archive_write_new();
  archive_write_set_format_7zip(a);
  // The whole archive has to fit in this 1 MiB, as libarchive writes into it without growing it.
  std::string out(1 << 20, '\0');
  std::size_t used = 0;
  archive_write_open_memory(a, out.data(), out.size(), &used);
  for (const Entry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_filetype(entry, e.folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
    archive_write_header(a, entry);
    if (!e.data.empty()) archive_write_data(a, e.data.data(), e.data.size());
    archive_entry_free(entry);
  }
  // Closing writes the end of the archive and brings used up to date, so the resize must come
  // after it.
  archive_write_close(a);
  archive_write_free(a);
  out.resize(used);
  return out;
}

// ---- Walking -------------------------------------------------------------

