// Live reload for designers (--watch): the game plays on while its scene files are edited.
//
// It watches the files of every scene in the scene list, and the list itself when given
// (app/file_watcher.h). After a frame in which the running scene's file changed, that scene is read again and, if it loads, replaces the running one then and
// there, at the end of the frame: the saved values are untouched, so the game comes back on the level it
// was on, and the camera it was showing is shown again when the new scene has it at the same path. A toast
// says "reloaded game.json". A file that does not load leaves the running scene playing and shows every error
// found (`file:line: place: message`) until a later save loads; the error is logged once, not at every
// frame. An edit to a scene that is not running is checked the same way, so its errors show at once, and a
// scene load the game itself asked for that failed shows until a load succeeds.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/file_watcher.h"
#include "engine/core/world.h"

namespace app {

class SceneWatch {
 public:
  // How long the toast stays, in seconds of game time.
  static constexpr double kToastSeconds = 2.0;

  // `sceneList`, when given, is the scene list the world's scenes came from: it is watched too, and an edit
  // that breaks it (bad JSON, a scene whose file is missing) shows and is logged once like a broken scene;
  // a good list is used from the next start.
  explicit SceneWatch(engine::World& world, std::filesystem::path sceneList = {});

  // Call after every frame.
  void AfterFrame();

  // What the screen shows: the toast (empty when none is due) and the errors of the broken files (empty when
  // every watched file that changed loads).
  std::string Toast() const;
  const std::string& Errors() const { return errors_; }
  int Reloads() const { return reloads_; }
  bool UsesInotify() const { return watcher_.UsesInotify(); }

 private:
  void Reload(int buildIndex);
  void Check(int buildIndex);
  void CheckList();
  void Show(int buildIndex, const std::vector<std::string>& problems);
  void Compose();
  void KeepCamera(const std::string& cameraPath);

  engine::World& world_;
  std::filesystem::path sceneList_;
  FileWatcher watcher_;
  std::string toast_;
  double toastUntil_ = 0.0;
  // The errors of each scene file, by build index (then the scene list's), and all of them as the overlay
  // shows them.
  std::vector<std::vector<std::string>> problems_;
  std::string worldError_;  // the world's last failed load, if the last one failed
  std::string errors_;
  int reloads_ = 0;
};

}  // namespace app
