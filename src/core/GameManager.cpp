#include "core/GameManager.h"

#include "core/CanvasScale.h"
#include "core/FixCameraAspectRadio.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"

namespace sq {

void GameManager::Describe(TypeBuilder<GameManager>& t) {
    t.Field("canvasScale", &GameManager::canvasScale)
        .Field("fixCameraAspectRadio", &GameManager::fixCameraAspectRadio)
        .Operation("TurnOffCanvasScale", &GameManager::TurnOffCanvasScale)
        .Operation("TurnOnCanvasScale", &GameManager::TurnOnCanvasScale);
}

void GameManager::OnCreate() {
    scene().time().SetTargetFrameRate(kTargetFrameRate);
    Screen::SetMultiTouchEnabled(false);
}

void GameManager::TurnOffCanvasScale() { SwitchFitting(false); }

void GameManager::TurnOnCanvasScale() { SwitchFitting(true); }

void GameManager::SwitchFitting(bool enabled) {
    // An entry whose component has been destroyed has nothing left to switch; the others still
    // must be, so a stale entry is skipped rather than abandoning the whole list.
    for (const Ref<CanvasScale>& c : canvasScale) {
        if (CanvasScale* fit = c.get()) fit->SetEnabled(enabled);
    }
    for (const Ref<FixCameraAspectRadio>& c : fixCameraAspectRadio) {
        if (FixCameraAspectRadio* fit = c.get()) fit->SetEnabled(enabled);
    }
}

}  // namespace sq
