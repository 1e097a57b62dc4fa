/*
 * Raises one event for each pointer callback, handing the event data on unchanged and keeping no
 * pointer state itself.
 */
#include "player/TouchManager.h"

namespace sq {

void TouchManager::OnPointerDown(const PointerEventData& eventData) { eventPointerDown.Raise(eventData); }

void TouchManager::OnPointerDrag(const PointerEventData& eventData) { eventPointerDrag.Raise(eventData); }

void TouchManager::OnPointerUp(const PointerEventData& eventData) { eventPointerUp.Raise(eventData); }

}  // namespace sq
