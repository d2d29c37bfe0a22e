/*
 * Scans the current scene for rows covering a level and switches their objects off.
 */
#include "level/LevelHiddenObjects.h"

void LevelHiddenObjects::bindFields(kv::FieldBinder<LevelHiddenObjects>& b) {
    b.field("firstLevel", &LevelHiddenObjects::firstLevel)
        .field("lastLevel", &LevelHiddenObjects::lastLevel)
        .field("objects", &LevelHiddenObjects::objects);
}

KV_REGISTER_COMPONENT(LevelHiddenObjects)

void LevelHiddenObjects::hideForLevel(int level) {
    // Rows may overlap: at level 2, rows 1-3 and 2-5 both apply. Nothing is switched back on here,
    // and references that no longer resolve are skipped.
    for (kv::GameObject* g : kv::World::current().sceneObjects())
        for (LevelHiddenObjects* row : g->getComponents<LevelHiddenObjects>())
            if (row->covers(level))
                for (kv::ObjectRef r : row->objects)
                    if (kv::GameObject* o = r.get()) o->setActive(false);
}
