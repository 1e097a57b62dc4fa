#pragma once
#include <cstdint>

#include "platform/core/Singleton.h"
#include "core/TypeObjectTarget.h"
#include "platform/core/Event.h"

namespace sq {

using EventTakePhoto = Callback<int32_t>;
using EventActiveIcon = Callback<TypeObjectTarget>;
using EventTargetObjectQuest = Callback<bool>;
using EventActiveActionAfterPhoto = Callback<TypeObjectTarget>;
using EventPhoto = Callback<>;

/// The event hub through which the photo camera, the target registry, the quests and the
/// shutter button talk without holding references to one another.
class EventManager : public Singleton<EventManager> {
public:
    static constexpr const char* kTypeName = "EventManager";

    /// A photo satisfied the active quest (payload: its id).
    Event<int32_t> OnEventTakePhoto;
    /// The active quest changed: `empty` first, then each required kind.
    Event<TypeObjectTarget> OnEventActiveIcon;
    /// After each lock change: whether the locked targets satisfy the active quest.
    Event<bool> OnEventTargetObjectQuest;
    /// On a satisfying photo: once per requirement line, with its kind.
    Event<TypeObjectTarget> OnEventActiveActionAfterPhoto;
    /// The moment of capture.
    Event<> OnEventPhoto;

    void AddEventTakePhoto(const EventTakePhoto& actionInput) { OnEventTakePhoto.Add(actionInput); }
    void RemoveEventTakePhoto(const EventTakePhoto& actionInput) { OnEventTakePhoto.Remove(actionInput); }
    void AddEventActiveIcon(const EventActiveIcon& actionInput) { OnEventActiveIcon.Add(actionInput); }
    void RemoveEventActiveIcon(const EventActiveIcon& actionInput) {
        OnEventActiveIcon.Remove(actionInput);
    }
    void AddEventTargetObjectQuest(const EventTargetObjectQuest& eventTargetObjectQuest) {
        OnEventTargetObjectQuest.Add(eventTargetObjectQuest);
    }
    void RemoveEventTargetObjectQuest(const EventTargetObjectQuest& eventTargetObjectQuest) {
        OnEventTargetObjectQuest.Remove(eventTargetObjectQuest);
    }
    void AddEventActiveActionAfterPhoto(const EventActiveActionAfterPhoto& eventActiveActionAfterPhoto) {
        OnEventActiveActionAfterPhoto.Add(eventActiveActionAfterPhoto);
    }
    void RemoveEventActiveActionAfterPhoto(const EventActiveActionAfterPhoto& eventActiveActionAfterPhoto) {
        OnEventActiveActionAfterPhoto.Remove(eventActiveActionAfterPhoto);
    }
    void AddEventPhoto(const EventPhoto& eventPhoto) { OnEventPhoto.Add(eventPhoto); }
    void RemoveEventPhoto(const EventPhoto& eventPhoto) { OnEventPhoto.Remove(eventPhoto); }

    void ActiveEventTakePhoto(int32_t idInput) { OnEventTakePhoto.Raise(idInput); }
    void ActiveEventActiveIcon(TypeObjectTarget typeObjectTargetInput) {
        OnEventActiveIcon.Raise(typeObjectTargetInput);
    }
    void ActiveEventTargetObjectQuest(bool isTargetDone) { OnEventTargetObjectQuest.Raise(isTargetDone); }
    void ActiveEventActiveActionAfterPhoto(TypeObjectTarget typeObjectTarget) {
        OnEventActiveActionAfterPhoto.Raise(typeObjectTarget);
    }
    void ActiveEventPhoto() { OnEventPhoto.Raise(); }
};

}  // namespace sq
