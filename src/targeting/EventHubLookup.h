#pragma once
#include "core/EventManager.h"

namespace sq {

/// The event hub if one is registered and alive, without making one: for unsubscribing when
/// destroyed (often during the scene's teardown), where a lookup must not create a new hub.
class EventHubLookup : private Singleton<EventManager> {
public:
    EventHubLookup() = delete;
    static EventManager* Existing() {
        EventManager* hub = _instance.get();
        return hub && !hub->markedForDestroy() ? hub : nullptr;
    }
};

}  // namespace sq
