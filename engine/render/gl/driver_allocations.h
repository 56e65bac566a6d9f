// GL drivers keep some memory for the life of the process (Mesa's EGL set-up, its shader compiler's caches)
// and free it only as the library unloads, if at all. Under LeakSanitizer that reads as our leak. A
// DriverAllocations guard around a call into the driver tells the leak checker to ignore what is allocated
// meanwhile; in builds without the sanitizer it does nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define SNIP_LSAN_PRESENT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define SNIP_LSAN_PRESENT 1
#endif
#endif

namespace engine::gl {

class DriverAllocations {
 public:
#ifdef SNIP_LSAN_PRESENT
  DriverAllocations() {
    __lsan_disable();
  }
  ~DriverAllocations() {
    __lsan_enable();
  }
#else
  // Not defaulted: a guard that does nothing is still a guard, not an unused variable.
  DriverAllocations() {}
  ~DriverAllocations() {}
#endif
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace engine::gl
