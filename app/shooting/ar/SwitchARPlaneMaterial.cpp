/*
 * Flips one global shader keyword with inverted sense: enabling the planes turns the keyword off.
 */
#include "app/shooting/ar/SwitchARPlaneMaterial.h"

#include "engine/render/Shader.h"

namespace mirova {

void SwitchARPlaneMaterial::EnablePlaneMaterial(bool enable) {
    if (enable)
        engine::Shader::DisableKeyword(KEYWORD);
    else
        engine::Shader::EnableKeyword(KEYWORD);
}

}  // namespace mirova
