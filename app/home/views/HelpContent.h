#pragma once

#include <memory>
#include <vector>

#include "app/home/views/LazySubject.h"
#include "app/ui/help/HelpContentData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace mirova {

class HelpSubContent;

// One help section: its row and, in the same container right below it, its
// rows, shown while the section is expanded.
class HelpContent : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Home/Views/Help/HelpContent";

    engine::Ref<engine::Text> name;
    engine::Ref<engine::GameObject> helpListTriangleDown;
    engine::Ref<engine::GameObject> helpListTriangleUp;
    engine::Ref<engine::Button> button;

    // The section and its rows under `parent`; nullptr (with an error) when
    // the template is missing or carries no section.
    static HelpContent* Create(const std::shared_ptr<HelpContentData>& data, engine::Transform* parent);

    // Re-publishes each row's press on OnButtonChanged while the section lives.
    void Initialize();
    void Prepare();
    // Expands or collapses.
    void PushButton();
    void HideSubContent();

    const engine::Subject<std::shared_ptr<HelpSubContentData>>& OnButtonChanged() {
        return pushSubContentButtonSubject.Get();
    }
    bool IsSubContentActive() const { return isSubContentActive; }
    const std::vector<engine::Ref<HelpSubContent>>& GetList() const { return list; }

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    bool isSubContentActive = false;
    std::vector<engine::Ref<HelpSubContent>> list;
    LazySubject<std::shared_ptr<HelpSubContentData>> pushSubContentButtonSubject;
};

}  // namespace mirova
