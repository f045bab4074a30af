/*
 * Gives states one way to reach the title scene's pages. A state calls Find with its own name,
 * takes a page from a getter and then works on that page's parts. Either step can yield null, so
 * callers test each pointer in turn, as PlayTapAnimation does.
 */
#pragma once

#include "app/frame/SingletonComponent.h"
#include "app/frame/title/TitleAgreeTermOfService.h"
#include "app/frame/title/TitleMainViewBehaviour.h"
#include "app/frame/title/TitleSupportView.h"
#include "app/frame/title/TitleTakeoverViewBehaviour.h"
#include "engine/core/Object.h"

namespace mirova {

// The title scene's canvas and its pages.
class TitleCanvasBehaviour : public SingletonComponent<TitleCanvasBehaviour> {
public:
    // VisitFields names each of these four references; a new page needs its own line there to be
    // visited.
    engine::Ref<TitleMainViewBehaviour> titleMainViewBehaviour;
    engine::Ref<TitleSupportView> titleSupportView;
    engine::Ref<TitleTakeoverViewBehaviour> titleTakeoverViewBehaviour;
    engine::Ref<TitleAgreeTermOfService> titleAgreeTermOfService;

    void VisitFields(engine::FieldVisitor& v) override;

    TitleMainViewBehaviour* GetTitleMainViewBehaviour() const { return titleMainViewBehaviour.Get(); }
    TitleSupportView* GetTitleSupportView() const { return titleSupportView.Get(); }
    TitleTakeoverViewBehaviour* GetTitleTakeoverViewBehaviour() const {
        return titleTakeoverViewBehaviour.Get();
    }
    TitleAgreeTermOfService* GetTitleAgreeTermOfService() const { return titleAgreeTermOfService.Get(); }

    // The loaded title canvas, or nullptr with an error naming `caller`.
    static TitleCanvasBehaviour* Find(const char* caller);
};

}  // namespace mirova
