/*
 * Builds the object tree of a model from its data and registers the component types. Build makes
 * the nodes first, because the later steps find them by index through VrmInstance::Node. The
 * avatar is then read from the untouched pose, and the animator, expressions and look-at are
 * linked to one another. Colliders come before the groups that list them, and groups before the
 * springs that use them. RegisterVrmComponents is separate and also connects generic clips to
 * blend shapes.
 */
#include "engine/vrm/VrmImporter.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Avatar.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/vrm/BoneCloth.h"
#include "engine/vrm/ProjectedShadow.h"
#include "engine/vrm/SoftBone.h"
#include "engine/vrm/VrmExpressions.h"
#include "engine/vrm/VrmInstance.h"
#include "engine/vrm/VrmLookAtComponent.h"
#include "engine/vrm/VrmNodeConstraintComponent.h"
#include "engine/vrm/VrmRenderBuilder.h"
#include "engine/vrm/VrmSpringBone.h"
#include "engine/vrm/VrmSpringBoneCollider.h"
#include "engine/vrm/VrmSpringBoneColliderGroup.h"

namespace engine {

// Entries whose reference yields null are passed over, so the list may outlive some of its
// springs.
void VrmInstance::ResetSpringBones() {
    for (auto& s : springBones)
        if (VrmSpringBone* b = s.Get()) b->Reset();
}

// The root's name is the given one, else the model's own, else "VRM". Null data throws before any
// object is made. Node, collider and group indices are mostly used without a range check here, so
// the data must already be consistent.
GameObject* VrmImporter::Build(std::shared_ptr<const VrmModelData> data, Transform* parent,
                               const std::string& name) {
    if (!data) throw VrmImportError("no model data");
    const VrmModelData& d = *data;
    GameObject* root =
        GameObject::Create(name.empty() ? (d.meta.name.empty() ? "VRM" : d.meta.name) : name, parent);
    try {
        auto* instance = root->AddComponent<VrmInstance>();
        instance->data = data;
        // Sized up front because the walk below fills the slots by file index, not in order of
        // creation. A node that no root reaches keeps a null slot.
        instance->nodes.resize(d.nodes.size());
        // Nodes, parents before children, in file order among siblings.
        std::vector<std::pair<int, Transform*>> stack;
        // The stack hands out its last entry first, so siblings are pushed in reverse: roots 0 and
        // 3 go in as 3, 0 and come out as 0, 3. The explicit stack also keeps a deep hierarchy
        // from using up the call stack.
        for (auto it = d.rootNodes.rbegin(); it != d.rootNodes.rend(); ++it)
            stack.emplace_back(*it, root->GetTransform());
        while (!stack.empty()) {
            // Taken as a copy, since a reference would dangle after the pop below.
            auto [index, under] = stack.back();
            stack.pop_back();
            const VrmNode& n = d.nodes[static_cast<size_t>(index)];
            GameObject* go = GameObject::Create(n.name, under);
            Transform* t = go->GetTransform();
            t->SetLocalPosition(n.translation);
            t->SetLocalRotation(n.rotation);
            t->SetLocalScale(n.scale);
            instance->nodes[static_cast<size_t>(index)] = t;
            for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) stack.emplace_back(*c, t);
        }

        // The humanoid, read while everything is at rest.
        std::array<Transform*, kHumanBoneCount> bones{};
        // Node answers null for an index outside the list, so a bone without a node leaves a null
        // entry for Avatar::Build.
        for (int i = 0; i < kHumanBoneCount; ++i)
            bones[static_cast<size_t>(i)] = instance->Node(d.humanBones[static_cast<size_t>(i)]);
        auto avatar = Avatar::Build(*root->GetTransform(), bones);
        avatar->SetName(root->Name() + " avatar");
        // The unique_ptr is given up here, so the avatar is reached only through the returned
        // pointer from now on; its name has to be set before this.
        auto* avatarPtr = static_cast<Avatar*>(World::Current().AdoptAsset(std::move(avatar)));
        auto* animator = root->AddComponent<Animator>();
        animator->SetAvatar(avatarPtr);
        instance->animator = animator;

        auto* expressions = root->AddComponent<VrmExpressions>();
        // The node list must be complete by now, as the expressions look up their mesh nodes in it
        // by index.
        expressions->Setup(data, instance->nodes);
        animator->SetExpressionTarget(expressions);
        instance->expressions = expressions;

        auto* lookAt = root->AddComponent<VrmLookAtComponent>();
        lookAt->settings = d.lookAt;
        lookAt->Setup(animator, expressions);
        instance->lookAt = lookAt;

        // One entry per file collider, in file order and without gaps, so that the groups' indices
        // can be used directly. The group list below keeps the same rule for the springs.
        std::vector<VrmSpringBoneCollider*> colliders;
        for (auto& c : d.colliders) {
            auto* col = instance->Node(c.node)->GetGameObject()->AddComponent<VrmSpringBoneCollider>();
            col->capsule = c.capsule;
            col->offset = c.offset;
            col->radius = c.radius;
            col->tail = c.tail;
            colliders.push_back(col);
        }
        std::vector<VrmSpringBoneColliderGroup*> groups;
        for (auto& g : d.colliderGroups) {
            auto* grp = root->AddComponent<VrmSpringBoneColliderGroup>();
            grp->groupName = g.name;
            for (int c : g.colliders) grp->colliders.push_back(colliders[static_cast<size_t>(c)]);
            groups.push_back(grp);
            instance->colliderGroups.push_back(grp);
        }
        // Constraints take their rest rotations before anything moves.
        for (auto& c : d.constraints) {
            auto* nc = instance->Node(c.node)->GetGameObject()->AddComponent<VrmNodeConstraintComponent>();
            nc->type = c.type;
            nc->source = instance->Node(c.source);
            nc->weight = c.weight;
            nc->rollAxis = c.rollAxis;
            nc->aimAxis = c.aimAxis;
            nc->CaptureRest();
        }
        VrmRenderBuilder::Build(data, *instance);
        for (auto& s : d.springs) {
            auto* sb = root->AddComponent<VrmSpringBone>();
            sb->comment = s.name;
            size_t n = s.joints.size();
            // Without a virtual tail the last joint only marks where the chain ends.
            size_t simulated = s.virtualTail ? n : (n > 0 ? n - 1 : 0);
            // A chain of 4 joints simulates 3, or all 4 with a virtual tail. The count for an
            // empty chain is set to 0 explicitly, because n - 1 would wrap round to a huge
            // unsigned value.
            for (size_t i = 0; i < simulated; ++i) {
                VrmSpringBone::Joint j;
                const auto& src = s.joints[i];
                j.transform = instance->Node(src.node);
                if (i + 1 < n) {
                    j.tail = instance->Node(s.joints[i + 1].node);
                } else {
                    // A leaf of a 0.x chain: 7 cm further along the bone it ends.
                    Transform* t = instance->Node(src.node);
                    glm::vec3 along = t->LocalPosition();
                    float len = glm::length(along);
                    // The local position is in the parent's axes, so the inverse local rotation
                    // turns it into the joint's own before it is cut to 0.07. An unrotated joint
                    // at (0, 0.2, 0) gets (0, 0.07, 0). A joint sitting on its parent has no
                    // direction and uses its own y axis.
                    j.tailLocal = len > 1e-6f ? glm::inverse(t->LocalRotation()) * along / len * 0.07f
                                              : glm::vec3(0, 0.07f, 0);
                    glm::vec3 s3 = t->LossyScale();
                    // Dividing by the world scale keeps the tail's length at 7 cm in the world:
                    // under a uniform scale of 2 the local length is 0.035. A zero in any
                    // component skips the division.
                    if (s3.x != 0 && s3.y != 0 && s3.z != 0) j.tailLocal /= s3;
                }
                j.hitRadius = src.hitRadius;
                j.stiffness = src.stiffness;
                j.gravityPower = src.gravityPower;
                j.gravityDir = src.gravityDir;
                j.dragForce = src.dragForce;
                sb->joints.push_back(j);
            }
            for (int g : s.colliderGroups) sb->colliderGroups.push_back(groups[static_cast<size_t>(g)]);
            // An index outside the node list passes a null centre. Setup follows once joints,
            // groups and centre are all in place.
            sb->SetCenter(instance->Node(s.center));
            sb->Setup();
            instance->springBones.push_back(sb);
        }
        return root;
    } catch (...) {
        // The nodes hang below the root, so this removes the half-built model. The bare throw
        // passes on the original exception with its type intact.
        DestroyImmediate(root);
        throw;
    }
}

// Parsing finishes before Build starts, so a file that fails to parse leaves no objects behind. No
// name is passed, so the model's own name is used if it has one.
GameObject* VrmImporter::LoadFile(const std::filesystem::path& file, Transform* parent) {
    return Build(VrmParser::ParseFile(file), parent);
}

void RegisterVrmComponents() {
    // Generic clips reach blend shapes through the skinned mesh renderer on the animated object.
    Animator::SetBlendShapeWriter([](Transform& t, const std::string& shape, float weight) {
        auto* r = t.GetGameObject()->GetComponent<SkinnedMeshRenderer>();
        Mesh* mesh = r ? r->SharedMesh() : nullptr;
        // A missing renderer, a missing mesh and an unknown shape all end as a negative index,
        // which is why r needs no check of its own below.
        int index = mesh ? mesh->GetBlendShapeIndex(shape) : -1;
        if (index >= 0) r->SetBlendShapeWeight(index, weight);
    });
    ComponentRegistry::Register<VrmInstance>("VrmInstance");
    ComponentRegistry::Register<BoneCloth>("BoneCloth");
    ComponentRegistry::Register<SoftBone>("SoftBone");
    ComponentRegistry::Register<ProjectedShadow>("ProjectedShadow");
    ComponentRegistry::Register<VrmSpringBone>("VrmSpringBone");
    ComponentRegistry::Register<VrmSpringBoneCollider>("VrmSpringBoneCollider");
    ComponentRegistry::Register<VrmSpringBoneColliderGroup>("VrmSpringBoneColliderGroup");
    ComponentRegistry::Register<VrmExpressions>("VrmExpressions");
    ComponentRegistry::Register<VrmLookAtComponent>("VrmLookAtComponent");
    ComponentRegistry::Register<VrmNodeConstraintComponent>("VrmNodeConstraintComponent");
}

}  // namespace engine
