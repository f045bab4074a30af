#pragma once

#include <string>
#include <typeinfo>

#include "app/frame/SingletonComponent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace mirova {

// A view base whose template is named after the view type: "FooViewBehaviour"
// is made from the template "View-Foo".
template <class TView>
class AbstractViewBehaviour : public engine::Component {
public:
    static constexpr const char* CLASS_NAME_SUFFIX = "ViewBehaviour";
    static constexpr const char* TEMPLATE_PREFIX = "View-";

    static std::string TemplateName() {
        std::string name = detail::ShortTypeName(typeid(TView));
        if (auto pos = name.find(CLASS_NAME_SUFFIX); pos != std::string::npos)
            name.erase(pos, std::string(CLASS_NAME_SUFFIX).size());
        return TEMPLATE_PREFIX + name;
    }

    // Instantiates the view's template without a parent; nullptr (with an
    // error) when it is missing or carries no such view.
    static TView* Instantiate() {
        const std::string path = TemplateName();
        auto* tmpl = engine::Resources::Load<engine::Template>(path);
        if (!tmpl) {
            engine::Log::Error("the view template \"{}\" is missing", path);
            return nullptr;
        }
        auto* go = engine::Instantiate(*tmpl);
        return go ? go->GetComponent<TView>() : nullptr;
    }
};

}  // namespace mirova
