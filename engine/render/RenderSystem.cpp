/*
 * Drives drawing for an Application: Init makes the display and its GL context, builds the GPU
 * resources and the scene and canvas renderers on top, then hooks four steps into the frame loop.
 * Window events come first, then cameras and canvases draw into the offscreen screen_ target, then
 * queued captures run, and last Present hands that target to the display. Blit draws a quad into a
 * render texture, the current camera's output or screen_, and ReadPixels copies pixels back. The
 * drawing calls return at once until display_ exists, and teardown releases the display last.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialBinder.h"
#include "engine/render/RenderError.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Screen.h"

namespace engine::render {
namespace {

void GLAPIENTRY OnGlMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei length,
                            const GLchar* message, const void*) {
    if (type == GL_DEBUG_TYPE_ERROR || severity == GL_DEBUG_SEVERITY_HIGH) {
        Log::Error("GL: {}", std::string_view(message, static_cast<size_t>(length)));
    }
}

}  // namespace

// Defined here because the header only forward-declares the types behind some of the unique_ptr
// members.
RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    if (auto* app = Application::CurrentOrNull()) {
        // The hooks capture this, and the input system holds a pointer to the display's touch
        // source, so both must go before the object does.
        for (int h : hooks_) app->RemoveHook(h);
        if (display_ && display_->Touches()) {
            if (auto* input = app->FindService<InputSystem>()) input->RemoveSource(display_->Touches());
        }
    }
    // GL objects go while the context is still there.
    blitMaterial_.reset();
    ui_.reset();
    scene_.reset();
    resources_.reset();
    screen_ = GpuTarget{};
    display_.reset();
}

RenderSystem* RenderSystem::CurrentOrNull() {
    auto* app = Application::CurrentOrNull();
    if (!app) return nullptr;
    auto* rs = app->FindService<RenderSystem>();
    // A service that exists but has not been through Init counts as no renderer.
    return rs && rs->Initialized() ? rs : nullptr;
}

RenderSystem& RenderSystem::Current() {
    auto* rs = CurrentOrNull();
    if (!rs) throw RenderError("no renderer: RenderSystem::Init has not been called for this Application");
    return *rs;
}

void RenderSystem::Init(const DisplayOptions& options) {
    if (display_) return;
    // Comes first because the GL calls and objects below need its context. If it throws, display_
    // stays null and Init can be called again.
    display_ = Display::Create(options);
    const GlInfo& info = display_->Info();
    Log::Info("renderer: OpenGL {}.{} core ({}), {}, screen {}x{}", info.major, info.minor, info.renderer,
              display_->IsHeadless() ? "headless" : "window", display_->Width(), display_->Height());
    // The debug callback is core from OpenGL 4.3, which epoxy reports as 43; older contexts need
    // the extension.
    if (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug")) {
        glEnable(GL_DEBUG_OUTPUT);
        glDebugMessageCallback(OnGlMessage, nullptr);
    }
    resources_ = std::make_unique<GpuResources>();
    scene_ = std::make_unique<SceneRenderer>(*this);
    ui_ = std::make_unique<UiRenderer>(*this);
    blitMaterial_ = std::make_unique<Material>(Shader::Find("Unlit"));
    UpdateScreenInfo();
    EnsureScreenTarget();

    Application& app = Application::Current();
    if (display_->Touches()) app.GetService<InputSystem>().AddSource(display_->Touches());
    hooks_.push_back(app.AddHook(Phase::Input, kInputOrder, [this] {
        display_->PumpEvents();
        if (display_->CloseRequested()) Application::Current().Quit();
        // Only Screen learns of a new window size here. The target is remade in RenderFrame, so
        // the last frame stays readable until then.
        UpdateScreenInfo();
    }));
    hooks_.push_back(app.AddHook(Phase::Render, kRenderOrder, [this] { RenderFrame(); }));
    hooks_.push_back(app.AddHook(Phase::EndOfFrame, kCaptureOrder, [this] { RunEndOfFrame(); }));
    hooks_.push_back(app.AddHook(Phase::EndOfFrame, kPresentOrder, [this] { Present(); }));
}

void RenderSystem::UpdateScreenInfo() {
    if (!display_) return;
    if (Screen::Width() != display_->Width() || Screen::Height() != display_->Height()) {
        Screen::SetSize(display_->Width(), display_->Height());
    }
    PixelRect safe = display_->SafeArea();
    Rect area{static_cast<float>(safe.x), static_cast<float>(safe.y), static_cast<float>(safe.width),
              static_cast<float>(safe.height)};
    if (!(Screen::SafeArea() == area)) Screen::SetSafeArea(area);
}

void RenderSystem::SetScreenSize(int width, int height) {
    if (!display_) return;
    display_->SetSize(width, height);
    UpdateScreenInfo();
    EnsureScreenTarget();
}

void RenderSystem::EnsureScreenTarget() {
    // A display of 0x0 still gets a 1x1 target, since a framebuffer with empty attachments is not
    // complete.
    int w = std::max(display_->Width(), 1), h = std::max(display_->Height(), 1);
    if (!screen_.fbo || screen_.width != w || screen_.height != h)
        GpuResources::MakeTarget(screen_, w, h, true, true);
}

void RenderSystem::RenderFrame() {
    if (!display_) return;
    // Blits made after the copy into lastStats_ add to counts that are wiped here, so they never
    // reach LastFrameStats.
    stats_ = {};
    EnsureScreenTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo.Get());
    glViewport(0, 0, screen_.width, screen_.height);
    // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise part of
    // the old frame or its depth could survive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (Camera* camera : Camera::AllCameras()) {
        try {
            scene_->Render(*camera);
        } catch (const std::exception& e) {
            Log::Error("camera \"{}\" failed to draw: {}", camera->GetGameObject()->Name(), e.what());
            // The throw skipped the rest of Render, so the current camera is cleared here before
            // the next one draws.
            Camera::SetCurrent(nullptr);
        }
    }
    if (drawUi_) ui_->Render(screen_);
    lastStats_ = stats_;
}

// Unlike RenderFrame, this neither clears the screen target nor resets the counts, and an
// exception from the camera reaches the caller.
void RenderSystem::RenderCamera(Camera& camera) {
    if (!display_) return;
    EnsureScreenTarget();
    scene_->Render(camera);
}

void RenderSystem::RunEndOfFrame() {
    // The queue is taken out before running, so a function that calls AtEndOfFrame adds to the
    // next frame's queue and does not disturb this loop. The clear is needed because a moved-from
    // vector has no specified content.
    auto pending = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : pending) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("end-of-frame capture failed: {}", e.what());
        }
    }
}

void RenderSystem::Present() {
    if (display_) display_->Present(screen_.fbo.Get(), screen_.width, screen_.height);
}

void RenderSystem::SetGlobalTexture(int propertyId, GLuint texture) {
    if (texture) {
        globalTextures_[propertyId] = texture;
    } else {
        globalTextures_.erase(propertyId);
    }
}

std::vector<std::uint8_t> RenderSystem::ReadPixels(RenderTexture* target, int x, int y, int width, int height,
                                                   int channels) {
    if (channels != 3 && channels != 4) throw RenderError("pixels are read as RGB (3) or RGBA (4)");
    if (width <= 0 || height <= 0) return {};
    GpuTarget* t = target ? resources_->GetTarget(*target) : &screen_;
    if (!t->color) throw RenderError("a depth-only render texture has no colour to read");
    std::vector<std::uint8_t> out(
        static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels), 0);
    // Only the part inside the target is read; the rest stays zero.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + width, t->width), y1 = std::min(y + height, t->height);
    if (x1 <= x0 || y1 <= y0) return out;
    int rw = x1 - x0, rh = y1 - y0;
    // Read as RGBA whatever was asked for; the copy below takes 3 or 4 bytes of each pixel, which
    // drops alpha for RGB.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(rw) * static_cast<size_t>(rh) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo.Get());
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (int ry = 0; ry < rh; ++ry) {
        // GL's rows run bottom up; ours top down.
        int outRow = (height - 1) - ((y0 + ry) - y);
        // With height 4 and y -1, y0 is 0 and the first row read goes to (4 - 1) - (0 + 1) = 2.
        // Output row 3, below the target, stays zero. Columns shift alike: x -2 puts the first
        // pixel in column 2.
        for (int rx = 0; rx < rw; ++rx) {
            const std::uint8_t* s =
                &rgba[(static_cast<size_t>(ry) * static_cast<size_t>(rw) + static_cast<size_t>(rx)) * 4];
            std::uint8_t* d = &out[(static_cast<size_t>(outRow) * static_cast<size_t>(width) +
                                    static_cast<size_t>(x0 - x + rx)) *
                                   static_cast<size_t>(channels)];
            std::memcpy(d, s, static_cast<size_t>(channels));
        }
    }
    return out;
}

void RenderSystem::Blit(Object* source, RenderTexture* destination, Material* material) {
    if (!display_) return;
    Material* mat = material ? material : blitMaterial_.get();
    static const int mainTex = Shader::PropertyToID("_MainTex");
    // The texture stays set on the material after the blit. A null source therefore draws with
    // whatever _MainTex the material already had.
    if (source) mat->SetTexture(mainTex, source);
    GpuTarget* target = &screen_;
    glm::ivec4 viewport{0, 0, screen_.width, screen_.height};
    // An explicit destination wins over the camera's output, which wins over the screen. Only the
    // camera's output brings its own viewport, which may cover part of the target.
    if (destination) {
        target = resources_->GetTarget(*destination);
        viewport = {0, 0, target->width, target->height};
    } else if (cameraOutput_) {
        target = cameraOutput_;
        viewport = cameraViewport_;
    }
    Shader& shader = *mat->GetShader();
    std::vector<std::string> defines(mat->Keywords().begin(), mat->Keywords().end());
    GpuProgram* program = resources_->GetProgram(shader, defines);
    if (!program) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo.Get());
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    glUseProgram(program->program.Get());
    // Identity matrices leave the quad's corners where they are in a shader that multiplies by
    // them.
    glm::mat4 identity(1.0f);
    glm::mat3 identity3(1.0f);
    glUniformMatrix4fv(program->model, 1, GL_FALSE, &identity[0][0]);
    glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, &identity3[0][0]);
    glUniformMatrix4fv(program->view, 1, GL_FALSE, &identity[0][0]);
    glUniformMatrix4fv(program->proj, 1, GL_FALSE, &identity[0][0]);
    glUniform3f(program->lightColor, 1, 1, 1);
    MaterialBinder::Bind(*program, shader, mat, *resources_, globalTextures_);
    // Effects that compare with the camera's depth texture need its clip planes
    // to turn depth values into distances; (0, 0, 0) outside a camera.
    if (GLint clip = glGetUniformLocation(program->program.Get(), "u_CameraClip"); clip >= 0) {
        // Tests cameraOutput_, not the chosen target, so an effect's intermediate blit into a
        // render texture gets the clip planes too.
        const Camera* camera = cameraOutput_ ? Camera::Current() : nullptr;
        glUniform3f(clip, camera ? camera->NearClipPlane() : 0.0f, camera ? camera->FarClipPlane() : 0.0f,
                    camera && camera->Orthographic() ? 1.0f : 0.0f);
    }
    MaterialBinder::ApplyState(*mat, false);
    // Must follow ApplyState, so that culling, depth testing and depth writes are off whatever the
    // material asks for.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(resources_->Quad().vao.Get());
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += 2;
    glBindVertexArray(0);
    glUseProgram(0);
    // Depth writes go back on because a later depth clear would otherwise do nothing. Culling and
    // depth testing stay off and framebuffer 0 is left bound, so code that draws next must set its
    // own.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::render
