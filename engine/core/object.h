// Object identity and checked handles.
//
// Every node and component is an Object with a slot in one process-wide table. A slot holds the object's
// address and a generation that grows each time the slot is reused, so a `Ref<T>` (slot index + generation)
// can always tell whether its target still exists: a destroyed object reads as gone the moment `Destroy`
// marks it, even though its memory lives on until the end of the frame.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;

  bool IsNull() const { return index == 0; }
  uint64_t Packed() const { return (uint64_t{generation} << 32) | index; }
  static ObjectId FromPacked(uint64_t packed) {
    return {static_cast<uint32_t>(packed & 0xffffffffu), static_cast<uint32_t>(packed >> 32)};
  }
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // True from the moment the object is destroyed (its memory may still be held until the end of the frame).
  bool IsDestroyed() const { return destroyed_; }

  // The live, undestroyed object in this slot, or nullptr.
  static Object* Find(ObjectId id);

 protected:
  void MarkDestroyed() { destroyed_ = true; }

 private:
  ObjectId id_;
  bool destroyed_ = false;
};

// A checked handle to a node or component. Reads as null once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? target->Id() : ObjectId{}) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : id_(other.Id()) {}

  // The target, or nullptr when there is none or it has been destroyed.
  T* Get() const { return static_cast<T*>(Object::Find(id_)); }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* target = Get();
    assert(target && "Ref points at a destroyed or missing object: check it before use");
    return target;
  }
  T& operator*() const { return *operator->(); }

  ObjectId Id() const { return id_; }
  // Whether the handle was ever set, regardless of whether its target still exists.
  bool IsSet() const { return !id_.IsNull(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  ObjectId id_;
};

}  // namespace engine
