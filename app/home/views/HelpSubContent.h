#pragma once

#include <memory>

#include "app/home/views/LazySubject.h"
#include "app/ui/help/HelpSubContentData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace mirova {

// One row of a help section, made from its object template; starts hidden.
class HelpSubContent : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Home/Views/Help/HelpSubContent";

    engine::Ref<engine::Text> name;
    engine::Ref<engine::Button> button;

    // nullptr (with an error) when the template is missing or carries no row.
    static HelpSubContent* Create(std::shared_ptr<HelpSubContentData> data, engine::Transform* parent);

    void Show();
    void Hide();
    const engine::Subject<std::shared_ptr<HelpSubContentData>>& OnButtonChanged() {
        return pushButtonSubject.Get();
    }
    void PushButton() { pushButtonSubject.Emit(helpSubContentData); }
    const std::shared_ptr<HelpSubContentData>& GetData() const { return helpSubContentData; }

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::shared_ptr<HelpSubContentData> helpSubContentData;
    LazySubject<std::shared_ptr<HelpSubContentData>> pushButtonSubject;
};

}  // namespace mirova
