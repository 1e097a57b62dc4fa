#include "world/monsters/MonsterTypes.h"

#include "platform/core/TypeRegistry.h"
#include "world/monsters/LightController.h"
#include "world/monsters/ModelMonster.h"
#include "world/monsters/MonsterControll.h"
#include "world/monsters/MonsterNightControll.h"
#include "world/monsters/MonsterNightHide.h"

namespace sq {

void RegisterMonsterTypes() {
    TypeRegistry::Ensure<MonsterControll>();
    TypeRegistry::Ensure<ModelMonster>();
    TypeRegistry::Ensure<LightController>();
    TypeRegistry::Ensure<MonsterNightControll>();
    TypeRegistry::Ensure<MonsterNightHide>();
}

}  // namespace sq
