/*
 * Hands every Object a slot in one table and looks ids up again. The constructor claims a slot,
 * the destructor releases it for reuse, and Find compares generations to reject stale ids.
 */
#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a zero id is null
  std::vector<uint32_t> free;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() {
  ObjectTable& table = Table();
  uint32_t index;
  if (!table.free.empty()) {
    index = table.free.back();
    table.free.pop_back();
  } else {
    index = static_cast<uint32_t>(table.slots.size());
    table.slots.push_back({});
  }
  table.slots[index].object = this;
  id_ = {index, table.slots[index].generation};
}

Object::~Object() {
  ObjectTable& table = Table();
  Slot& slot = table.slots[id_.index];
  slot.object = nullptr;
  // Ids already handed out stop matching before the slot is reused: after slot 3 at generation 1
  // is released, {3, 1} finds nothing and the next owner gets {3, 2}.
  ++slot.generation;
  table.free.push_back(id_.index);
}

Object* Object::Find(ObjectId id) {
  if (id.IsNull()) return nullptr;
  const ObjectTable& table = Table();
  if (id.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[id.index];
  if (slot.generation != id.generation || slot.object == nullptr || slot.object->destroyed_) return nullptr;
  return slot.object;
}

}  // namespace engine
