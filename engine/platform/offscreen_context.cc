/*
 * Finds an EGL display that can give an OpenGL ES 3 context without a surface, and keeps that
 * context until the object is destroyed. Create walks the list from Candidates in order, lets
 * MakeContext try each display, and wraps the first context that becomes current. The reasons for
 * failed tries are gathered into one error line, which is reported only if no display works.
 */
#include "engine/platform/offscreen_context.h"

#include <cstring>
#include <vector>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/render/gl/driver_allocations.h"
#include "engine/render/gl/gl_api.h"

namespace engine::platform {
namespace {

// Matches whole names in a space-separated list, since a plain substring search would find
// "EGL_EXT_platform" inside "EGL_EXT_platform_device". A null list holds nothing.
bool HasExtension(const char* extensions, const char* name) {
  if (!extensions) return false;
  size_t length = std::strlen(name);
  for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
    // The first test guards the second: at the start of the list there is no character before `at`
    // to read.
    bool starts = at == extensions || at[-1] == ' ';
    bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

gl::GlFunction LookUp(const char* name) {
  return eglGetProcAddress(name);
}

struct Candidate {
  EGLDisplay display;
  std::string platform;
};

std::vector<Candidate> Candidates() {
  std::vector<Candidate> candidates;
  // Querying without a display returns the client extensions, or null where EGL does not support
  // such a query; HasExtension then answers false and the default display remains to be tried.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay && HasExtension(client, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY) candidates.push_back({display, "surfaceless"});
  }
  auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  if (getPlatformDisplay && queryDevices && HasExtension(client, "EGL_EXT_platform_device")) {
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    // Takes at most eight devices; `count` comes back as the number of entries filled in.
    if (queryDevices(8, devices, &count)) {
      for (EGLint i = 0; i < count; ++i) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (display != EGL_NO_DISPLAY) candidates.push_back({display, "device " + std::to_string(i)});
      }
    }
  }
  EGLDisplay fallback = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (fallback != EGL_NO_DISPLAY) candidates.push_back({fallback, "default display"});
  return candidates;
}

// An ES 3 context on `display`, current; EGL_NO_CONTEXT when the display cannot give one.
EGLContext MakeContext(EGLDisplay display, std::string& why) {
  EGLint major = 0;
  EGLint minor = 0;
  // Each failure after this succeeds terminates the display again, so a rejected candidate does
  // not stay initialised.
  if (!eglInitialize(display, &major, &minor)) {
    why = "cannot initialise";
    return EGL_NO_CONTEXT;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    why = "no OpenGL ES";
    eglTerminate(display);
    return EGL_NO_CONTEXT;
  }
  // No surface type is named, so EGL applies its default and looks for configurations that support
  // windows. A display without windows may offer none, which is why zero matches is not yet a
  // failure.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  eglChooseConfig(display, configAttributes, &config, 1, &configs);
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  if (configs == 0 && !HasExtension(extensions, "EGL_KHR_no_config_context")) {
    why = "no OpenGL ES 3 configuration";
    eglTerminate(display);
    return EGL_NO_CONTEXT;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context =
      eglCreateContext(display, configs ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    why = "no OpenGL ES 3 context";
    eglTerminate(display);
    return EGL_NO_CONTEXT;
  }
  // Binding a context without surfaces needs driver support, so this can fail even though the
  // context was created; both context and display are then given up.
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    why = "cannot draw without a surface";
    eglDestroyContext(display, context);
    eglTerminate(display);
    return EGL_NO_CONTEXT;
  }
  return context;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
  gl::DriverAllocations driver;
  std::string tried;
  for (const Candidate& candidate : Candidates()) {
    std::string why;
    EGLContext context = MakeContext(candidate.display, why);
    if (context == EGL_NO_CONTEXT) {
      // Builds text such as "surfaceless: cannot initialise; device 0: no OpenGL ES 3 context".
      tried += (tried.empty() ? "" : "; ") + candidate.platform + ": " + why;
      continue;
    }
    std::unique_ptr<OffscreenContext> made(new OffscreenContext());
    made->display_ = candidate.display;
    made->context_ = context;
    made->platform_ = candidate.platform;
    const GLubyte* renderer = glGetString(GL_RENDERER);
    made->renderer_ = renderer ? reinterpret_cast<const char*>(renderer) : "";
    gl::SetProcLookup(&LookUp);
    return made;
  }
  error = "no usable GPU device for offscreen rendering (EGL: " +
          (tried.empty() ? std::string("no display") : tried) + ")";
  return nullptr;
}

OffscreenContext::~OffscreenContext() {
  gl::DriverAllocations driver;
  gl::SetProcLookup(nullptr);
  // Released from the thread first, because EGL only marks a context for deletion while it is
  // still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  // The display is left initialised: EGL displays belong to the process (a later context gets the same one
  // back), and terminating it makes Mesa drop the driver without freeing what the driver still holds.
}

}  // namespace engine::platform
