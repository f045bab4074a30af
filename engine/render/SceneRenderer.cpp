/*
 * Draws one camera's view with OpenGL. Render chooses the target, clears it and calls DrawScene,
 * which gathers the visible renderers into draw items, sorts them and issues the draw calls. When
 * the camera has active effects, the scene goes into a temporary texture first, and the effects
 * hand it on through further temporaries until the last one writes to the camera's real output.
 * Camera::Current() is this camera for the whole of that time and is put back at the end.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialBinder.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::render {
namespace {

// One sub-mesh drawn with one material. A renderer with three materials gives three items that
// share mesh, distance and order.
struct DrawItem {
    Renderer* renderer;
    SkinnedMeshRenderer* skinned;
    GpuMesh* mesh;
    Material* material;
    int subMesh;
    int queue;
    float distance;  // squared, camera to the renderer's box centre
    size_t order;    // hierarchy order, for stable ties
};

// The six planes of the view volume, each as (normal, distance), inside >= 0.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm indexes by column first, so these gather the matrix rows. A clip-space point is inside
    // when -w <= x <= w, which is (r3 + r0) and (r3 - r0) both giving >= 0 against the point; y
    // and z work the same way. The planes are not normalised, so just the sign of a result has
    // meaning.
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Visible(const std::array<glm::vec4, 6>& planes, const Bounds& b) {
    for (auto& p : planes) {
        glm::vec3 n(p);
        // r is how far the box reaches along the plane's normal. With normal (1, 0, 0), p.w 0 and
        // an extent of 2, a centre at x = -3 gives -1 and is rejected, while x = -1 gives 1 and
        // stays. A box outside the volume but not wholly behind a single plane still passes, which
        // costs a draw but loses nothing.
        float r = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w + r < 0.0f) return false;
    }
    return true;
}

const Light* PickLight(const std::vector<Light*>& lights, int layer) {
    const Light* best = nullptr;
    for (auto* l : lights) {
        if (!LayerMask::Contains(l->CullingMask(), layer)) continue;
        // The comparison is strict, so the first of equally bright lights wins. With no light on
        // the layer the result is nullptr, which DrawScene turns into black light.
        if (!best || l->Intensity() > best->Intensity()) best = l;
    }
    return best;
}

}  // namespace

void SceneRenderer::Render(Camera& camera) {
    auto& res = system_.Resources();
    RenderTexture* targetTexture = camera.TargetTexture();
    GpuTarget* output = targetTexture ? res.GetTarget(*targetTexture) : &system_.ScreenTarget();
    glm::ivec4 rect = camera.PixelRect();
    // Leaves before the current camera is changed, so there is nothing to put back.
    if (rect.z <= 0 || rect.w <= 0 || !output->fbo) return;

    std::vector<CameraEffect*> effects;
    for (auto* e : camera.GetGameObject()->GetComponents<CameraEffect>())
        if (e->IsActiveAndEnabled()) effects.push_back(e);

    Camera* previous = Camera::Current();
    Camera::SetCurrent(&camera);
    RenderTexture* scratch = nullptr;
    GpuTarget* drawTarget = output;
    glm::ivec4 viewport = rect;
    if (!effects.empty()) {
        scratch = RenderTexture::GetTemporary(rect.z, rect.w, 24);
        drawTarget = res.GetTarget(*scratch);
        // The scratch texture is only as big as the camera's rectangle, so drawing starts at its
        // origin: a rectangle of (100, 50, 640, 360) becomes (0, 0, 640, 360).
        viewport = {0, 0, rect.z, rect.w};
    }

    glBindFramebuffer(GL_FRAMEBUFFER, drawTarget->fbo.Get());
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    // glClear ignores the viewport but obeys the scissor; without it, a camera covering part of
    // the screen would wipe the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    // glClear obeys the write masks too, so a mask left off by earlier drawing would keep old
    // depth or colour.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const glm::vec4& bg = camera.BackgroundColor();
    switch (camera.ClearFlags()) {
        // Skybox clears to the background colour just as SolidColor does.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    glm::mat4 view = camera.WorldToCameraMatrix();
    glm::mat4 proj = camera.ProjectionMatrix();
    DrawScene(camera, view, proj, camera.GetTransform()->Position());
    // Must be off before the effects, whose intermediate targets are cleared whole.
    glDisable(GL_SCISSOR_TEST);

    if (scratch) {
        // Each effect reads the one before; the last writes the camera's output.
        static const int depthId = Shader::PropertyToID("_CameraDepthTexture");
        RenderTexture* source = scratch;
        // Temporaries are held until the chain ends, so the pool cannot hand an effect its own
        // source as destination. Three effects hold three: the scratch and two in between.
        std::vector<RenderTexture*> temps{scratch};
        // Every effect sees the depth the camera drew, not an intermediate's.
        bool wantsDepth = (camera.GetDepthTextureMode() & static_cast<int>(DepthTextureMode::Depth)) != 0;
        GLuint cameraDepth = wantsDepth ? res.GetTarget(*scratch)->depth.Get() : 0;
        for (size_t i = 0; i < effects.size(); ++i) {
            bool last = i + 1 == effects.size();
            // A null destination stands for the camera's output, which SetCameraOutput describes
            // to the system.
            RenderTexture* dest = last ? nullptr : RenderTexture::GetTemporary(rect.z, rect.w, 24);
            if (dest) temps.push_back(dest);
            // Set anew for each effect, so a change made by one does not carry over to the next.
            system_.SetGlobalTexture(depthId, cameraDepth);
            system_.SetCameraOutput(output, rect);
            if (!last) {
                // A destination starts cleared, as the camera's own output does.
                GpuTarget* d = res.GetTarget(*dest);
                glBindFramebuffer(GL_FRAMEBUFFER, d->fbo.Get());
                glClearColor(0, 0, 0, 0);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                glBindFramebuffer(GL_FRAMEBUFFER, output->fbo.Get());
                // Limits the clear to this camera's rectangle, keeping what is already drawn
                // around it.
                glEnable(GL_SCISSOR_TEST);
                glScissor(rect.x, rect.y, rect.z, rect.w);
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                glDisable(GL_SCISSOR_TEST);
            }
            effects[i]->OnRenderImage(*source, dest);
            source = dest;
        }
        // The depth texture belongs to the scratch, so the global lets go of it before the scratch
        // returns to the pool.
        system_.SetGlobalTexture(depthId, 0);
        system_.SetCameraOutput(nullptr, {});
        for (auto* t : temps) RenderTexture::ReleaseTemporary(t);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++system_.Stats().cameras;
    // Comes before the previous camera is put back, so code run from here still sees this one as
    // current.
    camera.NotifyPostRender();
    Camera::SetCurrent(previous);
}

// Expects Render to have bound and cleared the target and set the viewport.
void SceneRenderer::DrawScene(Camera& camera, const glm::mat4& view, const glm::mat4& proj,
                              const glm::vec3& cameraPos) {
    auto& res = system_.Resources();
    std::vector<Light*> lights;
    for (auto* l : GameObject::FindObjectsOfType<Light>())
        if (l->Enabled() && l->Type() == LightType::Directional) lights.push_back(l);
    // proj * view takes world space to clip space, so the planes are in world space like the boxes
    // from WorldBounds.
    auto planes = FrustumPlanes(proj * view);

    std::vector<DrawItem> items;
    size_t order = 0;
    for (auto* r : GameObject::FindObjectsOfType<Renderer>()) {
        // Counted before the filters, so a renderer's rank does not depend on which others are
        // skipped.
        ++order;
        if (!r->Enabled() || !LayerMask::Contains(camera.CullingMask(), r->GetGameObject()->Layer()))
            continue;
        Mesh* mesh = r->DrawnMesh();
        if (!mesh || mesh->VertexCount() == 0) continue;
        auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r);
        Bounds bounds = r->WorldBounds();
        // Skinned renderers skip the box test and are drawn even when their box is out of view.
        if (!skinned && !Visible(planes, bounds)) continue;
        GpuMesh* gpu = res.GetMesh(*mesh);
        if (!gpu) continue;
        const auto& mats = r->SharedMaterials();
        int subCount = static_cast<int>(gpu->subMeshes.size());
        glm::vec3 d = bounds.center - cameraPos;
        // With two sub-meshes, three materials draw sub-meshes 0, 1 and 1, while a single material
        // leaves sub-mesh 1 undrawn.
        for (size_t i = 0; i < mats.size(); ++i) {
            Material* m = mats[i].Get();
            if (!m || !m->GetShader() || m->GetShader()->IsUi()) continue;
            // Materials past the last sub-mesh draw it again (an extra pass).
            int sub = std::min(static_cast<int>(i), subCount - 1);
            items.push_back({r, skinned, gpu, m, sub, m->RenderQueue(), glm::dot(d, d), order});
        }
    }
    // Queues below 2500 go near to far, so the depth test can reject hidden pixels early; from
    // 2500 up they go far to near, so blending layers correctly. For squared distances 4 and 25,
    // queue 2000 draws 4 first and queue 3000 draws 25 first. Sorting order counts only in the
    // transparent range. Items of one renderer in the same queue tie throughout, and the stable
    // sort keeps them in material order.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        bool transparent = a.queue >= 2500;
        if (transparent && a.renderer->SortingOrder() != b.renderer->SortingOrder())
            return a.renderer->SortingOrder() < b.renderer->SortingOrder();
        if (a.distance != b.distance) return transparent ? a.distance > b.distance : a.distance < b.distance;
        return a.order < b.order;
    });

    glEnable(GL_DEPTH_TEST);
    // Equal depth must pass, or a sub-mesh drawn again by an extra material would be rejected by
    // its own first pass.
    glDepthFunc(GL_LEQUAL);
    // Clockwise triangles are the front faces here, the opposite of OpenGL's default.
    glFrontFace(GL_CW);
    glm::vec3 ambient = RenderSettings::AmbientLight();
    Renderer* bonesFor = nullptr;
    for (auto& item : items) {
        Shader& shader = *item.material->GetShader();
        bool skinning = item.skinned && item.skinned->IsSkinned();
        GLuint vao = item.mesh->vao.Get();
        if (item.skinned && item.skinned->HasActiveBlendShapes()) {
            // Only the vertex array is swapped for the morphed one; the index ranges still come
            // from the shared mesh.
            vao = res.GetMorph(*item.skinned, *item.skinned->SharedMesh(), *item.mesh)->vao.Get();
        }
        // Sorting can separate items of one renderer, so bones are bound again at each change: the
        // order A, A, B, A binds three times.
        if (skinning && bonesFor != item.renderer) {
            item.skinned->ComputeSkinMatrices(skin_);
            res.BindBones(skin_);
            bonesFor = item.renderer;
        }
        // The skin matrices are taken to lead to world space already; adding the transform would
        // apply it twice.
        glm::mat4 model = skinning ? glm::mat4(1.0f) : item.renderer->GetTransform()->LocalToWorldMatrix();
        // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1,
        // 1) gives normals (0.5, 1, 1).
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const Light* light = PickLight(lights, item.renderer->GetGameObject()->Layer());
        // Negated to point from the surface towards the light.
        glm::vec3 lightDir = light ? -light->Direction() : glm::vec3(0, 1, 0);
        glm::vec3 lightColor = light ? light->FinalColor() : glm::vec3(0.0f);
        const GpuSubMesh& sub = item.mesh->subMeshes[static_cast<size_t>(item.subMesh)];
        if (sub.count == 0) continue;

        int passes = shader.HasOutlinePass() && item.material->GetFloat("_Outline_Width") > 0.0f ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            bool outline = pass == 1;
            std::vector<std::string> defines;
            if (outline) defines.push_back("OUTLINE");
            if (skinning) defines.push_back("SKINNED");
            for (auto& k : item.material->Keywords()) defines.push_back(k);
            // Keywords the material has on are already in the list, so this avoids defining them
            // twice.
            for (auto& k : Shader::GlobalKeywords())
                if (!item.material->IsKeywordEnabled(k)) defines.push_back(k);
            GpuProgram* program = res.GetProgram(shader, defines, outline);
            if (!program) continue;
            glUseProgram(program->program.Get());
            glUniformMatrix4fv(program->model, 1, GL_FALSE, &model[0][0]);
            glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
            glUniformMatrix4fv(program->view, 1, GL_FALSE, &view[0][0]);
            glUniformMatrix4fv(program->proj, 1, GL_FALSE, &proj[0][0]);
            glUniform3f(program->cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
            glUniform3f(program->lightDir, lightDir.x, lightDir.y, lightDir.z);
            glUniform3f(program->lightColor, lightColor.x, lightColor.y, lightColor.z);
            glUniform3f(program->ambient, ambient.x, ambient.y, ambient.z);
            MaterialBinder::Bind(*program, shader, item.material, res, system_.GlobalTextures());
            MaterialBinder::ApplyState(*item.material, outline);
            glBindVertexArray(vao);
            // With an index buffer bound through the vertex array, the pointer argument is a byte
            // offset into that buffer.
            glDrawElements(GL_TRIANGLES, sub.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(sub.offset));
            ++system_.Stats().drawCalls;
            system_.Stats().triangles += sub.count / 3;
        }
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Materials may have turned depth writes off, and the depth clear between effects in Render
    // needs them on.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render
