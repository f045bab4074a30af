/*
 * Builds a page of debug options and hands it to the engine's console. The switches read and write
 * the fields of the single instance directly, while commands and texts go through static functions
 * that look up their data when called. Register has to run before the page can appear, and the
 * other functions work without it. Missing configuration, lights or graphs are tolerated and give
 * a fallback text, a default or a shorter result.
 */
#include "app/frame/DebugOptions.h"

#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/frame/ApplicationConfigs.h"
#include "app/frame/BundleCache.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fsm/StateMachine.h"
#include "engine/platform/DebugConsole.h"
#include "engine/render/Light.h"
#include "engine/storage/Preferences.h"

namespace mirova {

namespace {
std::string Flag(bool value) {
    return value ? "True" : "False";
}
}  // namespace

// Made on first use and kept until the process ends, which lets the option callbacks hold
// references to its fields.
DebugOptions& DebugOptions::Current() {
    static DebugOptions instance;
    return instance;
}

// Gathers the whole page in a local list and passes it over in one move, so the console receives a
// complete set.
void DebugOptions::Register() {
    using engine::DebugOption;
    auto& o = Current();
    // Makes a switch bound to one field. The lambdas capture the field by reference, so only
    // fields that outlive the page may be passed; those of the static instance do.
    auto flag = [](const char* name, bool& field) {
        return DebugOption::Bool(
            name, [&field] { return field; }, [&field](bool v) { field = v; });
    };
    std::vector<DebugOption> page;
    page.push_back(flag("ヴェルアカデバッグ", o.isDebugVellAccount));
    page.push_back(flag("デバッグ時強制ログイン状態", o.isDebugVellAccountLoggedIn));
    page.push_back(flag("ショップ強制突入", o.isDebugShopEnter));
    page.push_back(flag("アセットロード強制失敗", o.isForceAssetLoadFails));
    page.push_back(flag("キャラクタアセット強制失敗", o.isForceCharaAssetLoadFails));
    page.push_back(flag("キャラアセットリスト強制失敗", o.isForceCharaAssetListFails));
    // The engine's scale is a float and the option works in double, hence the conversion in both
    // directions.
    page.push_back(DebugOption::Number(
        "TimeScale", [] { return static_cast<double>(TimeScale()); },
        [](double v) { SetTimeScale(static_cast<float>(v)); }, 0, 10, 0.1, CommandCategory, 0));
    page.push_back(DebugOption::Action("DisplayDateTime", DisplayDateTime, CommandCategory, 1));
    page.push_back(DebugOption::Bool("LightEnabled", LightEnabled, SetLightEnabled, CommandCategory, 2));
    page.push_back(DebugOption::Action("PrefsClear", CacheClear, CommandCategory, 3));
    page.push_back(DebugOption::Action("AssetBundleClear", AssetBundleCacheClear, CommandCategory, 4));
    // The text options receive the functions themselves, not their results, so the strings are not
    // built during registration.
    page.push_back(DebugOption::Text("ApplicationVersion", ApplicationVersion, GeneralCategory, 1));
    page.push_back(DebugOption::Text("ProvisioningApiUrl", ProvisioningApiUrl, GeneralCategory, 2));
    page.push_back(DebugOption::Text("PrefsData", PrefsData, GeneralCategory, 3));
    page.push_back(DebugOption::Text("StateMachineStatus", StateMachineStatus, GeneralCategory, 4));
    engine::DebugConsole::SetOptionsPage(std::move(page));
}

float DebugOptions::TimeScale() {
    return engine::Time::TimeScale();
}
void DebugOptions::SetTimeScale(float scale) {
    engine::Time::SetTimeScale(scale);
}

void DebugOptions::DisplayDateTime() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // localtime_r fills this caller-owned struct, so the result does not sit in a buffer shared
    // with other time calls. tm_year counts from 1900 and tm_mon from 0: 124 and 0 print as
    // 2024/01.
    std::tm local{};
    localtime_r(&now, &local);
    engine::Log::Info("{:04}/{:02}/{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool DebugOptions::LightEnabled() {
    // Looked up anew on each call, so no pointer to a light is kept across scene changes.
    auto* light = engine::GameObject::FindObjectOfType<engine::Light>(true);
    return light ? light->Enabled() : true;
}

void DebugOptions::SetLightEnabled(bool enabled) {
    if (auto* light = engine::GameObject::FindObjectOfType<engine::Light>(true)) light->SetEnabled(enabled);
}

void DebugOptions::CacheClear() {
    engine::Preferences::DeleteAll();
}

// Drops the success flag that ClearAll returns; DeleteAssetCacheAll is the caller that reports it.
void DebugOptions::AssetBundleCacheClear() {
    BundleCache::ClearAll();
}

std::string DebugOptions::ApplicationVersion() {
    auto* configs = CommonDataProvider::Instance().ApplicationConfigs();
    return configs ? configs->applicationVersion : std::string(NullMessage);
}

// The two sources are checked separately: without configs the key and URL are empty, without
// provisioning the API and asset URLs read "-". One can be missing while the other is still shown.
std::string DebugOptions::ProvisioningApiUrl() {
    auto* configs = CommonDataProvider::Instance().ApplicationConfigs();
    const auto& provisioning = CommonDataProvider::Instance().Provisioning();
    return fmt::format("Key : {}\nURL : {}\nApiURL : {}\nAssetURL : {}",
                       configs ? configs->provisioningKeyForDevelop : "",
                       configs ? configs->provisioningStorageUrlForDevelop : "",
                       provisioning ? provisioning->ApiUrl() : NullMessage,
                       provisioning ? provisioning->AssetBundleUrl() : NullMessage);
}

std::string DebugOptions::PrefsData() {
    auto& prefs = CommonDataProvider::Instance().PrefsDataProvider();
    auto& visual = prefs.VisualPreference();
    return fmt::format(
        "Account : {}\nSoundAndVoiceVolume : {}\nHasPlaneOcclusion : {}\nHasHumanOcclusion : {}\n",
        prefs.Account().GetValue(), prefs.SoundPreference().SoundAndVoiceVolume().GetValue(),
        Flag(visual.HasPlaneOcclusion().GetValue()), Flag(visual.HasHumanOcclusion().GetValue()));
}

// Adds one line for each graph found by its object name and leaves out the others. With MainFSM in
// state A and CameraFSM in state B alone, the text is "MainFSM : A", a line break, then "CameraFSM
// : B".
std::string DebugOptions::StateMachineStatus() {
    // Pairs the object name to search for with the label to print. Labels after the first carry
    // their own leading line break, so the order here is the order on screen.
    static const std::pair<const char*, const char*> graphs[] = {
        {"MainFSM", "MainFSM : "},       {"TitleFSM", "\nTitleFSM : "}, {"HomeFSM", "\nHomeFSM : "},
        {"CameraFSM", "\nCameraFSM : "}, {"ARFSM", "\nArFSM : "},
    };
    std::string text;
    for (const auto& [object, label] : graphs) {
        if (auto* machine = engine::StateMachine::FindByObjectName(object))
            text += label + machine->CurrentStateName();
    }
    return text;
}

}  // namespace mirova
