/*
 * Opens one surfaceless EGL context for the whole process and lends it to each display object. The
 * first constructor call runs MakeEgl through SharedEgl, and the result, a context or an error
 * text, is kept in a static for later calls. The constructor turns a kept error into an exception,
 * otherwise makes the context current on its own thread. An exit handler releases the context at
 * process end.
 */
#include "engine/render/HeadlessDisplay.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include <epoxy/egl.h>

#include "engine/core/Log.h"
#include "engine/render/DriverPin.h"
#include "engine/render/RenderError.h"

namespace engine::render {
namespace {

// Either context is set, or error says why there is none.
struct EglState {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    std::string error;
};

// Must run right after the failing call: eglGetError reports the thread's latest error and resets
// it.
std::string EglErrorText(const char* what) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (EGL error 0x%x)", static_cast<unsigned>(eglGetError()));
    return std::string(what) + buf;
}

EglState MakeEgl() {
    EglState s;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        s.error = "EGL has no eglGetPlatformDisplayEXT";
        return s;
    }
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        s.error = EglErrorText("EGL's surfaceless platform is not available");
        return s;
    }
    // EGL starts with OpenGL ES bound, so without this call the contexts below would be ES ones.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        s.error = EglErrorText("EGL cannot bind the OpenGL API");
        return s;
    }
    // The newest core profile first; the renderer needs 3.3 at least.
    const int versions[][2] = {{4, 6}, {4, 5}, {4, 3}, {4, 1}, {3, 3}};
    for (auto& v : versions) {
        EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION,
                          v[0],
                          EGL_CONTEXT_MINOR_VERSION,
                          v[1],
                          EGL_CONTEXT_OPENGL_PROFILE_MASK,
                          EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                          EGL_NONE};
        // No surface is ever drawn to, so the context is made without a framebuffer config. A
        // refused version just moves on to the next pair, and the error reported after the loop
        // belongs to the last try, 3.3.
        EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
        if (c != EGL_NO_CONTEXT) {
            s.display = d;
            s.context = c;
            return s;
        }
    }
    s.error = EglErrorText("EGL cannot make an OpenGL 3.3+ core context");
    return s;
}

// Plain values for the exit handler, which runs after function statics are gone.
EGLDisplay g_exitDisplay = EGL_NO_DISPLAY;
EGLContext g_exitContext = EGL_NO_CONTEXT;

// The static is initialised once, even with several threads calling. A failure is kept too, so
// later displays get the same error text without a new attempt.
EglState& SharedEgl() {
    static EglState state = [] {
        EglState s = MakeEgl();
        if (s.context != EGL_NO_CONTEXT &&
            eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context)) {
            PinLoadedLibraries();
            // The driver keeps work for a context until it is destroyed:
            // release it at exit, so nothing of it is left behind.
            g_exitDisplay = s.display;
            g_exitContext = s.context;
            // atexit takes a plain function pointer, so the lambda can capture nothing and reads
            // the globals. The context is unbound first because EGL puts off destroying one that
            // is still current.
            std::atexit([] {
                eglMakeCurrent(g_exitDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
                eglDestroyContext(g_exitDisplay, g_exitContext);
                eglTerminate(g_exitDisplay);
                eglReleaseThread();
            });
        }
        return s;
    }();
    return state;
}

}  // namespace

HeadlessDisplay::HeadlessDisplay(const DisplayOptions& options) : Display(options) {
    EglState& egl = SharedEgl();
    if (egl.context == EGL_NO_CONTEXT) throw RenderError(egl.error);
    // Being current is a per-thread state, so this is repeated for each display rather than relied
    // on from the first one.
    if (!eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl.context)) {
        throw RenderError(EglErrorText("EGL cannot make the surfaceless context current"));
    }
    // A zero or negative side falls back on its own: 800 x 0 becomes 800 x 1920.
    width_ = options.width > 0 ? options.width : 1080;
    height_ = options.height > 0 ? options.height : 1920;
    ReadGlInfo();
}

}  // namespace engine::render
