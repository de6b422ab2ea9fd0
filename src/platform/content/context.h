#pragma once
// What a field codec needs while it reads, writes or clones a value: where it is (file and JSON
// pointer, for errors), links to resolve once every object exists, and assets to load.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/json.h"
#include "platform/content/load_error.h"

class GameObject;
class Object;

/// A link read from a file, resolved after the whole scene or prefab exists.
struct PendingLink {
  std::string file;
  std::string pointer;
  std::string path;       // "/A/B" from the scene root, or "./A/B" from `base`
  std::string component;  // registered type name, "" for none
  GameObject* base = nullptr;  // the prefab root for "./" paths
  /// Stores the resolved object (never null); returns an error message, or "" when it fits.
  std::function<std::string(GameObject& target)> assign;
  /// Set when the field it belongs to was read again (a prefab override): the link is skipped.
  bool superseded = false;
};

class ReadContext {
 public:
  ReadContext(std::string file, LoadErrors& errors) : file_(std::move(file)), errors_(errors) {}

  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  LoadErrors& errors() { return errors_; }

  /// Reports an error at the current pointer.
  void Error(std::string message) { errors_.Add(file_, pointer_, std::move(message)); }
  /// "expected <what>, got <value>" at the current pointer.
  void Expected(std::string_view what, const Json& got);

  /// Moves the pointer into a member or an element for the scope's lifetime.
  class Scope {
   public:
    Scope(ReadContext& ctx, const std::string& token);
    Scope(ReadContext& ctx, std::size_t index);
    ~Scope() { ctx_.pointer_ = std::move(saved_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& ctx_;
    std::string saved_;
  };
  Scope Enter(const std::string& token) { return Scope(*this, token); }
  Scope Enter(std::size_t index) { return Scope(*this, index); }

  /// Reads another file (a prefab inside a scene) for the scope's lifetime: errors name that
  /// file and pointers start at `pointer` in it.
  class FileScope {
   public:
    FileScope(ReadContext& ctx, std::string file, std::string pointer);
    ~FileScope();
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;

   private:
    ReadContext& ctx_;
    std::string savedFile_;
    std::string savedPointer_;
  };
  FileScope EnterFile(std::string file, std::string pointer = "") {
    return FileScope(*this, std::move(file), std::move(pointer));
  }

  /// The prefab root that "./" links are relative to (nullptr in a scene's own objects).
  GameObject* linkBase = nullptr;
  /// Links collected while reading; resolved by the loader at the end.
  std::vector<PendingLink> links;
  /// Defers a link at the current pointer. A path that is neither "/A/B" nor "./A/B" (or "./"
  /// outside a prefab) is reported at once and gives nullptr. The pointer is valid until the
  /// next link is deferred.
  PendingLink* DeferLink(std::string path, std::string component, std::function<std::string(GameObject&)> assign);

 private:
  std::string file_;
  std::string pointer_;
  LoadErrors& errors_;
};

class WriteContext {
 public:
  /// Content path of an asset, "" when unknown.
  std::function<std::string(const void* asset)> assetPath;
};

/// Instantiating a live object: links into the cloned tree are redirected to the clones.
class CloneContext {
 public:
  std::unordered_map<const Object*, Object*> map;  // original -> clone (objects and components)
  Object* Map(const Object* original) const {
    auto it = map.find(original);
    return it == map.end() ? nullptr : it->second;
  }
};
