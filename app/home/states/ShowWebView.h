#pragma once

#include <string>

#include "app/frame/SingleStateBehaviour.h"
#include "engine/core/Resources.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The notice page, shown once per app start: when it is due, the page's address is checked
// with a HEAD request and, when it answers, the page is shown in a web view inside the modal
// dialogue. The flow moves on as soon as the check has finished; the dialogue stays until
// "閉じる" is pressed.
class ShowWebView : public SingleStateBehaviour {
public:
    static constexpr const char* STARTUP_SHOW_INFO_KEY = "STARTUP_SHOW_INFO";

    engine::Ref<engine::Template> webViewDialogContentTemplate;
    std::string path;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnStateBegin() override;

    // Checks the page and shows it when it answers; ends without a page on any failure.
    engine::Task<> CheckPage(std::string url);

private:
    void ShowPage(const std::string& url);
};

}  // namespace mirova
