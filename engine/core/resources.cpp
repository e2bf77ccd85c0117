/*
 * Maps paths to factories and to the templates they have built. Load runs the factory on first use
 * and returns the same object afterwards. The table holds that object by Handle, so a template
 * destroyed elsewhere reads as null and the next Load builds it again.
 */
#include "engine/core/resources.h"

#include <map>

#include "engine/core/world.h"

namespace eng::Resources {

namespace {
struct Entry {
  Factory factory;
  Handle<GameObject> built;
};
std::map<std::string, Entry, std::less<>>& Table() {
  static std::map<std::string, Entry, std::less<>> t;
  return t;
}
// Empty parts are skipped, so "cars/car_3" and "cars/car_3/" both give "car_3".
std::string LastPart(std::string_view path) {
  std::string last;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!part.empty()) last = std::string(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return last;
}
}  // namespace

void Register(const std::string& path, Factory factory) {
  Entry& e = Table()[path];
  // A template from the previous factory is destroyed, so the next Load uses the new one.
  if (GameObject* old = e.built.Get()) DestroyImmediate(old);
  e.factory = std::move(factory);
  e.built.Reset();
}

bool Has(std::string_view path) { return Table().find(path) != Table().end(); }

GameObject* Load(std::string_view path) {
  auto it = Table().find(path);
  if (it == Table().end()) return nullptr;
  Entry& e = it->second;
  if (GameObject* go = e.built.Get()) return go;
  World& w = World::Get();
  // Counted, so that after a factory loads another template the outer build is still marked as
  // one.
  ++w.buildingTemplate;
  GameObject* root = GameObject::Create(LastPart(path));
  // Stored before the factory runs, so a Load of the same path from inside it returns the
  // unfinished root instead of recursing.
  e.built = root;
  e.factory(*root);
  --w.buildingTemplate;
  return e.built.Get();
}

void Unload(std::string_view path) {
  auto it = Table().find(path);
  if (it == Table().end()) return;
  if (GameObject* go = it->second.built.Get()) DestroyImmediate(go);
  it->second.built.Reset();
}

std::vector<std::string> Paths() {
  std::vector<std::string> out;
  for (auto& [p, e] : Table()) out.push_back(p);
  return out;
}

void ClearCache() {
  for (auto& [p, e] : Table()) e.built.Reset();  // the world's Clear deletes template objects
}

void Reset() { Table().clear(); }

}  // namespace eng::Resources
