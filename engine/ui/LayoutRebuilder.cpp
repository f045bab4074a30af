/*
 * Runs the layout pass by recursion over active objects, finishing both walks for one axis before
 * starting the other. Components are found afresh through dynamic_cast at each object, so one
 * component can serve as both an element and a controller.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

template <class T>
std::vector<T*> Active(const GameObject& go) {
    std::vector<T*> out;
    for (auto& c : go.Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->Alive() && c->Enabled()) out.push_back(t);
    return out;
}

void CalculateInputs(const GameObject& go, int axis) {
    for (auto& child : go.Children())
        if (child->ActiveSelf() && !child->DestroyPending()) CalculateInputs(*child, axis);
    // Children have gone first, so a group can total sizes that are already up to date.
    for (auto* e : Active<ILayoutElement>(go)) e->CalculateLayoutInput(axis);
}

void SetLayout(const GameObject& go, int axis) {
    auto controllers = Active<ILayoutController>(go);
    for (auto* c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c)) c->SetLayout(axis);
    for (auto* c : controllers)
        if (!dynamic_cast<ILayoutSelfController*>(c)) c->SetLayout(axis);
    // Descends last because a child's controllers may depend on the size just set here.
    for (auto& child : go.Children())
        if (child->ActiveSelf() && !child->DestroyPending()) SetLayout(*child, axis);
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
    auto* go = root.GetGameObject();
    if (!go || !go->ActiveInHierarchy()) return;
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(*go, axis);
        SetLayout(*go, axis);
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    Rebuild(*root);
    // Also re-places elements that no controller touched.
    root->ApplyPlacement();
}

}  // namespace engine
