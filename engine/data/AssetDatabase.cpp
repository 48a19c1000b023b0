/*
 * Reads JSON from the assets folder and turns it into cached data assets and object templates.
 * ReadJson confines the path, parses the text and checks its nesting; LoadAsset and LoadTemplate
 * build on it and may be entered again while reading a reference. Two lists, loading_ and
 * building_, track the loads under way, so that a failure can take unfinished results out of the
 * caches before the error travels on.
 */
#include "engine/data/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/SceneLoader.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
// The library's own document builder, noting where a fault lies: a number too large for any
// type says so without a place.
struct PlacedParser : nlohmann::detail::json_sax_dom_parser<Json> {
  using json_sax_dom_parser::json_sax_dom_parser;
  size_t failedAt = 0;
  std::string failedToken;
  template <class Exception>
  bool parse_error(size_t byte, const std::string& token, const Exception& e) {
    // Stored before the throw because the handler in ReadJson reads the place from the parser,
    // which outlives its try block.
    failedAt = byte;
    failedToken = token;
    throw e;
  }
};
}  // namespace

std::string AssetDatabase::FullPath(const std::string& path) const {
  const std::string& base = root.empty() ? Engine::Current().assetsDirectory : root;
  // With no base folder at all, the path is used as given, relative to the working directory.
  return base.empty() ? path : (fs::path(base) / path).string();
}

Json AssetDatabase::ReadJson(const std::string& path) const {
  // Authored paths stay inside the assets folder.
  fs::path p(path);
  // Any ".." part is refused, even in "a/../b.json", which would end up inside the folder.
  if (p.is_absolute() || std::any_of(p.begin(), p.end(), [](auto& part) { return part == ".."; }))
    throw LoadError(path + ": asset paths must stay inside the assets folder");
  std::ifstream in(FullPath(path), std::ios::binary);
  if (!in) throw LoadError(path + ": file not found in " + FullPath(""));
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  Json document;
  PlacedParser parser(document);
  try {
    Json::sax_parse(text, &parser);
  } catch (const Json::exception& e) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < parser.failedAt && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    if (auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
    // Id 406 is the library's number overflow error, whose text gives no place; the token kept by
    // the parser names the number.
    if (e.id == 406) what = "the number " + parser.failedToken + " is out of range";
    throw LoadError(path + ":" + std::to_string(line) + ":" + std::to_string(column) +
                    ": not valid JSON: " + what);
  }
  LoadContext ctx;
  ctx.file = path;
  ctx.CheckNesting(document);
  return document;
}

Asset* AssetDatabase::LoadAsset(const std::string& path, std::type_index expected) {
  // The key is the path as written, so two spellings of one file make two assets.
  auto it = assets_.find(path);
  if (it == assets_.end()) {
    Json j = ReadJson(path);
    LoadContext ctx;
    ctx.file = path;
    ctx.scene = &Engine::Current().scene();
    ctx.assets = this;
    ctx.Expect(j, Json::value_t::object, "an object");
    // The expected type serves when the document has no "type"; a "type" member overrides it and
    // is checked against the expectation further down.
    const TypeInfo* info = TypeRegistry::FindByTypeId(expected);
    if (j.contains("type")) {
      LoadContext::Step step(ctx, "type");
      ctx.Expect(j["type"], Json::value_t::string, "a type name");
      info = TypeRegistry::Find(j["type"].get<std::string>());
      if (!info || info->kind != TypeKind::Asset)
        ctx.Fail("unknown asset type '" + j["type"].get<std::string>() + "'");
    }
    if (!info || !info->createAsset) ctx.Fail("the asset needs a \"type\"");
    std::unique_ptr<Asset> asset = info->createAsset();
    asset->assetPath = path;
    Asset* raw = asset.get();
    // Cached before its fields are read, so that assets may refer to each other.
    it = assets_.emplace(path, std::move(asset)).first;
    // Nested loads append behind the outermost path, which stays at the front and so tells which
    // call has to clean up.
    loading_.push_back(path);
    try {
      ReadFields(*info, info->fromObject(raw), raw, j, ctx, {"type"});
      raw->OnLoaded(ctx);
    } catch (...) {
      // Whatever was read since the outermost load began may point at the broken asset: none
      // of it stays cached, and all of it stays alive for whatever already holds it.
      if (loading_.front() == path) {
        for (const std::string& p : loading_) {
          auto entry = assets_.find(p);
          if (entry == assets_.end()) continue;
          broken_.push_back(std::move(entry->second));
          assets_.erase(entry);
        }
        loading_.clear();
      }
      throw;
    }
    // A nested asset stays listed after it succeeds, since the outer load can still fail and the
    // nested one may point at it.
    if (loading_.front() == path) loading_.clear();
  }
  const TypeInfo* actual = TypeRegistry::FindByTypeId(typeid(*it->second));
  // Runs for cached assets too, because an earlier call may have loaded the path under another
  // type. Expecting plain Asset accepts whatever was loaded.
  if (expected != std::type_index(typeid(Asset)) && (!actual || !actual->IsA(expected))) {
    const TypeInfo* want = TypeRegistry::FindByTypeId(expected);
    throw LoadError(path + ": is a " + (actual ? actual->name : "?") + ", expected a " +
                    (want ? want->name : expected.name()));
  }
  return it->second.get();
}

Asset* ReadAssetReference(const Json& j, LoadContext& ctx, std::type_index expected) {
  if (j.is_null()) return nullptr;
  ctx.Expect(j, Json::value_t::string, "an asset path");
  if (!ctx.assets) ctx.Fail("assets cannot be referenced here");
  try {
    return ctx.assets->LoadAsset(j.get<std::string>(), expected);
  } catch (const LoadError& e) {
    // Failing again through ctx puts the referring file and place in front of the asset's own
    // error.
    ctx.Fail(e.what());
  }
}

std::vector<Asset*> AssetDatabase::LoadFolder(const std::string& folder, std::type_index expected) {
  std::vector<std::string> paths;
  fs::path dir = FullPath(folder);
  // A missing folder gives an empty list, and subfolders are not searched.
  if (fs::is_directory(dir))
    for (auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".json")
        paths.push_back((fs::path(folder) / entry.path().filename()).string());
  // Directory iteration has no fixed order; sorting makes the result repeatable.
  std::sort(paths.begin(), paths.end());
  std::vector<Asset*> out;
  for (auto& p : paths) out.push_back(LoadAsset(p, expected));
  return out;
}

GameObject& AssetDatabase::LoadTemplate(const std::string& name) {
  auto it = templates_.find(name);
  // An entry whose Ref is empty counts as missing, so the template is read and built again.
  if (it != templates_.end() && it->second) return *it->second;
  std::string path = "templates/" + name + ".json";
  Json j = ReadJson(path);
  // Marked only after the file has been read, so a missing or malformed file leaves no mark
  // behind.
  building_.push_back(name);
  try {
    GameObject& built = BuildTemplate(Engine::Current().scene(), j, path, *this,
                                      [&](GameObject& t) { templates_[name] = &t; });
    std::erase(building_, name);
    return built;
  } catch (...) {
    std::erase(building_, name);
    // Dropping the entry makes the next request start over instead of returning a half-built tree.
    templates_.erase(name);
    throw;
  }
}

bool AssetDatabase::IsBuildingTemplate(const std::string& name) const {
  return std::find(building_.begin(), building_.end(), name) != building_.end();
}

}  // namespace engine
