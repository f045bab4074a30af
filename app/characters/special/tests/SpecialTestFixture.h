#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "PropTestFixture.h"
#include "app/assets/Asset.h"
#include "app/characters/special/ISpecialCharacter.h"
#include "app/characters/special/RegisterSpecialComponents.h"
#include "app/characters/special/SpecialMarkerReceiver.h"
#include "app/characters/special/SpecialPlayer.h"
#include "app/frame/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudio.h"

namespace specialtest {

// A sample character that performs: it records the faces asked of it.
class Performer : public proptest::TestCharacter, public mirova::ISpecialCharacter {
public:
    std::vector<int> faces;
    engine::Animator* GetSpecialAnimator() override { return animator.Get(); }
    void PlaySpecialFaceType(int faceType) override { faces.push_back(faceType); }
};

// The prop fixture with the app's audio, the marker receiver and a performing
// character with its special player.
class SpecialFixture : public proptest::PropFixture {
protected:
    void SetUp() override {
        PropFixture::SetUp();
        engine::RegisterAudioComponents();
        mirova::RegisterSpecialComponents();
        auto* audioObject = engine::GameObject::Create("AudioManager");
        source = audioObject->AddComponent<engine::AudioSource>();
        audio = audioObject->AddComponent<mirova::AudioManager>();
        audio->audioSource = source;
        receiver = engine::GameObject::Create("MarkerReceiver")->AddComponent<mirova::SpecialMarkerReceiver>();
        performer = MakeCharacter<Performer>("Performer");
        player = performer->GetGameObject()->AddComponent<mirova::SpecialPlayer>();
        // As the character does: a stopped performance leaves no prop behind.
        player->OnStopTimeLineChanged().Subscribe([this](const engine::Unit&) {
            if (auto* m = mirova::CommonDataProvider::Instance().PropManager.Get()) m->Clear();
        });
        display->shown = performer;
        app.StepFrames(1);  // the audio manager registers when it starts
    }

    static mirova::AssetPtr Special(const std::string& path, int itemId = 40001) {
        return mirova::Asset::InstanceByMinimum(4, "special_" + std::to_string(itemId),
                                                "{\"path\":\"" + path + "\"}", std::nullopt, std::nullopt,
                                                itemId, itemId, "performance", "", 0);
    }
    void Play(const mirova::AssetPtr& asset) {
        player->PlayByCharacterAsset(mirova::PlayerObtainedCharacterAssetForListView::InstanceByAsset(asset),
                                     [this] { ++loadCompletedCalls; });
    }
    // Steps until the performance's clock has passed `seconds`.
    void RunTo(double seconds) {
        while (player->GetDirector() && player->GetDirector()->Time() < seconds) app.StepFrames(1);
    }
    int Called(const std::string& kind) { return app.Logs().Count(engine::LogLevel::Info, "Call Receiver : " + kind); }

    mirova::AudioManager* audio = nullptr;
    engine::AudioSource* source = nullptr;
    mirova::SpecialMarkerReceiver* receiver = nullptr;
    Performer* performer = nullptr;
    mirova::SpecialPlayer* player = nullptr;
    int loadCompletedCalls = 0;
};

}  // namespace specialtest
