#pragma once

namespace sq {

/// What a quest-giving character does when the player accepts its quest.
class IActiveTalk {
public:
    virtual ~IActiveTalk() = default;
    virtual void TalkAction() = 0;
};

}  // namespace sq
