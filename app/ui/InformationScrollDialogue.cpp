/*
 * Shows a scrolling notice with an optional picture, a text and one button. Show prepares the
 * picture from the resources or by download, sizes the text box, rebuilds the button and then
 * switches the panel on. A download finishes after Show has returned, so the showing counter ties
 * each reply to the showing that asked for it.
 */
#include "app/ui/InformationScrollDialogue.h"

#include "app/ui/DialogueButtonSlots.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

namespace mirova {

void InformationScrollDialogue::Show(const InformationScrollDialogueData& data) {
    // Makes replies to earlier showings stale. A download started in showing 3 carries 3; if Show
    // runs again the counter is 4, and the late reply is dropped instead of replacing the new
    // picture.
    ++showing_;
    if (scrollRect) scrollRect->ScrollToTop();
    // Clears the previous picture at once, so it is not seen while a new one downloads or after a
    // download fails.
    if (dialogueMainImage) dialogueMainImage->SetSprite(nullptr);
    if (data.IsImageResource()) {
        PrepareByResource(data);
    } else {
        PrepareByTextureLoader(data);
    }
    // Alignment and text are set before the height is measured below, since the preferred height
    // depends on the text.
    if (dialogueMainText) {
        dialogueMainText->SetAlignment(data.GetTextAlignment());
        dialogueMainText->SetText(data.GetInformationText());
    }
    if (dialogueTitleText) dialogueTitleText->SetText(data.GetTitleText());
    if (dialogueMainText) {
        // The text box takes the text's whole height at its current width, so
        // the scroll content spans all of it.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(dialogueMainText->GetTransform()))
            rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                            dialogueMainText->PreferredHeight());
    }
    // Applies the new sizes now, so the second scroll to the top works on the final content height
    // and not on that of the previous text.
    engine::Canvas::ForceUpdateCanvases();
    if (scrollRect) scrollRect->ScrollToTop();

    detail::RetireButtons(buttonParent.Get());
    dialogueButton.Reset();
    engine::Ref<InformationScrollDialogue> self(this);
    dialogueButton = detail::MakeButton(data.GetDialogueButton(), buttonParent.Get(), this, [self] {
        if (auto* p = self.Get()) p->Hide();
    });
    GetGameObject()->SetActive(true);
}

void InformationScrollDialogue::Hide() {
    if (GetGameObject()->ActiveSelf() && buttonParent) GetGameObject()->SetActive(false);
}

// Gives 0 when there is no scroll view or its transform is not a RectTransform; FitImage then
// sizes the picture to nothing.
float InformationScrollDialogue::ScrollViewWidth() const {
    if (!scrollRect) return 0;
    auto* rect = dynamic_cast<engine::RectTransform*>(scrollRect->GetTransform());
    return rect ? rect->GetRect().width : 0;
}

// Makes the picture as wide as the scroll view and keeps its proportions. A width of zero or less
// is refused because it is the divisor below.
void InformationScrollDialogue::FitImage(int textureWidth, int textureHeight) {
    if (!dialogueMainImage || textureWidth <= 0) return;
    auto* rect = dialogueMainImage->GetRectTransform();
    if (!rect) return;
    const float w = ScrollViewWidth();
    // For a view 600 wide and a texture of 1200 by 800 this gives 600 * 800 / 1200 = 400. The
    // casts keep the division in floating point.
    const float h = w * static_cast<float>(textureHeight) / static_cast<float>(textureWidth);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, w);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, h);
}

// Here the image URL field is used as a resource path. An empty path, a failed load or an
// exception all end the same way: the picture's object is switched off and the rest of the
// dialogue is still shown.
void InformationScrollDialogue::PrepareByResource(const InformationScrollDialogueData& data) {
    if (!dialogueMainImage) return;
    engine::Sprite* sprite = nullptr;
    if (!data.GetInformationImageUrl().empty()) {
        try {
            sprite = engine::Resources::Load<engine::Sprite>(data.GetInformationImageUrl());
        } catch (const std::exception& e) {
            engine::Log::Warning("information dialogue: picture \"{}\" refused: {}",
                                 data.GetInformationImageUrl(), e.what());
        }
    }
    if (!sprite) {
        dialogueMainImage->GetGameObject()->SetActive(false);
        return;
    }
    dialogueMainImage->SetSprite(sprite);
    // The same path is loaded again as a texture to get the pixel size. If that yields nothing,
    // the sprite is still shown, at the size the rectangle already had.
    auto* texture = engine::Resources::Load<engine::Texture>(data.GetInformationImageUrl());
    if (texture) FitImage(texture->Width(), texture->Height());
    dialogueMainImage->GetGameObject()->SetActive(true);
}

void InformationScrollDialogue::PrepareByTextureLoader(const InformationScrollDialogueData& data) {
    if (!dialogueMainImage) return;
    const std::string& url = data.GetInformationImageUrl();
    if (url.empty()) {
        dialogueMainImage->GetGameObject()->SetActive(false);
        return;
    }
    // An earlier showing without a picture may have switched this object off, so it is switched on
    // again before the download starts.
    dialogueMainImage->GetGameObject()->SetActive(true);
    engine::Ref<InformationScrollDialogue> self(this);
    // The number is copied into the callback, because showing_ itself may have moved on by the
    // time the reply arrives.
    const int showing = showing_;
    auto request = engine::net::HttpRequest::Get(url).BindTo(engine::Ref<engine::Object>(this));
    engine::net::HttpClient::Default().Send(
        std::move(request), [self, showing](const engine::net::HttpResponse& r) {
            auto* panel = self.Get();
            // A failed download is ignored: the text and the button are shown all the same.
            if (!panel || panel->showing_ != showing || !r.Ok() || !panel->dialogueMainImage) return;
            // Bytes that cannot be decoded leave the picture empty and are logged, unlike a failed
            // download, which is passed over in silence.
            std::string error;
            auto* texture = engine::Texture::CreateFromImage(r.Bytes(), &error);
            if (!texture) {
                engine::Log::Warning("information dialogue: picture \"{}\" cannot be read: {}", r.url, error);
                return;
            }
            auto* sprite = engine::Sprite::Create(texture, glm::vec2(0.0f));
            if (!sprite) return;
            panel->dialogueMainImage->SetSprite(sprite);
            // The pixel size is known only after decoding, so the rectangle is fitted here and not
            // in Show.
            panel->FitImage(texture->Width(), texture->Height());
        });
}

void InformationScrollDialogue::VisitFields(engine::FieldVisitor& v) {
    DialogueBase::VisitFields(v);
    v.Field("buttonParent", buttonParent);
    v.Field("dialogueMainText", dialogueMainText);
    v.Field("dialogueMainImage", dialogueMainImage);
    v.Field("scrollRect", scrollRect);
}

}  // namespace mirova
