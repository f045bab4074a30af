/*
 * Turns one PropData into a prop object in the scene. Instance puts the command on a temporary
 * object, and Invoke then checks the character, looks for a placement block, loads the template
 * and finds the parent transform before it creates anything. Only after the new object is placed
 * and layered is it handed to the prop manager, through which later commands find it by id. Each
 * failure logs a warning and ends the attempt.
 */
#include "app/characters/props/CreateProp.h"

#include <string>

#include "app/assets/FindParamBlockForPropPosition.h"
#include "app/assets/SpecialParam.h"
#include "app/characters/props/IPropCharacter.h"
#include "app/characters/props/ISpecialParamHolder.h"
#include "app/characters/props/PropManager.h"
#include "app/characters/props/PropObject.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/Layer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace mirova {

// Only stores the request; nothing is made until the caller runs Invoke, which also disposes of
// the object created here.
CreateProp* CreateProp::Instance(const PropData& data, IPropCharacterDisplay* character) {
    auto* go = engine::GameObject::Create("CreateProp");
    auto* command = go->AddComponent<CreateProp>();
    command->data = data;
    command->character.Set(character);
    return command;
}

engine::Transform* CreateProp::MakeParentTransform(IPropCharacter& vrm) const {
    if (data->IsFollowCharacterRoot()) return vrm.GetPropRootTransform();
    const std::int32_t bone = data->FollowBone();
    // Checked before the cast to the bone enum, so a number such as -1 gives nullptr and Invoke
    // reports the missing bone.
    if (bone < 0 || bone >= engine::kHumanBoneCount) return nullptr;
    engine::Animator* animator = vrm.GetPropBoneAnimator();
    return animator ? animator->GetBoneTransform(static_cast<engine::HumanBodyBones>(bone)) : nullptr;
}

void CreateProp::SetLayerRecursively(engine::GameObject* object, int layer) {
    if (!object) return;
    object->SetLayer(layer);
    for (const auto& child : object->Children()) SetLayerRecursively(child.get(), layer);
}

namespace {

// Turns a refused path into nullptr. The reason is logged here, and Invoke then adds its general
// "no prop template" warning, so such a path produces two log lines.
engine::Template* LoadPropTemplate(const std::string& path) {
    try {
        return engine::Resources::Load<engine::Template>(path);
    } catch (const engine::ResourcePathError& e) {
        engine::Log::Warning("CreateProp: the prop path \"{}\" is refused: {}", path, e.what());
        return nullptr;
    }
}

}  // namespace

void CreateProp::Invoke() {
    // The command's object goes whatever happens below.
    struct DestroyOwnObject {
        engine::GameObject* go;
        // Runs on every return path of Invoke. Destruction waits for the end of the frame, so this
        // component's data stays usable for the rest of the method.
        ~DestroyOwnObject() { engine::Destroy(go); }
    } cleanup{GetGameObject()};
    if (!data) return;

    IPropCharacterDisplay* display = character.Get();
    IPropCharacter* vrm = display ? display->GetPropCharacter() : nullptr;
    if (!vrm) {
        engine::Log::Warning("CreateProp: no character is shown; prop \"{}\" is not made", data->PropName());
        return;
    }

    // A placement block of the running performance wins over the marker's own placement.
    const SpecialParam empty("", ParamBlockList::InstanceEmpty());
    // Starts at the empty parameters so the lookup below needs no null case; the pointer moves to
    // the holder's parameters only when the character's root object carries one.
    const SpecialParam* specialParam = &empty;
    if (engine::Transform* root = vrm->GetPropRootTransform())
        if (auto* holder = root->GetGameObject()->GetComponent<ISpecialParamHolder>())
            specialParam = &holder->GetSpecialParam();
    const auto found = FindParamBlockForPropPosition::Instance(*specialParam, data->ManagementId());

    const std::string path = std::string(PROP_FOLDER) + data->PropName();
    engine::Template* tmpl = LoadPropTemplate(path);
    if (!tmpl) {
        engine::Log::Warning("CreateProp: no prop template \"{}\"", path);
        return;
    }
    // Resolved before the template is instantiated, so a missing bone leaves no object to undo.
    engine::Transform* parent = MakeParentTransform(*vrm);
    if (!parent) {
        engine::Log::Warning("CreateProp: the character has no bone {} for prop \"{}\"", data->FollowBone(),
                             data->PropName());
        return;
    }
    // Created directly under the parent, which makes the position, rotation and scale set below
    // relative to the bone or root.
    engine::GameObject* made = engine::Instantiate(*tmpl, parent);
    auto* prop = made->GetComponent<PropObject>();
    if (!prop) {
        engine::Log::Warning("CreateProp: the template \"{}\" has no PropObject", path);
        // The object already hangs on the character but was never listed, so no later prop command
        // could reach it; it is removed at once.
        engine::DestroyImmediate(made);
        return;
    }

    engine::Transform* t = made->GetTransform();
    // A block replaces position, rotation and scale together, never one alone. With a marker scale
    // of 3 and a block scale of 0.5, the prop gets 0.5, not 1.5. The bone still comes from the
    // marker.
    if (found.HasParamBlock()) {
        const auto& block = *found.GetValue();
        t->SetLocalPosition(block.GetPosition());
        t->SetLocalRotation(engine::QuaternionFromEuler(block.GetRotation()));
        t->SetLocalScale(block.GetScale());
    } else {
        t->SetLocalPosition(data->Position());
        t->SetLocalRotation(engine::QuaternionFromEuler(data->Rotation()));
        t->SetLocalScale(data->Scale());
    }
    // Applied to the whole subtree, because setting the layer on the top object alone would leave
    // its children on the template's layers.
    SetLayerRecursively(made, Layer::LAYER_VRM_DISPLAY);

    if (PropManager* manager = CommonDataProvider::Instance().PropManager.Get()) {
        manager->AddProp(*data, prop);
    } else {
        engine::Log::Warning("CreateProp: no prop manager; prop \"{}\" stays until its character goes",
                             data->PropName());
    }
}

}  // namespace mirova
