/*
 * Stores a built mesh in one binary file and reads it back. The file is a header followed by a
 * payload: the mesh parameters, then for each tile a small header and its bytes. Load tells a file
 * that is absent, one made for another key or format, and a damaged one apart, and gives a reason
 * only for damage. Save writes a temporary file and renames it over the target. The structs are
 * copied as they lie in memory, so changing a field changes the format.
 */
#include "engine/nav/NavMeshCache.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

constexpr char kMagic[8] = {'L', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kVersion = 1;

// payloadSize and checksum cover what follows the header, not the header itself.
struct Header {
  char magic[8];
  uint32_t version;
  uint32_t tileCount;
  uint64_t key;
  uint64_t payloadSize;
  uint64_t checksum;
};

struct MeshParams {
  float origin[3];
  float tileWidth, tileHeight;
  int32_t maxTiles, maxPolys;
};

struct TileHeader {
  int32_t x, y;
  uint32_t size;
};

template <class T>
void Put(std::vector<unsigned char>& out, const T& value) {
  auto* p = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

// Reads from a byte range, refusing to run past its end.
struct Reader {
  const unsigned char* p;
  const unsigned char* end;
  template <class T>
  bool Get(T& value) {
    // Compares the bytes left instead of advancing first, so the pointer never passes the end.
    if (size_t(end - p) < sizeof(T)) return false;
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return true;
  }
};

}  // namespace

NavMeshCache::Result NavMeshCache::Load(const std::string& path, uint64_t key, NavMeshData& out,
                                        std::string& why) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Result::Missing;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  Reader r{bytes.data(), bytes.data() + bytes.size()};
  Header h;
  if (!r.Get(h) || std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0) {
    why = "not a navigation mesh file";
    return Result::Corrupt;
  }
  // Tested before size and checksum, so a file of another version or key counts as stale, not as
  // damaged.
  if (h.version != kVersion || h.key != key) return Result::Stale;
  if (h.payloadSize != size_t(r.end - r.p)) {
    why = "expected " + std::to_string(h.payloadSize) + " bytes of mesh, found " +
          std::to_string(r.end - r.p);
    return Result::Corrupt;
  }
  if (HashBytes(r.p, h.payloadSize) != h.checksum) {
    why = "checksum mismatch";
    return Result::Corrupt;
  }
  MeshParams m;
  if (!r.Get(m)) {
    why = "truncated mesh header";
    return Result::Corrupt;
  }
  // Filled aside and moved into `out` at the end, so a corrupt file leaves the caller's data as it
  // was.
  NavMeshData data;
  std::memcpy(data.origin, m.origin, sizeof(m.origin));
  data.tileWidth = m.tileWidth;
  data.tileHeight = m.tileHeight;
  data.maxTiles = m.maxTiles;
  data.maxPolys = m.maxPolys;
  for (uint32_t i = 0; i < h.tileCount; ++i) {
    TileHeader t;
    // The tile's own size is checked against the bytes left before the copy below relies on it.
    if (!r.Get(t) || size_t(r.end - r.p) < t.size) {
      why = "tile " + std::to_string(i) + " is cut short";
      return Result::Corrupt;
    }
    data.tiles.push_back({t.x, t.y, std::vector<unsigned char>(r.p, r.p + t.size)});
    r.p += t.size;
  }
  if (r.p != r.end) {
    why = "unexpected bytes after the last tile";
    return Result::Corrupt;
  }
  out = std::move(data);
  return Result::Loaded;
}

bool NavMeshCache::Save(const std::string& path, uint64_t key, const NavMeshData& data,
                        std::string& why) {
  std::vector<unsigned char> payload;
  MeshParams m{};
  std::memcpy(m.origin, data.origin, sizeof(m.origin));
  m.tileWidth = data.tileWidth;
  m.tileHeight = data.tileHeight;
  m.maxTiles = data.maxTiles;
  m.maxPolys = data.maxPolys;
  Put(payload, m);
  for (const NavTileData& t : data.tiles) {
    Put(payload, TileHeader{t.x, t.y, static_cast<uint32_t>(t.bytes.size())});
    payload.insert(payload.end(), t.bytes.begin(), t.bytes.end());
  }
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof(kMagic));
  h.version = kVersion;
  h.tileCount = static_cast<uint32_t>(data.tiles.size());
  h.key = key;
  h.payloadSize = payload.size();
  h.checksum = HashBytes(payload.data(), payload.size());

  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  // An error here is not reported at once: without the folder the temporary cannot be opened, and
  // the check after the writes catches that.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // A temporary of this process's own: two games (or test programs) sharing a cache folder
  // must not write into one file at once.
  fs::path temp = target;
  temp += "." + std::to_string(getpid()) + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(&h), sizeof(h));
    file.write(reinterpret_cast<const char*>(payload.data()),
               static_cast<std::streamsize>(payload.size()));
    // Flushed before the check, because a full disk may show only when the buffered bytes go out.
    file.flush();
    if (!file) {
      why = "cannot write " + temp.string();
      file.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  // The temporary lies in the target's own folder, so this is a rename within one directory. On
  // POSIX it replaces the target in one step, and a reader opening the path gets the old file or
  // the new one, not a half-written one.
  fs::rename(temp, target, ec);
  if (ec) {
    why = "cannot replace " + path + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
