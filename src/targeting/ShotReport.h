#pragma once
#include <cstdint>
#include <vector>

#include "core/TypeObjectTarget.h"

namespace sq {

/// What the target registry made of one photo: for each requirement line of the quest that was
/// active, how many targets of its kind were locked, how many were asked for, and whether one of
/// them stood in the photo's view with something in front of it. Read by the verdict card.
struct ShotReport {
    struct Line {
        TypeObjectTarget kind = TypeObjectTarget::empty;
        int32_t have = 0;      ///< locked targets of the kind at the shot
        int32_t need = 0;      ///< what the quest asks for
        bool hidden = false;   ///< a target of the kind was in view but its sight line was blocked
        bool met() const { return have >= need; }
    };

    int32_t idQuest = -1;      ///< the quest the photo was judged against; -1 with none open
    bool satisfied = false;    ///< the registry reported the quest done
    std::vector<Line> lines;   ///< in the quest's requirement order
    int32_t serial = 0;        ///< counts the judged photos of this play (0: none yet)
};

}  // namespace sq
